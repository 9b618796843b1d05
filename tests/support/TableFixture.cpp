/*
 * Turns short card texts into hole settings and layouts, starts the game's own board on them and
 * plays it by taps. A test hole goes through dealHole, which writes its settings and cached
 * layouts, then through beginHole, which sets up the board; waitUntilRunning steps frames until
 * the board takes taps. After that card, play and draw work on TolvanePelmo::CurrentBoard, so a
 * board must have been set up before they are called. prepare comes before all of these, and
 * itself needs the stage that startUi sets.
 */
#include "support/TableFixture.h"

#include "base/Text.h"
#include "messages/proto/common.pb.h"
#include "pelmo/assets/CardImages.h"
#include "pelmo/assets/Music.h"
#include "pelmo/assets/PlacardImages.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/HoleSettings.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/effects/Background.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/HoleLayout.h"
#include "pelmo/model/courses/HoleLayouts.h"
#include "pelmo/model/courses/HoleRulesPort.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/friends/FriendData.h"
#include "pelmo/model/friends/FriendsList.h"
#include "pelmo/model/player/PlayerDataPort.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/table/board/HoleInPlayPort.h"
#include "pelmo/table/carousel/StoreInHoleBase.h"
#include "pelmo/ui/dialogs/DialogBase.h"
#include "pelmo/ui/widgets/TopBarMessageQueue.h"

#include <algorithm>

