// One tournament event: how it is read, when it is on, and its course.
#include "pelmo/model/tournaments/TournamentEvent.h"

#include "base/Log.h"
#include "base/Text.h"
#include "messages/Meanings.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TextMeanings.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/model/tournaments/EventClock.h"
#include "pelmo/model/tournaments/Tournament.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/native/LocalNotification.h"
#include "zeph/Util.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

namespace {

// This and the music below stand in when the record names no file, or one that assetName refuses.
constexpr char DEFAULT_BACKGROUND[] = "background_skeeters.jpg";
constexpr char DEFAULT_MUSIC[] = "Whispering.mp3";
constexpr int REPORTED_NAME_LENGTH = 20;
// The one segment that is not reported as the next higher number.
constexpr int UNSHIFTED_SEGMENT = 100;

// The name becomes a path, which must stay among the game's assets.
std::string assetName(const Value& given, const char* fallback) {
    // The path is compared segment by segment, so "../a.jpg" and "x/../a.jpg" are refused, while
    // "x/a..b.jpg" passes.
    const std::filesystem::path path = given.asString();
    const bool escapes = path.is_absolute() || std::find(path.begin(), path.end(), "..") != path.end();
    return path.empty() || escapes ? fallback : path.string();
}

// A number of the event's record, brought into what it means before it becomes a whole one.
int wholeWithin(const Value& number, Meaning::Range range) {
    // The bounding has to come before the cast: converting a floating-point number that int cannot
    // hold is undefined behaviour.
    return static_cast<int>(range.bounded(number.asNumber()));
}

// The points that a medal of each rung adds, as many as one hole can pay.
std::array<int, TournamentEvent::NUM_HOLES> readMedalBonus(const Value& record) {
    // An explicit list wins. Without one, the bonus grows by the "progressive" step for each hole
    // index: a step of 50 gives 0, 50, 100 and so on up to 400 for the ninth, as far as the range
    // of points allows.
    const Value& listed = record["progressive_bonus"];
    std::array<int, TournamentEvent::NUM_HOLES> bonus{};
    for (int index = 0; index < std::ssize(bonus); ++index) {
        const Value stepped = Meaning::POINTS.bounded(record["progressive"].asNumber()) * index;
        bonus[index] = wholeWithin(listed.isSet() ? listed.at(index) : stepped, Meaning::POINTS);
    }
    return bonus;
}

// A bracket's line is a share of the players for an event that ranks by percent, and otherwise a place, a count of
// players or medals, or points, none of them below none.
int thresholdWithin(const Value& threshold, std::optional<TournamentPrizeMode> mode) {
    // The same number is bounded differently by mode, so the mode must be known before the
    // thresholds are read.
    return wholeWithin(threshold, mode == TournamentPrizeMode::Percent ? Meaning::PERCENT : Meaning::SCORE);
}

} // namespace

// The plain fields are read in the initialiser list, and the three calls in the body fill in the
// span, the rounds, the prizes and the texts. A record without "strings" throws from the last of
// them, so no half-read event comes into being.
TournamentEvent::TournamentEvent(const Value& record)
    : _id(record["id"].asInt())
    , _nameKey(record["name"].asString())
    , _courseID(record["course_id"].asInt())
    , _minHoleID(wholeWithin(record["min_holeid"], Meaning::HOLE_THRESHOLD))
    , _entryCode(record["code"].asString())
    , _sanctioned(record["sanctioned"].asBool())
    , _medalBonus(readMedalBonus(record))
    // Tickets held and their prices as the top bar and the store can show them; a ticket that comes back within the
    // 24 days that its countdown can hold, so that regeneration adds no more than the cap however long it waited.
    , _ticketCap(wholeWithin(record["ticket_cap"], {0, Meaning::LIVES.highest}))
    , _ticketRegenTime(
          wholeWithin(Value(record["ticket_time"].asNumber() * EventClock::MILLISECONDS_PER_SECOND), Meaning::SHORT_MS))
    , _ticketCost(wholeWithin(record["ticket_cost"], Meaning::TOKENS))
    , _ticketRetryCost(wholeWithin(record["ticket_retry"], Meaning::TOKENS))
    , _ticketRefillCost(wholeWithin(record["ticket_refill"], Meaning::TOKENS))
    , _ticketArtIndex(std::max(record["ticket_art"].asInt(), 1))
    , _backgroundFile(assetName(record["backgroundFile"], DEFAULT_BACKGROUND))
    , _soundFile(assetName(record["soundFile"], DEFAULT_MUSIC))
    , _medalIcon(record["medalIcon"])
    , _holeChanges(record["hole_data"])
    , _gameSettings(record["game_settings"]) {
    readSchedule(record);
    readPrizes(record);
    readTexts(record);
}

