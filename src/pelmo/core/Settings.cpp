// The player's preferences, and which tutorials they have seen.
#include "pelmo/core/Settings.h"

#include "base/Immortal.h"
#include "base/Json.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "messages/proto/player.pb.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/Audio.h"
#include "pelmo/core/ports/CardArt.h"
#include "pelmo/core/ports/ServerLink.h"

#include <cmath>
#include <fmt/format.h>

namespace Settings {

namespace {

// Keeps the player's preferences in memory, in the device's store and, for the card back and the
// seen bits, on the server. Volumes, muting and reminders are loaded and saved one by one under
// their own keys. The card back and the three bit sets travel together as one JSON text, which
// updateServerSettings builds, stores and sends when it differs from the last text exchanged. A
// text coming in passes through initServerSettings, which merges it with the values in memory if a
// change is marked as unsent. init has to run first, since until then the defaults answer.
struct Bits {
    uint32_t tutorial = 0;
    uint32_t info = 0;
    uint32_t challenge = 0;
};

} // namespace

// These refer to the fields of one shared object, so a write through them takes effect at once but
// is neither stored nor sent by itself.
uint32_t& TutorialBits = anchored<Bits>().tutorial;
uint32_t& InfoBits = anchored<Bits>().info;
uint32_t& ChallengeBits = anchored<Bits>().challenge;

namespace {

constexpr const char* PREFERENCES_KEY = "settings";
// Set while the stored preferences hold a change that the server has not heard of.
constexpr const char* UNSENT_KEY = "settingsunsent";
constexpr const char* QUESTABLES_KEY = "questablesnotif";
constexpr int POWERUP_ITEM_BASE = 1000;

// The numbers are positions in the stored and sent "chal" value. Giving a name another number
// would make old players' bits speak for a different objective.
constexpr std::pair<std::string_view, int> CHALLENGE_BITS[] = {
    {"streak", 0},        {"onlyRedCards", 1},      {"noRedCards", 2},     {"onlyBlackCards", 3},
    {"noBlackCards", 4},  {"alternateRedBlack", 5}, {"onlyFaceCards", 6},  {"noFaceCard", 7},
    {"onlyHearts", 8},    {"noHearts", 9},          {"onlyClubs", 10},     {"noClubs", 11},
    {"onlyDiamonds", 12}, {"noDiamonds", 13},       {"onlySpades", 14},    {"noSpades", 15},
    {"descending", 16},   {"ascending", 17},        {"enterFlawless", 18}, {"enterPelmo", 19},
    {"enterVave", 20},    {"drawLimit", 22},        {"getScore", 23},      {"sweeper", 24},
    {"noMistakes", 25}};

// std::clamp would let not-a-number through, so it is caught first and becomes full volume.
double clampVolume(double volume) {
    return std::isnan(volume) ? 1 : std::clamp(volume, 0.0, 1.0);
}

// A value of the player's store, and its copy for this run.
template <class T>
struct Preference {
    const char* key;
    const T standard;
    T value = standard;

    void load() {
        // A stored volume is clamped on reading as well, so 1.4 in the store becomes 1. save does
        // not clamp; its callers do so beforehand.
        const Value& stored = LocalStorage::Data()[key];
        if constexpr (std::is_same_v<T, bool>)
            value = stored.asBool(standard);
        else
            value = clampVolume(stored.asNumber(standard));
    }

    void save(T newValue) {
        value = newValue;
        LocalStorage::Data().set(key, value);
        LocalStorage::update();
    }
};

// The quoted names are keys in the player's store; after renaming one, the value saved under the
// old name would no longer be found.
struct Preferences {
    Preference<double> musicVolume{"mvolume", 1};
    Preference<double> effectsVolume{"evolume", 1};
    Preference<bool> muted{"mute", false};
    Preference<bool> livesReminders{"localnotif", true};
    Preference<bool> dailyReminders{"dailychallengelocalnotif", true};
    Preference<bool> tournamentReminders{"tournamentlocalnotif", true};