namespace Table {

namespace {

constexpr int FIRST_TEST_LAYOUT = 9000;
constexpr size_t CARDS_IN_A_ROW = 9;
// Stepped after every tap, so that the card has landed before the next one.
constexpr double LANDING_SECONDS = 0.7;

// A card's value is its place here plus one, from A as 1 to K as 13; suits count the same way in
// SUITS, from C as 1 to H as 4.
const std::vector<std::string> RANKS{"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
constexpr std::string_view SUITS = "CSDH";

template <class Implementation>
void plug() {
    // One object for each type, kept for the life of the process and plugged in again by each
    // prepare.
    static Implementation implementation;
    Implementation::plug(implementation);
}

std::vector<std::string> wordsOf(std::string_view text) {
    // Empty text must give no words, for parseCard reads the last character of each word.
    return text.empty() ? std::vector<std::string>() : Text::split(text, " ");
}

CardValue parseCard(const std::string& name) {
    // The last character is the suit and all before it the rank, so "10D" splits into 10 and D:
    // value 10, suit 3.
    const auto rank = std::ranges::find(RANKS, name.substr(0, name.size() - 1));
    return {static_cast<int>(rank - RANKS.begin()) + 1, static_cast<int>(SUITS.find(name.back())) + 1};
}

Ref<HoleLayout> makeLayout(const std::string& tableau, const std::string& pile) {
    const auto layout = make<HoleLayout>();
    for (const std::string& word : wordsOf(tableau)) {
        const std::vector<std::string> parts = Text::split(word, ">");
        const CardValue face = parseCard(parts.front());
        const size_t index = layout->Cards.size();
        LayoutCardPosition& slot = layout->Cards.emplace_back();
        slot.ID = static_cast<int>(index);
        // Nine cards to a row: card 10 is in column 1 of row 1, at 203, 390.
        slot.PosX = 100 + 103 * static_cast<int>(index % CARDS_IN_A_ROW);
        slot.PosY = 250 + 140 * static_cast<int>(index / CARDS_IN_A_ROW);
        slot.Value = face.Value;
        slot.Suit = face.Suit;
        for (size_t part = 1; part < parts.size(); ++part) slot.Covering.push_back(std::stoi(parts[part]));
    }
    // A second pass, once all cards exist, because a card may cover one that comes later in the
    // text: in "5H>2 6C 7D", card 0 covers card 2, which gets a Coverage of 1 and lies face down.
    for (const LayoutCardPosition& slot : layout->Cards) {
        for (const int covered : slot.Covering) {
            ++layout->Cards.at(covered).Coverage;
            layout->Cards.at(covered).Facedown = true;
        }
    }
    for (const std::string& word : wordsOf(pile)) layout->FoundationCards.push_back(parseCard(word));
    return layout;
}

void tapOn(const Ref<GameCard>& target) {
    const Point middle = target->localToGlobal();
    PlatformFixture::tap(middle.x, middle.y);
    PlatformFixture::advanceSeconds(LANDING_SECONDS);
}

} // namespace

void prepare() {
    plug<HoleRulesPort>();
    plug<PlayerDataPort>();
    plug<HoleInPlayPort>();
    MapCourses::init();
    PlayerItems::init();
    Settings::TutorialBits = Settings::InfoBits = Settings::ChallengeBits = UINT32_MAX;

    TopBarMessageQueue::init();
    Music::init();
    PlacardImages::init();
    CardImages::init();
    // The layer belongs to GameStage, so the UI must have been started before this.
    TolvanePelmo::GameBackground = TolvanePelmo::GameStage->getLayerBase()->addChild(make<Background>());
    Background::init();
    PlatformFixture::stepFrames(2);
}

namespace {

Ref<GameBoard> beginHole(int holeID) {
    // Moves a player who is not there yet by recording the hole before, 39 for hole 40; one who is
    // further on keeps their place.
    if (PlayerItems::getCurrentHoleID() < holeID) PlayerItems::updateHole(holeID - 1, 1, 1);
    const auto hole = MapCourses::getHoleByID(holeID);
    const auto board = GameBoard::setupBoard(hole);
    board->startMapGame(hole);
    return board;
}

} // namespace

Ref<GameBoard> startHole(int holeID) {
    const auto board = beginHole(holeID);
    waitUntilRunning();
    return board;
}

Ref<GameBoard> startHole(const TestHole& hole) {
    const auto board = dealHole(hole);
    waitUntilRunning();
    return board;
}

Ref<GameBoard> startHoleBesideAFriend() {
    // Emptied before the start, so that no earlier result stands against the stars of this hole.
    PlayerItems::setHolesPlayed({});
    const auto board = startHole({.tableaux = {"2H"}, .pile = "AC 3S", .starCriteria = {10, 20, 30}});
    // The friend is added once the hole runs but before its winning tap; the id must match the
    // lookup below.
    FriendsList::initFriends(
        Value::Array{Value::Object{{"zezeId", "gopher.daisy"}, {"displayName", "Daisy"}, {"pictureURL", ""}}});
    msg::HoleStats played;
    played.set_hole_id(board->Hole->id());
    played.set_score(25);
    played.set_stars(3);
    FriendsList::getFriendByZezeID("gopher.daisy")->setHolesPlayed({played});
    return board;
}

Ref<GameBoard> dealHole(const TestHole& hole) {
    // A new object replaces the hole's settings, so no layouts of an earlier test hole stay in
    // them.
    const auto settings = GameSettings::Holes[hole.id] = make<HoleSettings>(hole.id);
    settings->updateFromJSONObject(Value::Object{{"bonus_cards", Value::Array()}});
    // Set after the JSON is read, so that the test's own values stand last.
    settings->drawPileCount = hole.drawPileCount;
    settings->challenge = hole.challenge;
    settings->challengeParam = hole.challengeParam;
    settings->starCriteria = hole.starCriteria;
    for (const std::string& tableau : hole.tableaux) {
        // Ids count up from 9000 within a hole: two strokes get 9000 and 9001, and the next test
        // hole uses the same ids again.
        const int id = FIRST_TEST_LAYOUT + static_cast<int>(settings->layouts.size());
        // The pile goes with the first stroke alone, which is known by the list still being empty;
        // the id must therefore be added after this line.
        HoleLayoutsMobile::addToCache(id, makeLayout(tableau, settings->layouts.empty() ? hole.pile : ""));
        settings->layouts.push_back(id);
    }
    return beginHole(hole.id);
}

void waitUntilRunning() {
    // The condition also acts: it closes the open dialogs each time it is tested, so those that
    // appear on the way to the deal cannot hold up the wait. A timeout fails the test and leaves
    // this function, but the caller goes on unless it checks for the failure.
    ASSERT_TRUE(PlatformFixture::runUntil([] {
        DialogBase::closeAll();
        const Ref<GameBoard> board = TolvanePelmo::CurrentBoard;
        return board->Running && DialogBase::openDialogs().empty() && board->Store->interactive();
    }));
    PlatformFixture::stepFrames(2);
}

Ref<GameCard> card(std::string_view name) {
    // Of two cards with the same name, the first in tableau order is returned.
    for (const auto& candidate : TolvanePelmo::CurrentBoard->tableauCards()) {
        if (nameOf(candidate) == name) return candidate;
    }
    return {};
}

std::string nameOf(const Ref<GameCard>& card) {
    if (!card) return "nothing";
    // The reverse of parseCard: value 10 and suit 3 give "10D". Cards without a playing suit go by
    // their own text.
    return card->hasPlayingSuit() ? RANKS[card->Value - 1] + SUITS[card->Suit - 1] : card->toString();
}

void play(std::string_view names) {
    for (const std::string& name : wordsOf(names)) {
        // Looked up just before its tap, since the taps before it change the tableau. A missing
        // card ends the play there.
        const auto target = card(name);
        ASSERT_TRUE(target) << name << " is not on the tableau";
        tapOn(target);
    }
}

void draw() {
    // The pile takes no taps while the carousel slides in.
    const Ref<StoreInHoleBase> store = TolvanePelmo::CurrentBoard->Store;
    // Waits 60 frames at most, then taps in any case.
    for (int frame = 0; frame < 60 && !store->interactive(); ++frame) PlatformFixture::stepFrames(1);
    tapOn(TolvanePelmo::CurrentBoard->DrawButton);
}

} // namespace Table
