// Opening, choosing and writing the local stores.
#include "pelmo/core/LocalStorage.h"

#include "base/Digest.h"
#include "base/Immortal.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "messages/Message.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/Alerts.h"
#include "pelmo/core/ports/Analytics.h"
#include "pelmo/core/ports/Identity.h"
#include "platform/Files.h"
#include "platform/ObjectStore.h"
#include "platform/Timer.h"
#include "platform/services/SocialAccounts.h"
#include "zeph/TimeSync.h"
#include "zeph/console/Console.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace LocalStorage {
namespace {

using platform::FileError;
using platform::ObjectStore;
using platform::Path;

// No secret: it only keeps a hand-edited or damaged blob from passing. Changing it discards every player's record.
constexpr std::string_view DIGEST_SALT = "Nine gophers, 18 holes & a tee";

// A store that could not be opened keeps its keys in memory for the run.
struct Store {
    Ref<ObjectStore> file;
    Value memory = Value::Object();

    Value& data() { return file ? file->data() : memory; }
};

struct Storage {
    Store device;
    Store player;
    Value cachedSettings;
    Value cachedAbvars;
    // The id whose data came into the player's store, while the server has yet to hear of it.
    std::string migratingFrom;
    // The alert about a failed save is shown once a run.
    bool hasShownError = false;
};

Storage& storage() {
    return immortal<Storage>();
}

// A failure that a full disk explains asks for room; any other names its file and cause, which room would not mend.
void showStorageError(const std::string& failure) {
    if (storage().hasShownError || !TolvanePelmo::GotToTitleScreen) return;
    storage().hasShownError = true;
    const bool diskFull = failure.find(std::strerror(ENOSPC)) != std::string::npos ||
                          failure.find(std::strerror(EDQUOT)) != std::string::npos;
    Alerts::port().tell(L["SAVE_ERROR"],
                        diskFull ? L["SAVE_ERROR_DISK_FULL"] : L("SAVE_ERROR_CAUSE", {{"cause", failure}}));
}

// A store that cannot be read is kept in memory, and the player is told, as of a failed save: nothing of it lasts.
Store open(const std::string& name) {
    try {
        return {ObjectStore::open(name)};
    } catch (const FileError& error) {
        Console::error(fmt::format("error creating local storage object: {}", error.what()));
        showStorageError(error.what());
        return {};
    }
}

void flush(const Store& store, const Callback<>& onWritten = {}) {
    try {
        // The disk is slow to answer at times, and a frame must not wait for it.
        if (store.file) store.file->flushInBackground(onWritten);
    } catch (const FileError& error) {
        Console::error(error.what());
        showStorageError(error.what());
    }
}

// A write that failed is told, and tried again while tries are left; `onSaved` runs after the last.
void writeThen(const Ref<ObjectStore>& file, const Callback<>& onSaved, int triesLeft) {
    try {
        file->flushInBackground([file, onSaved, triesLeft] {
            if (const std::optional<std::string> failure = file->takeFailedWrite()) {
                Console::error(*failure);
                showStorageError(*failure);
                if (triesLeft > 0) return writeThen(file, onSaved, triesLeft - 1);
            }
            onSaved();
        });
    } catch (const FileError& error) {
        // An earlier write in the background, which this one writes again.
        Console::error(error.what());
        showStorageError(error.what());
    }
}

Value digestOf(const Bytes& bytes) {
    return Digest::md5Hex(std::string(viewAsText(bytes)).append(DIGEST_SALT));
}

void storeWithDigest(Value& data, std::string_view key, Bytes bytes) {
    data.set("Verify", digestOf(bytes));
    data.set(key, std::move(bytes));
}

void updateGameSettings() {
    storeWithDigest(GameData(), "Settings",
                    platform::serialize(Value::Array{storage().cachedSettings, storage().cachedAbvars}));
}

// Reads the cached settings back; false when they were tampered with.
bool verifyGameSettings() {
    storage().cachedSettings = storage().cachedAbvars = Value::Object();
    const Bytes* blob = GameData()["Settings"].bytes();
    if (!blob) return true;
    const std::optional<Value> both =
        GameData()["Verify"] == digestOf(*blob) ? platform::deserialize(*blob) : std::nullopt;
    if (!both) {
        Log::debug("ERROR: game settings hash mismatch!");
        return false;
    }
    storage().cachedSettings = both->at(0);
    storage().cachedAbvars = both->at(1);
    return true;
}

void verifyPlayerInfo() {
    const Bytes* record = playerInfo();
    if (record && (!Data().has("Verify") || Data()["Verify"] == digestOf(*record))) return;
    if (record) Log::debug("ERROR: user settings hash mismatch!");
    Data().set("playerInfo", nullptr);
}

Value textOrNull(const std::string& text) {
    return text.empty() ? Value(nullptr) : Value(text);
}

// The logged-in player, else the remembered one; empty for the guest.
std::string choosePlayer(bool loggingOut) {
    Store info = open(UserDataSharedObjectInfo);
    if (loggingOut) info.data().set("lastZezeId", nullptr);
    if (Identity::port().isLoggedIn()) info.data().set("lastZezeId", textOrNull(Identity::port().getZezeID()));
    // At once, or a run that is killed would come back as the previous player.
    flush(info);
    return info.data()["lastZezeId"].asString();
}

void openPlayerStore(const std::string& id, const Value& guest) {
    storage().player = open(fmt::format("{}-{}", UserDataSharedObjectName, id));
    if (Data()["ZezeID"].asString() != id) {
        Data().set("OldZezeID", textOrNull(guest["ZezeID"].asString()));
        for (const char* key : {"Games", "playerInfo", "settings", "Verify"}) {
            if (guest.has(key)) Data().set(key, guest[key]);
        }
    }
    Data().set("Guest", false);
    GameData().set("CurrentUser", id);
}

void openGuestStore(const std::string& guestId, Store guest) {
    storage().player = std::move(guest);
    const std::string storedId = Data()["ZezeID"].asString();
    if (storedId != guestId) Data().set("OldZezeID", textOrNull(storedId));
    Data().set("Guest", true);
    GameData().set("CurrentUser", "guest");
}

void addMissingDefaults() {
    const Value::Object defaults = {{"DynamicDifficultyDictionary", Value::Object()},
                                    {"NewBundleOfferAvailable", true},
                                    {"RateOptOut", false},
                                    {"CurrentRateClient", 0},
                                    {"CurrentAnimClient", 0},
                                    {"NumRateDialogsClosed", 0},
                                    {"PushEnrollCounter", 0},
                                    {"LastTournamentSplashShown", ""}};
    Data().editMembers().insert(defaults.begin(), defaults.end());
}

void saveIfChanged(std::string_view key, const Value& value) {
    if (Data()[key] == value) return;
    Data().set(key, value);
    update();
}

} // namespace