void TournamentEvent::readSchedule(const Value& record) {
    // A start or end that is missing or reads as false stays unset, so that the rounds can supply
    // it below.
    if (record["start"].asBool()) _start = EventClock::fromSeconds(record["start"]);
    if (record["end"].asBool()) _end = EventClock::fromSeconds(record["end"]);

    for (const Value& tournament : record["tournaments"].items()) {
        // The number follows the order of the record and not that of the starts, since the sorting
        // comes later: the third round listed is number 3 by default, even if it starts first.
        const std::string defaultName = fmt::format("{} {}", L["TOURNAMENT"], _tournaments.size() + 1);
        _tournaments.push_back(make<Tournament>(tournament, defaultName));
    }
    if (_tournaments.empty()) return;
    // The first and last tournament, the ordinals and the span below all rely on this order.
    // Rounds with equal starts keep the order of the record.
    std::ranges::stable_sort(_tournaments, {}, [](const auto& tournament) { return tournament->timeStart(); });
    // Only what the record left open is filled in. The end is that of the round that starts last,
    // which need not be the latest end of all.
    if (!_start) _start = _tournaments.front()->timeStart();
    if (!_end) _end = _tournaments.back()->timeEnd();
}

void TournamentEvent::readPrizes(const Value& record) {
    // Has to be read before the thresholds, whose range depends on it.
    _prizeMode = GetTournamentPrizeModeFromString(record["mode"].asString());
    for (const Value& listed : record["prizes"].items()) {
        // An entry without prizes still gets its bracket, because getPrizesForPlace finds a
        // bracket by its position.
        Bracket& bracket = _prizes.emplace_back();
        for (const Value& prize : listed.items())
            bracket.push_back({prize["item"].asInt(), wholeWithin(prize["quantity"], Meaning::TOKENS)});
    }
    for (const Value& threshold : record["mode_thresholds"].items()) {
        // Caps how much of the server's list is kept; the entries beyond the limit are ignored.
        if (_thresholds.size() == GameSettings::MOST_LIST_ITEMS) break;
        _thresholds.push_back(thresholdWithin(threshold, _prizeMode));
    }
    // After this the list is never empty, so getTournamentThresholds() has at least one entry for
    // its callers.
    if (_thresholds.empty()) {
        Log::error("Unable to parse thresholds from tournament. Creating dummy thresholds.");
        _thresholds = {1, 2, 3, 4, 5};
    }
}

void TournamentEvent::readTexts(const Value& record) {
    const Value& languages = record["strings"];
    if (!languages.isSet()) throw std::invalid_argument(fmt::format("event {} has no strings", _id));
    const Value& own = languages[LocalizedStrings::Language()];
    // English steps in only when the player's language is missing altogether. A single key that
    // the chosen language lacks is left out here, and text() then takes the game's own words for
    // it.
    for (const auto& [key, words] : (own.isSet() ? own : languages["en"]).members()) {
        // The server names string keys, read here in the player's language; an older event's own words stay as they
        // are. Words that read as nothing, such as a key that this game's tables lack, leave the game's own text.
        if (!words.isString()) continue;
        // The order matters: the unescaped words may be a string key, and the length is bounded
        // last, so that it applies to the words the player will read and not to the key.
        std::string text = LocalizedStrings::localizeRemoteString(Util::unescapeMessageString(words.asString()));
        // A description or the rules may be a letter's length; every other text (a title, a subtitle, a tagline) is
        // a line or two, as a text of a reply that names no meaning of its own is.
        TextMeaning::bound(text, key.ends_with("_DESCRIPTION") || key.ends_with("_RULES") ? TextMeaning::LETTER
                                                                                          : TextMeaning::TITLE);
        if (!text.empty()) _strings.set(key, std::move(text));
    }
}

