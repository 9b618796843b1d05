// The saved form of the player's items: one little-endian record, which has grown from version to version.
#include "pelmo/model/player/State.h"

#include "base/Log.h"
#include "base/Numbers.h"
#include "messages/Codec.h"
#include "messages/Meanings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/native/DeviceHooks.h"
#include "pelmo/net/ReplyBounds.h"
#include "zeph/console/Console.h"

#include <fmt/format.h>

#include <utility>

namespace PlayerItems {
namespace {

// Each is the first version that has what it names.
enum Version {
    MIN_CACHED_VERSION = 3,
    CURRENCY_VERSION = 4,
    LIVES_ESCROW_VERSION = 5,
    TEST_IAP_VERSION = 6,
    ACTIVE_BUFFS_VERSION = 7,
    PURCHASE_VERSION = 8,
    TICKETS_VERSION = 9,
    BONUS_STARS_VERSION = 10,
    PURCHASE_KEY_VERSION = 11,
    VERSION = PURCHASE_KEY_VERSION,
};

// The last millisecond that a purchase's key may name: the year 285,000 or so, and exact in the double of the record.
constexpr int64_t LATEST_PURCHASE_KEY = int64_t{1} << 53;

class RecordWriter : public ByteWriter {
public:
    RecordWriter()
        : ByteWriter(Endian::Little) {}

    void writeCount(size_t count) { writeUint32(static_cast<uint32_t>(count)); }
    void writeTime(std::optional<Date> time) { writeDouble(time ? static_cast<double>(time->milliseconds) : 0); }

    void writeText(std::string_view text) {
        text = text.substr(0, UINT16_MAX);
        writeUint16(static_cast<uint16_t>(text.size()));
        writeBytes(viewAsBytes(text));
    }

    void writeHole(int holeid, const HoleRecord& record) {
        msg::HoleStats stats;
        stats.set_hole_id(holeid);
        stats.set_score(record.score);
        stats.set_stars(record.stars);
        if (record.tournamentId) stats.set_tournament_id(*record.tournamentId);
        writeBytes(viewAsBytes(msg::encodeDelimited(stats)));
    }
};

class RecordReader : public ByteReader {
public:
    explicit RecordReader(ByteView record)
        : ByteReader(record, Endian::Little)
        , _record(record) {}

    Date readDate() { return {toInt64(readDouble())}; }
    std::string readText() { return std::string(viewAsText(readBytes(readUint16()))); }

    std::optional<Date> readTime() {
        const Date time = readDate();
        return time.milliseconds == 0 ? std::nullopt : std::optional(time);
    }