    // Until the first preferences text has been applied, the game's default stands in.
    std::optional<int> cardBack;
    // The text last received from the server or sent to it.
    std::string lastSettings;
};

Preferences& preferences() {
    return immortal<Preferences>();
}

std::optional<int> challengeBit(std::string_view name) {
    for (const auto& [challenge, bit] : CHALLENGE_BITS) {
        if (challenge == name) return bit;
    }
    return std::nullopt;
}

// Moves the wanted bit to the lowest place: for bits 9 and bit 3, 9 shifted right by 3 is 1, so it
// is set.
bool hasBit(uint32_t bits, int bit) {
    return (shiftRight(bits, bit) & 1) != 0;
}

// Bits are only added here. Setting one that is already set leaves the text as it was, so that
// alone causes no new sending.
void saveBit(uint32_t& bits, int bit) {
    bits |= shiftLeft(1, bit);
    updateServerSettings();
}

// A set of bits travels as a signed 32-bit integer; anything else reads as no bits.
uint32_t readBits(const Value& value) {
    // Bit 31 makes the number negative on its way out, and asUint turns it back into the same
    // bits. A fraction such as 1.5 differs from its whole part and gives 0.
    return value.asNumber() == value.asInt() ? value.asUint() : 0;
}

// With all members, or with only those that `like` has. Written by hand, because the order is fixed.
std::string preferencesText(const Value* like = nullptr) {
    // Texts are compared as strings to detect a change, so equal values must always give the same
    // text, such as {"cb":2,"tu":5,"inf":0,"chal":0}. Another order would look like a change.
    const std::pair<const char*, int> members[] = {{"cb", CardBack()},
                                                   {"tu", static_cast<int>(TutorialBits)},
                                                   {"inf", static_cast<int>(InfoBits)},
                                                   {"chal", static_cast<int>(ChallengeBits)}};
    std::vector<std::string> written;
    for (const auto& [name, number] : members) {
        if (!like || like->has(name)) written.push_back(fmt::format(R"("{}":{})", name, number));
    }
    return "{" + Text::join(written, ",") + "}";
}

} // namespace

void init() {
    for (auto* volume : {&preferences().musicVolume, &preferences().effectsVolume}) volume->load();
    for (auto* flag : {&preferences().muted, &preferences().livesReminders, &preferences().dailyReminders,
                       &preferences().tournamentReminders})
        flag->load();
    // Runs after the loads and applies the stored text, so the card back and seen bits are there
    // before the server has answered.
    updateSettings();
}

double MusicVolume() {
    return preferences().musicVolume.value;
}

void setMusicVolume(double volume) {
    // Saved before Audio is told, so that MusicVolume already gives the new value during that
    // call.
    preferences().musicVolume.save(clampVolume(volume));
    Audio::port().volumeChanged();
}

double EffectsVolume() {
    return preferences().effectsVolume.value;
}

void setEffectsVolume(double volume) {
    preferences().effectsVolume.save(clampVolume(volume));
}

bool Mute() {
    return preferences().muted.value;
}

void setMute(bool mute) {
    preferences().muted.save(mute);
    Audio::port().mutingChanged();
}

bool LocalNotificationEnabled() {
    return preferences().livesReminders.value;
}

void setLocalNotificationEnabled(bool enabled) {
    preferences().livesReminders.save(enabled);
}

bool DailyChallengeLocalNotificationEnabled() {
    return preferences().dailyReminders.value;
}

void setDailyChallengeLocalNotificationEnabled(bool enabled) {
    preferences().dailyReminders.save(enabled);
}

bool TournamentLocalNotificationEnabled() {
    return preferences().tournamentReminders.value;
}

void setTournamentLocalNotificationEnabled(bool enabled) {
    preferences().tournamentReminders.save(enabled);
}

Value::Array getQuestablesSeen() {
    return LocalStorage::Data()[QUESTABLES_KEY].items();
}

void setQuestablesSeen(Value::Array seen) {
    LocalStorage::Data().set(QUESTABLES_KEY, std::move(seen));
}

int CardBack() {
    return preferences().cardBack.value_or(GameSettings::DefaultCardback);
}

void setCardBack(int index) {
    // Compares with the card back in effect, which is the game's default while none has been
    // applied.
    if (index == CardBack()) return;
    preferences().cardBack = index;
    updateServerSettings();
}

bool hasSeen(int bit) {
    return hasBit(TutorialBits, bit);
}

void setSeen(int bit) {
    saveBit(TutorialBits, bit);
}

int getTutorialSeenBitForPowerup(int itemId) {
    // Item 1003 gives bit 3, TUTORIAL_XRAY. The 32 bits of the set correspond to the ids 1000 to
    // 1031.
    return itemId - POWERUP_ITEM_BASE;
}

bool hasSeenPowerupTutorial(int itemId) {
    return hasSeen(getTutorialSeenBitForPowerup(itemId));
}

bool hasSeenInfo(InfoBit bit) {
    return hasBit(InfoBits, bit);
}

void setSeenInfo(InfoBit bit) {
    saveBit(InfoBits, bit);
}

bool hasSeenChallenge(std::string_view name) {
    const std::optional<int> bit = challengeBit(name);
    return !bit || hasBit(ChallengeBits, *bit);
}

void setSeenChallenge(std::string_view name) {
    // A name without a bit changes nothing and sends nothing.
    if (const std::optional<int> bit = challengeBit(name)) saveBit(ChallengeBits, *bit);
}

namespace {

// The server's copy of the preferences is older than ours when a change could not reach it.
bool hasUnsentChange(const std::string& text) {
    // The mark alone is not enough: a text equal to the stored one has nothing to merge.
    // updateSettings passes the stored text itself, so it always takes the plain path.
    return LocalStorage::Data()[UNSENT_KEY].asBool(false) && text != LocalStorage::Data()[PREFERENCES_KEY].asString();
}

void applyServerSettings(const std::string& text) {
    // Recorded before the text is parsed, so that even for an unreadable text later changes are
    // compared with what was really received.
    preferences().lastSettings = text;
    if (text.empty()) {
        // An empty text resets to card back 0, not to the game's default, and forgets everything
        // seen. The stored text is left alone.
        preferences().cardBack = 0;
        TutorialBits = InfoBits = ChallengeBits = 0;
        return;
    }
    const Value given = Json::parse(text).value_or(Value());
    // A text that is no JSON object leaves the card back and the bits as they were; so does each
    // member missing from an object.
    if (!given.isObject()) return;

    // With 3 in memory and 4 in the text, the result is 7 offline but 4 online, where the text
    // replaces the set.
    if (given.has("tu")) TutorialBits = readBits(given["tu"]) | (TolvanePelmo::netAvailable() ? 0 : TutorialBits);
    if (given.has("inf")) InfoBits = readBits(given["inf"]);
    if (given.has("chal")) ChallengeBits = readBits(given["chal"]);
    // Last: resetting a bad card back sends the preferences, which must hold the new bits by then.
    if (given.has("cb")) {
        preferences().cardBack = given["cb"].asInt();
        CardArt::port().updateCardback();
    }
    // Written from the values now held, but only with the members that were given: {"tu":4} merged
    // offline with 3 is stored as {"tu":7}. A card back that was not given is thus not stored as
    // if it had been chosen.
    LocalStorage::Data().set(PREFERENCES_KEY, preferencesText(&given));
}

} // namespace

void initServerSettings(const std::string& text) {
    if (!hasUnsentChange(text)) return applyServerSettings(text);
    // What is seen stays seen, and the card back is the one chosen last.
    const int chosenCardBack = CardBack();
    // Copied first, because applyServerSettings overwrites them. With 6 here and 3 from the
    // server, the merged set is 7.
    const uint32_t tutorials = TutorialBits, infos = InfoBits, challenges = ChallengeBits;
    applyServerSettings(text);
    TutorialBits |= tutorials;
    InfoBits |= infos;
    ChallengeBits |= challenges;
    if (chosenCardBack != CardBack()) {
        preferences().cardBack = chosenCardBack;
        CardArt::port().updateCardback();
    }
    // applyServerSettings has made the server's text the last one exchanged, so this sends the
    // merged text only if it differs.
    updateServerSettings();
    // If the merge gave exactly the server's text, updateServerSettings neither sent anything nor
    // touched the mark, so it is removed here. Without a session a differing text keeps its mark.
    if (preferencesText() == preferences().lastSettings) LocalStorage::Data().erase(UNSENT_KEY);
}

void updateSettings() {
    initServerSettings(LocalStorage::Data()[PREFERENCES_KEY].asString());
}

void updateServerSettings() {
    const std::string text = preferencesText();
    if (text != preferences().lastSettings && ServerLink::port().hasSession()) {
        msg::SetPrefs request;
        request.set_prefs(text);
        ServerLink::port().deliver(request, [text](bool delivered) {
            // The answer may come after a newer text was sent; then that text's own delivery
            // decides about the mark, and this one must not set it.
            if (delivered || text != preferences().lastSettings) return;
            LocalStorage::Data().set(UNSENT_KEY, true);
            LocalStorage::update();
        });
        // Set without waiting for the answer, so that further calls with the same text do not send
        // it again. If the delivery fails, the mark lets initServerSettings merge and send later.
        preferences().lastSettings = text;
        LocalStorage::Data().erase(UNSENT_KEY);
    } else if (text != preferences().lastSettings) {
        // lastSettings stays as it is, so the next call with a session still sees a difference and
        // sends.
        LocalStorage::Data().set(UNSENT_KEY, true);
    }
    // Stored in every case, sent or not, so the device's copy is the newest. The single update
    // covers the mark as well.
    LocalStorage::Data().set(PREFERENCES_KEY, text);
    LocalStorage::update();
}

} // namespace Settings