std::string TournamentEvent::text(const char* key) const {
    if (!_strings.isSet()) Log::debug("WARNING! TournamentEvent - strings are NULL");
    return _strings[key].isSet() ? _strings[key].asString() : L[key];
}

std::string TournamentEvent::name() const {
    return text("TOURNAMENT_TITLE");
}

std::string TournamentEvent::tagLine() const {
    return text("TOURNAMENT_TAGLINE");
}

std::string TournamentEvent::description() const {
    return text("TOURNAMENT_DESCRIPTION");
}

Ref<CourseDescriptor> TournamentEvent::course() const {
    return MapCourses::getCourseByID(_courseID);
}

bool TournamentEvent::locked() const {
    if (_entryCode.empty()) return false;
    // Both sides are lowered first, so "Abc1" opens an event whose code is "ABC1". The code is
    // read from storage at each call, so entering it unlocks the event without a reload.
    return Text::asciiLower(LocalStorage::Data()["entryCode"].asString()) != Text::asciiLower(_entryCode);
}

bool TournamentEvent::isProgressive() const {
    return true;
}

TournamentEvent::Bracket TournamentEvent::getPrizesForPlace(int place) const {
    // With three brackets, places 0 to 2 give prizes, while -1 and 3 give an empty bracket.
    return place >= 0 && place < std::ssize(_prizes) ? _prizes[place] : Bracket();
}

bool TournamentEvent::isActive() const {
    const Date now = EventClock::now();
    // The optionals are tested before they are read. For a span from 1000 to 2000, the event is
    // active at 1000 but no longer at 2000, where isPast() is not true yet either. Only this test
    // looks at the entry code; a locked event can still be past or future.
    return _start && _end && *_start <= now && now < *_end && !locked();
}

bool TournamentEvent::isPast() const {
    return _start && _end && EventClock::now() > *_end;
}

bool TournamentEvent::isFuture() const {
    return _start && _end && EventClock::now() < *_start;
}

bool TournamentEvent::canQualify() const {
    // course() is part of the test because an event whose course has not been built cannot be
    // played. scheduleEndingNotification counts on this when it reads the course without a check
    // of its own.
    return GameSettings::AllowTournaments && !locked() && PlayerItems::getCurrentHoleID() >= _minHoleID && course();
}

bool TournamentEvent::canPlay() const {
    return canQualify() && isActive();
}

int TournamentEvent::getSecondsRemaining() const {
    // 0 stands for an event without an end. Past its end the number is not held at 0, unlike that
    // of getSecondsUntilStart.
    return _end ? EventClock::secondsUntil(*_end) : 0;
}

int TournamentEvent::getSecondsUntilStart() const {
    return std::max(EventClock::secondsUntil(startTime()), 0);
}

Ref<Tournament> TournamentEvent::getCurrentTournament() const {
    // If two rounds overlap, the one that started earlier is taken, since the list is in the order
    // of starts.
    const auto found = std::ranges::find_if(_tournaments, [](const auto& each) { return each->isActive(); });
    return found == _tournaments.end() ? nullptr : *found;
}

Ref<Tournament> TournamentEvent::getFirstTournament() const {
    return _tournaments.empty() ? nullptr : _tournaments.front();
}

Ref<Tournament> TournamentEvent::getLastTournament() const {
    return _tournaments.empty() ? nullptr : _tournaments.back();
}

Ref<Tournament> TournamentEvent::getTournament(int tournamentID) const {
    // Goes through the ordinal, where 0 means not found; any other ordinal is one above the index,
    // so 3 reads _tournaments[2].
    const int ordinal = getTournamentOrdinal(tournamentID);
    return ordinal == 0 ? nullptr : _tournaments[ordinal - 1];
}

int TournamentEvent::getTournamentOrdinal(int tournamentID) const {
    const auto found = std::ranges::find(_tournaments, tournamentID, [](const auto& each) { return each->id(); });
    return found == _tournaments.end() ? 0 : static_cast<int>(found - _tournaments.begin()) + 1;
}

int TournamentEvent::getTournamentNumber() const {
    // While the event is on but no round is, as in a pause between two, the number is 0. Outside
    // the event, before its start as well, it is that of the last round.
    const auto tournament = isActive() ? getCurrentTournament() : getLastTournament();
    return tournament ? getTournamentOrdinal(tournament->id()) : 0;
}

