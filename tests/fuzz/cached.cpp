// Records that an earlier run cached and a later one reads back, other than the player's items and the settings
// (`record`, `settings`): the first byte chooses which, and the rest, stretched (see support/Setup.h), is what the
// cache held. 0: the friends, a JSON list as the friends list keeps it. 1 to 3: one record of the store's items, the
// buffs or the achievements' objectives, as the message's bytes, which are not stretched themselves: a byte 1 and a
// byte n before them stretch each of the record's texts, its own words repeated, to 2^(n % 21) bytes. 4: the state of
// the game's own letters, a JSON object. 5: the letters read, a JSON object by id. Each is read as the next launch
// reads it, and then used as the screens use it.
#include "base/Json.h"
#include "messages/Codec.h"
#include "messages/proto/achievements.pb.h"
#include "messages/proto/mail.pb.h"
#include "messages/proto/perks.pb.h"
#include "messages/proto/store.pb.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/StoredRecords.h"
#include "pelmo/model/CataloguesPort.h"
#include "pelmo/model/friends/FriendData.h"
#include "pelmo/model/friends/FriendsList.h"
#include "pelmo/model/inbox/ClientNotifications.h"
#include "pelmo/model/inbox/Inbox.h"
#include "pelmo/model/products/PremiumItems.h"
#include "support/Setup.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

namespace {

enum class Kind { Friends, PremiumItems, Buffs, Objectives, GameLetters, LettersRead, Count };

void stretchTexts(msg::Message& record, size_t length) {
    using google::protobuf::FieldDescriptor;
    const auto* reflection = record.GetReflection();
    std::vector<const FieldDescriptor*> fields;
    reflection->ListFields(record, &fields);
    for (const FieldDescriptor* field : fields) {
        if (field->cpp_type() != FieldDescriptor::CPPTYPE_STRING || field->is_repeated()) continue;
        const std::string own = reflection->GetString(record, field);
        std::string text = own.empty() ? "%" : own;
        while (text.size() < length) text += text.substr(0, length - text.size());
        reflection->SetString(&record, field, text);
    }
}

// The record's bytes as the cache holds a list of one; nothing when they are no record of the type.
template <class Record>
std::optional<Value> storedList(std::string_view bytes) {
    constexpr unsigned MOST_POWER = 20;
    Record record;
    try {
        const bool stretch = bytes.size() >= 2 && bytes[0] == 1;
        const auto power = stretch ? static_cast<unsigned char>(bytes[1]) % (MOST_POWER + 1) : 0;
        msg::decode(std::string(bytes.substr(stretch ? 2 : 0)), record);
        if (stretch) stretchTexts(record, size_t{1} << power);
        return StoredRecords::writeAll(std::vector<Record>{record});
    } catch (const msg::CodecError&) {
        return std::nullopt;
    }
}

void readFriends(const std::string& text) {
    const std::optional<Value> list = Json::parse(text);
    if (!list) return;
    LocalStorage::Data().set("GameFriends", *list);
    FriendsList::init();
    for (const auto& [id, known] : FriendsList::getFriends()) {
        (void)known->name();
        (void)known->profilePicURL();
    }
    FriendsList::save();
    FriendsList::clearFriends();
}

void readLetters(const std::string& text, const char* key) {
    const std::optional<Value> state = Json::parse(text);
    if (!state) return;
    LocalStorage::Data().set(key, *state);
    ClientNotifications::initClientNotifications();
    ClientNotifications::getClientNotifications();
    Inbox::setNotifications({});
    Inbox::getNumUnreadNotifications();
    Inbox::clearNotifications();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CataloguesPort catalogues;
    startCore();
    const std::optional<Choice> input = choose(data, size, static_cast<int>(Kind::Count));
    if (!input) return 0;
    // A record's bytes are read as they came, and stretch its texts themselves.
    const std::string_view given = asText(data + 1, size - 1);
    const std::string& rest = input->rest;
    switch (static_cast<Kind>(input->kind)) {
    case Kind::Friends: readFriends(rest); break;
    case Kind::PremiumItems:
        if (const auto list = storedList<msg::PremiumItem>(given)) {
            catalogues.setPremiumItems(*list);
            for (const auto* item : PremiumItems::getItemsByCategory("powerups"))
                PremiumItems::getName(item->item_id());
        }
        break;
    case Kind::Buffs:
        if (const auto list = storedList<msg::PerkBuff>(given)) catalogues.setBuffs(*list);
        break;
    case Kind::Objectives:
        if (const auto list = storedList<msg::AchievementObjectiveMsg>(given)) catalogues.updateObjectives(*list);
        break;
    case Kind::GameLetters: readLetters(rest, "clientNotifications"); break;
    case Kind::LettersRead: readLetters(rest, "NotificationsViewed"); break;
    case Kind::Count: break;
    }
    return 0;
}