void init() {
    storage().player = {};
    storage().device = open(GameDataSharedObjectName);
    if (storage().device.file && (!verifyGameSettings() || GameData()["Version"].asInt() < msg::CLIENT_BUILD)) {
        storage().cachedSettings = storage().cachedAbvars = Value::Object();
        updateGameSettings();
    }

    const Date now = TolvanePelmo::ServerTime().getCurrentDate();
    if (!GameData()["LastTournamentRulesViewedDate"].isSet()) {
        GameData().set("LastTournamentRulesViewedDate", now);
        GameData().set("LastTournamentEventID", -1);
    }
    GameData().set("LastStart", now);
    GameData().set("Version", msg::CLIENT_BUILD);
    updateUser();
}

void updateUser(bool loggingOut) {
    if (storage().player.file) update();
    Store guest = open(UserDataSharedObjectName);
    std::string id = choosePlayer(loggingOut);
    Console::info("==== LocalStorage updateUser ZezeID=" + id);
    if (!id.empty()) {
        openPlayerStore(id, guest.data());
    } else {
        id = Identity::port().getZezeID();
        openGuestStore(id, std::move(guest));
    }

    const std::string previousId = Data()["OldZezeID"].asString();
    storage().migratingFrom = previousId == id ? "" : previousId;
    Data().set("ZezeID", textOrNull(id));
    verifyPlayerInfo();
    countSession();
    addMissingDefaults();
    Analytics::port().setZezeID(id);
    update();
}

Value& Data() {
    return storage().player.data();
}

Value& GameData() {
    return storage().device.data();
}

void update() {
    Log::debug("==== flushing LocalStorage ===");
    flush(storage().player);
    flush(storage().device);
}

void updateThen(const Callback<>& onSaved) {
    Log::debug("==== flushing LocalStorage, to be told when it is on the disk ===");
    if (storage().player.file) {
        writeThen(storage().player.file, onSaved, 1);
    } else {
        // Kept in memory only, which is all there is: the player is shown it on the next turn all the same.
        platform::post(onSaved);
    }
    flush(storage().device);
}