bool TournamentEvent::firstTournamentStarted() const {
    // The front is the earliest round, thanks to the sorting in readSchedule, so no other has to
    // be asked.
    return !_tournaments.empty() && _tournaments.front()->hasStarted();
}

void TournamentEvent::initializeEvent() {
    Log::debug(fmt::format("Initializing event {}: {}", _id, _holeChanges.asString()));
    // The course is built first, so that its holes exist when the event's changes are applied to
    // them. It is built under COURSE_ID, whereas course() looks up the id that the record names;
    // onOwnCourse() tells whether the two agree.
    CoursePack::buildCourseFromJSON(Value::Object{{"numHoles", NUM_HOLES},
                                                  {"firstHoleID", FIRST_HOLE_ID},
                                                  {"id", COURSE_ID},
                                                  {"tournament", true},
                                                  {"mapType", "other"},
                                                  {"name", "Tournament"},
                                                  {"backgroundFile", _backgroundFile},
                                                  {"soundFile", _soundFile},
                                                  {"medalIcon", _medalIcon}});
    if (_holeChanges.isSet()) GameSettings::modifyHoles(_holeChanges);
    // An event without settings of its own leaves the game's settings untouched.
    if (_gameSettings.isSet()) {
        GameSettings::applyVars(_gameSettings);
        Log::info(fmt::format("Using Tournee GameSettings: {}", GameSettings::UsingTourneeSettings));
    }
}

void TournamentEvent::clearScores() {
    const auto ladder = course();
    // Between rounds the id of the last one is used. Without a course or any round, no hole is
    // touched.
    const auto tournament = getCurrentTournament() ? getCurrentTournament() : getLastTournament();
    if (!ladder || !tournament) return;
    for (const auto& hole : ladder->holes()) PlayerItems::updateHole(hole->id(), 0, 0, tournament->id());
}

void TournamentEvent::reportRequirements() const {
    const std::string label = Text::asciiLower(name());
    const auto tournament = getCurrentTournament();
    // Segment 0 is reported as 1 and 2 as 3, while 100 stays 100. The sum is made in 64 bits, so
    // it cannot overflow even at int's highest value.
    const int segment = PlayerItems::getTournamentSegment();
    Value details = Value::Object{
        {"event_id", _id},
        {"tournament_id", tournament ? tournament->id() : 0},
        {"tournament_type", "progressive"},
        {"tournament_st", _prizeMode ? Text::asciiLower(::toString(*_prizeMode)) : ""},
        {"tournament_name", Text::left(label, REPORTED_NAME_LENGTH)},
        {"tournament_segment", segment == UNSHIFTED_SEGMENT ? segment : int64_t{segment} + 1},
    };
    // Both the course and its first hole may be missing, since a report can be made before the
    // course is built; the challenge's name is then left out.
    if (const auto firstHole = course() ? course()->getHoleByIndex(0) : nullptr) {
        // The event's changes are keyed by hole id written as text, such as "1000011".
        const Value& challenge = _holeChanges[std::to_string(firstHole->id())]["challenge"];
        if (challenge.isSet()) details.set("challenge_name", Text::asciiLower(challenge.asString()));
    }
    EventUtils::customEvent("min_hole_unlocked", _minHoleID, "1", "tournaments", "start", label, details);
    // A second report goes out for an event with an entry code, with the same label and details as
    // the first.
    if (!_entryCode.empty()) EventUtils::customEvent("entry_code", 1, "1", "tournaments", "start", label, details);
}

void TournamentEvent::scheduleEndingNotification() {
    const auto tournament = getCurrentTournament();
    // Without a round that can be played, the call is still made, but with no facts, rather than
    // skipped. Past this line canPlay() has made sure that course() is not empty, so the next one
    // may use it directly.
    if (!tournament || !canPlay()) return LocalNotification::setTournamentEnding(std::nullopt);
    // A course without a first hole still gets its notification, with an empty description.
    const auto firstHole = course()->getHoleByIndex(0);
    LocalNotification::setTournamentEnding(LocalNotification::TournamentFacts{
        name(), firstHole ? firstHole->getChallengeDescription() : "", tournament->timeEnd()});
}

std::string TournamentEvent::toString() const {
    return fmt::format("TournamentEvent {} {} {} {} {}", _id, _nameKey, startTime().milliseconds,
                       endTime().milliseconds, isActive());
}