    msg::HoleStats readHole() {
        msg::HoleStats stats;
        readBytes(msg::decodeDelimited(viewAsText(_record.last(remaining())), stats));
        // A result that the server sent is read as its answer is read now.
        ReplyBounds::apply(stats);
        return stats;
    }

private:
    ByteView _record;
};

Bytes writeRecord(const State& player) {
    RecordWriter out;
    for (const int field :
         {int{VERSION}, player.Tees, player.PelmoBucks, player.PelmoBucksEscrow, player.LivesEscrow, player.Lives}) {
        out.writeInt32(field);
    }
    out.writeTime(player.TimeNextLife);
    out.writeUint32(player.UnlockBits);
    out.writeInt32(NumGiftRequestsLeft);

    out.writeCount(player.Inventory.size());
    for (const auto& [itemID, info] : player.Inventory) {
        for (const int field : {itemID, info.numPurchased, info.numEscrow, info.usedPurchased}) out.writeInt32(field);
    }
    out.writeCount(player.HolesPlayed->size());
    for (const auto& [holeid, record] : *player.HolesPlayed) out.writeHole(holeid, record);
    out.writeCount(player.Purchases.size());
    for (const auto& [date, sku] : player.Purchases) {
        out.writeText(date);
        out.writeText(sku);
    }
    out.writeUint8(player.ShouldShowTestIAPStore ? 1 : 0);
    out.writeCount(player.ActiveBuffs.size());
    for (const auto& [buffID, buff] : player.ActiveBuffs) {
        out.writeInt32(buffID);
        out.writeTime(buff.buffStartDate);
        out.writeTime(buff.buffEndDate);
    }

    out.writeInt32(player.Tickets);
    out.writeTime(player.TicketNextTime);
    out.writeInt32(player.FreeHoleID);
    out.writeInt32(player.BonusStars);
    out.writeTime(Date{player.LastPurchaseTime});
    return out.bytes();
}

// What the server counted, as a record that a lying server filled before its answers were bounded holds it, is read
// within what the screens can mean, as the answers are now.
int within(int number, Meaning::Range range) {
    return range.bounded(number);
}

void readWallet(RecordReader& in, int version, State& player) {
    player.Tees = in.readInt32();
    player.PelmoBucks = within(in.readInt32(), Meaning::TOKENS);
    if (version >= CURRENCY_VERSION) player.PelmoBucksEscrow = in.readInt32();
    if (version >= LIVES_ESCROW_VERSION) player.LivesEscrow = within(in.readInt32(), Meaning::LIVES);
    player.Lives = within(in.readInt32(), {-Meaning::LIVES.highest, Meaning::LIVES.highest});
    player.TimeNextLife = in.readTime();
    player.UnlockBits = in.readUint32();
    NumGiftRequestsLeft = within(in.readInt32(), Meaning::FEW);
}

void readInventory(RecordReader& in, int version, State& player) {
    for (int left = in.readInt32(); left > 0; --left) {
        InventoryInfo& info = player.Inventory[in.readInt32()];
        info.numPurchased = within(in.readInt32(), Meaning::QUANTITY);
        if (version >= CURRENCY_VERSION) info.numEscrow = in.readInt32();
        if (version >= PURCHASE_VERSION) info.usedPurchased = std::max(in.readInt32(), 0);
    }
}

// The server takes a key that it has seen for a purchase sent again, and drops it; so a key, once used, is never used
// again for this player, even when the clock stands earlier in a later run (set back, or a scripted run's).
// A damaged record's key beyond any clock's reading is not followed, so that the keys after it cannot run over.
void keepPurchaseKeyAfter(int64_t key, State& player) {
    if (key > LATEST_PURCHASE_KEY) return;
    player.LastPurchaseTime = std::max(player.LastPurchaseTime, key);
}

void readPurchases(RecordReader& in, State& player) {
    for (int left = in.readInt32(); left > 0; --left) {
        const std::string date = in.readText();
        player.Purchases.insert_or_assign(date, in.readText());
        keepPurchaseKeyAfter(parseLeadingInt(date).value_or(0), player);
    }
}

void readActiveBuffs(RecordReader& in, State& player) {
    for (int left = in.readInt32(); left > 0; --left) {
        const ActiveBuffInfo buff{in.readInt32(), in.readDate(), in.readDate()};
        player.ActiveBuffs[buff.buffID] = buff;
    }
}

void readRecord(ByteView record, State& player) {
    RecordReader in(record);
    const int version = in.readInt32();
    if (version < MIN_CACHED_VERSION) {
        Log::debug(fmt::format("throwing away player data because wrong version {}", version));
        return;
    }
    readWallet(in, version, player);
    readInventory(in, version, player);
    for (int left = in.readInt32(); left > 0; --left) storeHole(in.readHole());
    if (version >= CURRENCY_VERSION) readPurchases(in, player);
    if (version >= TEST_IAP_VERSION) player.ShouldShowTestIAPStore = in.readUint8() != 0;
    if (version >= ACTIVE_BUFFS_VERSION) readActiveBuffs(in, player);
    if (version >= TICKETS_VERSION) {
        player.Tickets = within(in.readInt32(), {0, Meaning::LIVES.highest});
        player.TicketNextTime = in.readTime();
        player.FreeHoleID = in.readInt32();
    }
    if (version >= BONUS_STARS_VERSION)
        player.BonusStars = within(in.readInt32(), {0, Meaning::TOTAL_STARS.highest / 2});
    if (version >= PURCHASE_KEY_VERSION) keepPurchaseKeyAfter(in.readDate().milliseconds, player);
    // Last, and with the current hole known: a buff that starts or ends here may ask for that hole, and may save.
    updateCurrentHoleID();
    PerkBuffManager::updateActiveBuffs();
}

// Set while saveThen makes its change: the saves within it are left to its one write, so that a disk that fills up
// between two of them cannot keep half of the change, such as a won hole without the life that it gives back.
bool foldingSaves = false;

} // namespace

void save() {
    if (foldingSaves) return;
    LocalStorage::setPlayerInfo(writeRecord(state()));
    LocalStorage::update();
    AmazonVavePhoneInterface::updateWidgetPlayerInfo();
}

void saveThen(const std::function<void()>& change, const Callback<>& onSaved) {
    std::vector<std::function<void()>> announcements;
    {
        struct Folding {
            bool outer;
            ~Folding() { foldingSaves = outer; }
        } const folding{std::exchange(foldingSaves, true)};
        announcements = holdAnnouncements(change);
    }
    LocalStorage::setPlayerInfo(writeRecord(state()));
    LocalStorage::updateThen([announcements = std::move(announcements), onSaved] {
        for (const std::function<void()>& announcement : announcements) announcement();
        AmazonVavePhoneInterface::updateWidgetPlayerInfo();
        onSaved();
    });
}

void load() {
    const Bytes* stored = LocalStorage::playerInfo();
    // A copy, because a save while loading replaces the stored bytes.
    load(stored ? *stored : Bytes());
}

void load(ByteView record) {
    if (record.empty()) {
        Console::info("NO local player info to load?");
    } else {
        try {
            readRecord(record, state());
        } catch (const std::exception& error) {
            Console::error(fmt::format("error reading cached player info {}", error.what()));
        }
    }
    updateLives();
    updateCurrentHoleID();
}

} // namespace PlayerItems