void tellFailedWrites() {
    // The encrypted stores hold the logins; what the player won is on the server, under the name, which the
    // recovery secret brings back. Without that secret too, nothing on this computer can.
    if (TolvanePelmo::GotToTitleScreen && !ObjectStore::takeSetAside(ObjectStore::Protection::Encrypted).empty()) {
        const std::vector<Path> plain = ObjectStore::takeSetAside(ObjectStore::Protection::Plain);
        const bool recoveryLost = std::ranges::any_of(
            plain, [](const Path& file) { return file.stem() == platform::SocialAccounts::RECOVERY_STORE; });
        // A guest has no name to log in with again: the save that the game opened is the guest's.
        const char* body = Data()["Guest"].asBool() ? "LOGIN_DAMAGED_GUEST"
                           : recoveryLost           ? "LOGIN_DAMAGED_RECOVERY_LOST"
                                                    : "LOGIN_DAMAGED_SET_ASIDE";
        Alerts::port().tell(L["LOGIN_DAMAGED"], L[body]);
    }
    if (TolvanePelmo::GotToTitleScreen && ObjectStore::takeReserveUsed()) {
        Alerts::port().tell(L["DISK_FULL"], L["DISK_FULL_RESERVE_USED"]);
    }
    for (const Store* store : {&storage().player, &storage().device}) {
        if (!store->file) continue;
        if (const std::optional<std::string> failure = store->file->takeFailedWrite()) {
            Console::error(*failure);
            showStorageError(*failure);
        }
    }
}

void clear() {
    try {
        for (const Store& store : {storage().player, storage().device, open(UserDataSharedObjectName)}) {
            if (store.file) store.file->clear();
        }
    } catch (const FileError& error) {
        Log::debug(error.what());
    }
}

bool canWrite() {
    try {
        const Ref<ObjectStore> store = ObjectStore::open(GameDataSharedObjectName);
        store->data().set("test", "this is a test");
        store->flush();
        return true;
    } catch (const FileError& error) {
        Console::error(fmt::format("flush SO failed {}", error.what()));
        return false;
    }
}

std::optional<std::string> unreadableStore() {
    try {
        for (const char* name : {GameDataSharedObjectName, UserDataSharedObjectName, UserDataSharedObjectInfo}) {
            ObjectStore::open(name);
        }
        return std::nullopt;
    } catch (const FileError& error) {
        return fmt::format("{}.", error.what());
    }
}

bool keepsReserve() {
    platform::Files::keepReserve();
    return platform::Files::hasReserve();
}

const Value& gameSettings() {
    return storage().cachedSettings;
}

void setGameSettings(Value settings) {
    storage().cachedSettings = std::move(settings);
    updateGameSettings();
}

const Value& abvars() {
    return storage().cachedAbvars;
}

void setAbvars(Value vars) {
    storage().cachedAbvars = std::move(vars);
    updateGameSettings();
}

const Bytes* playerInfo() {
    return Data()["playerInfo"].bytes();
}

void setPlayerInfo(Bytes bytes) {
    storeWithDigest(Data(), "playerInfo", std::move(bytes));
}

std::string getOldZezeID() {
    return storage().migratingFrom;
}

void forgetOldZezeID() {
    if (storage().migratingFrom.empty()) return;
    storage().migratingFrom.clear();
    Data().set("OldZezeID", nullptr);
}

bool CanTriggerNewBundle() {
    return Data()["NewBundleOfferAvailable"].asBool();
}

void setCanTriggerNewBundle(bool flag) {
    saveIfChanged("NewBundleOfferAvailable", flag);
}

bool getRateOptOut() {
    return Data()["RateOptOut"].asBool();
}

void setRateOptOut(bool flag) {
    saveIfChanged("RateOptOut", flag);
}

int getCurrentRateClient() {
    return Data()["CurrentRateClient"].asInt();
}

void setCurrentRateClient(int build) {
    if (getCurrentRateClient() == build) return;
    Data().set("CurrentRateClient", build);
    Data().set("RateOptOut", false);
    Data().set("NumRateDialogsClosed", 0);
    update();
}

int getNumRateDialogsClosed() {
    return Data()["NumRateDialogsClosed"].asInt();
}

void setNumRateDialogsClosed(int count) {
    saveIfChanged("NumRateDialogsClosed", count);
}

void increaseNumRateDialogsClosed() {
    setNumRateDialogsClosed(getNumRateDialogsClosed() + 1);
}

int getCurrentAnimClient() {
    return Data()["CurrentAnimClient"].asInt();
}

void setCurrentAnimClient(int build) {
    saveIfChanged("CurrentAnimClient", build);
}

int ConsecutiveFails() {
    return Data()["ConsecFails"].asInt();
}

int getPushEnrollCounter() {
    const int counter = Data()["PushEnrollCounter"].asInt();
    Data().set("PushEnrollCounter", counter + 1.0);
    return counter;
}

bool canShowPushPrompt() {
    const int counter = getPushEnrollCounter();
    const int frequency = GameSettings::PushNotificationHoleFreq;
    return frequency != 0 && remainderOf(counter, frequency) == 0;
}

void countSession() {
    Data().set("SessionCount", Data()["SessionCount"].asNumber() + 1);
}

} // namespace LocalStorage
