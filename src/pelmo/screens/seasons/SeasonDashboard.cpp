// The season's leaderboard: a list of its prize tiers, beside the panel of the one that is selected.
#include "pelmo/screens/seasons/SeasonDashboard.h"

#include "base/Text.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimMovie.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/tournaments/EventClock.h"
#include "pelmo/model/tournaments/Season.h"
#include "pelmo/model/tournaments/SeasonLeaderboard.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/screens/seasons/PlayerPortrait.h"
#include "pelmo/screens/seasons/PrizeRankButton.h"
#include "pelmo/screens/seasons/SeasonInfoDialog.h"
#include "pelmo/screens/seasons/SeasonTierPanel.h"
#include "pelmo/screens/tournament/NewTournamentErrorPopup.h"
#include "pelmo/ui/scroll/NewDialogScrollComponent.h"
#include "platform/App.h"
#include "platform/clips/MovieClip.h"
#include "zeph/TimeMan.h"
#include "zeph/TimeSync.h"
#include "zeph/Util.h"
#include "zeph/UtilDisplay.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// Shows a scrolling list of tiers, and a panel that follows the selected one. The layout is built
// first and the scores are requested last; their arrival brings the list in and selects the
// player's tier. Taps on tiers and on the player's icons all end in onRankSelected, which moves
// the list, marks the button and refreshes the panel. The list's scrolling drives the pointer, and
// a timer renews the countdown each second until the season ends or the dialog closes.
constexpr char LAYOUT[] = "link_dialogMegaTournee";
// A press that moves this far is a drag.
constexpr double RANK_MOUSE_THRESHOLD = 15;
// A chosen tier rests this far down the list's window, and with the gap between buttons the window then holds two
// whole tiers above it and one below, none cut by the awning over its top or by its foot.
constexpr double BUTTON_GAP = 20;
constexpr int LIST_MARGIN = 176;
constexpr int ORNAMENT_RISE = 8;
constexpr double SCROLL_SECONDS = 0.3;
constexpr double SPINNER_TURN_SECONDS = 0.7;
constexpr Point POINTER_OFFSET{-2, -20};
// As shares of half the list's window: the line on which the pointer is largest, and how far from it it shows.
constexpr double POINTER_LINE = 0.45;
constexpr double POINTER_REACH = 0.5;
// Below the stage's own listener, which hands the release to the buttons.
constexpr int AFTER_THE_BUTTONS = -1;

} // namespace

SeasonDashboard::SeasonDashboard(Ref<Season> season)
    : NewDialogBase(LAYOUT)
    , _currentSeason(std::move(season))
    , _leaderboard(make<SeasonLeaderboard>()) {
    setName("seasonDashboard");
    // The lambda holds its own reference to the season. It copies the member because the parameter
    // has already been moved from.
    setOnInfoFunction([season = _currentSeason] { make<SeasonInfoDialog>(season)->show(); });
    // Catches releases that miss the buttons. Run before them, it would clear `_rankMouseY` and no
    // tap would ever count.
    _releases =
        platform::app().addEventListener(MouseEvent::MOUSE_UP, {this, &SeasonDashboard::endPress}, AFTER_THE_BUTTONS);
}

// Defined here, where the types that the header only declares are complete.
SeasonDashboard::~SeasonDashboard() = default;

// ---- Building

void SeasonDashboard::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT);
    NewDialogModList mods;
    // These parts of the clip only mark places; live elements are put there afterwards.
    for (const char* spot : {"inst_header2", "inst_scroller2", "inst_awning", "inst_leaderList"})
        mods.hideElement(spot);
    prepareAndInstallComponent(LAYOUT, {}, 1, mods);
    _timeText = createAndInstallLiveTextField(LAYOUT, "inst_header2");
    _timeText->setText({});

    // Later children are drawn over earlier ones, so the awning comes after the list it covers.
    // The request comes last because its reply uses the list, the panel, the spinner and the
    // icons.
    addPanel();
    addTierList();
    addAvatarIcons();
    prepareAndInstallComponent("link_megaTourneeAwning", "inst_awning");
    _leaderboard->request(_currentSeason->GetID(), {this, &SeasonDashboard::onScoreDataReceived});
}

void SeasonDashboard::addPanel() {
    _panel = addChild(make<SeasonTierPanel>(_currentSeason, _leaderboard));
    _panel->setPosition(getElementPosition("inst_leaderList"));
    _spinner = installComponent(prepareComponent("link_spinnerFade"));
    _spinner->setPosition(getElementPosition("inst_loading"));
    _spinner->setInteractive(false);
    // It may stand as long as the server is slow: ambient motion.
    _spinner->setAmbient(true);
    const auto turn = GenericEaser::ease(_spinner, SPINNER_TURN_SECONDS, GenericEaser::LINEAR);
    turn->addProp("rotation", 0, 360)->Repeat = true;
    // Kept so that the endless turn can be stopped, once scores are in or at cleanup.
    _spinnerEaser = turn;
}

void SeasonDashboard::addTierList() {
    _scroller = prepareAndInstallScrollComponent("link_megaTourneeTierScroller");
    _scroller->setName("tierList");
    layoutComponentFromInstance(_scroller, "inst_scroller2");

    // Both ornaments share this one texture; the second is the same picture turned round.
    const auto ornament = prepareComponent("link_mega_scroller_filigree");
    const Rect slot = createClip("link_mega_scroller_filigree")->bounds();
    const auto addOrnament = [&](Point place, double rotation) {
        const auto holder = make<GlimElementContainer>();
        holder->addImage(ornament, place.x, place.y, 1, 1, rotation);
        _scroller->addContentContainer(holder, slot);
    };
    addOrnament({0, -ORNAMENT_RISE}, 0);
    for (int tier = 1; tier <= _currentSeason->GetRanks().size(); ++tier) {
        const auto button = make<PrizeRankButton>(*this, tier);
        keep(button->addEventListener(Util::TouchClickEvent, {this, &SeasonDashboard::onRankButtonDown}));
        // The button's event carries no tier, so the lambda holds the number for it.
        keep(button->addEventListener(MouseEvent::MOUSE_UP,
                                      {this, [this, tier](const MouseEvent& event) { onRankButtonUp(event, tier); }}));
        // Each tier takes 80 pixels of the list: 60 for the button and 20 for the gap.
        _scroller->addContentContainer(button, {0, 0, PrizeRankButton::SIZE.x, PrizeRankButton::SIZE.y + BUTTON_GAP});
        _scrollerButtons.push_back(button);
    }
    // A half turn about its origin throws the picture up and to the left. Starting from the slot's
    // bottom-right corner brings it back inside: in a slot of 100 by 40, it is placed at (100,
    // 40).
    addOrnament(slot.bottomRight(), 180);
    // The ornament's height comes out of the margin, so the tiers keep their place whatever its
    // size. For a slot 60 high the offset is 176 - 60 - 8 = 108, and offset and slot together make
    // 168.
    _scroller->setContentScrollStartOffset(LIST_MARGIN - toInt(slot.height) - ORNAMENT_RISE);
    _scroller->setContentScrollEndOffset(LIST_MARGIN - toInt(slot.height));
    _scroller->setScrollUpdate({this, &SeasonDashboard::onScrolled});

    _pointer = addChild(GlimUtils::clipToGlimMovie(createClip("link_mega_pointer")));
    _textureAtlas.push_back(_pointer->atlas());
    _pointer->stop();
    _pointer->setVisible(false);
    _pointer->setInteractive(false);
}

void SeasonDashboard::addAvatarIcons() {
    const auto add = [this](const std::string& edge, ProfileSlideIcon::Direction direction) {
        const auto icon = addChild(make<ProfileSlideIcon>(*this, edge, direction));
        keep(icon->addEventListener(Util::TouchClickEvent, {this, &SeasonDashboard::onPlayerRankSelected}));
        return icon;
    };
    _topProfileSlideIcon = add("high", ProfileSlideIcon::Direction::Down);
    _bottomProfileSlideIcon = add("low", ProfileSlideIcon::Direction::Up);
}

void SeasonDashboard::onDialogReady() {
    NewDialogBase::onDialogReady();
    // Offline the rules are not marked as seen, so they wait for a visit with a connection.
    if (TolvanePelmo::netAvailable() && !Settings::hasSeen(Settings::TUTORIAL_MEGA)) {
        Settings::setSeen(Settings::TUTORIAL_MEGA);
        make<SeasonInfoDialog>(_currentSeason)->show();
    }
    // The line stays empty for the first second after the drop-in.
    TimeMan::callAfter({this, &SeasonDashboard::onTimer}, 1);
    reportVisit();
}

void SeasonDashboard::reportVisit() const {
    const int id = _currentSeason->GetID();
    Value extras = Value::Object{{"season_id", id}, {"mega_board_id", id}, {"temporary", 0}};
    const msg::SeasonScore* player = _leaderboard->playerScore();
    // Without a score for the player the event goes out with place 0 and no "mega_points".
    if (player) extras.set("mega_points", player->score());
    EventUtils::customEvent("mega_leaderboard", player ? player->place() : 0, "0", "mega", "leaderboard", "rank",
                            extras);
}

void SeasonDashboard::onTimer() {
    const int seconds = EventClock::secondsUntil(_currentSeason->GetEndDate());
    // Returns without setting the next call, so the countdown ends here.
    if (seconds <= 0) return _timeText->setText(_currentSeason->GetName() + " " + L["ENDED"]);
    // The remaining time comes as one finished phrase and replaces both placeholders together, so
    // every translation must hold them as exactly this pair.
    _timeText->setText(Text::replaceFirst(L("MEGA_END", {{"name", _currentSeason->GetName()}}), "%number% %day%",
                                          Util::getLocalizedTimeRemainingString(seconds)));
    TimeMan::callAfter({this, &SeasonDashboard::onTimer}, 1);
}

// ---- Browsing

void SeasonDashboard::onScoreDataReceived(bool received) {
    // The first tier is selected only once the list has come in; until then onScrolled does
    // nothing.
    if (received) return _scroller->animateScrollContainerIn({this, &SeasonDashboard::onPlayerRankSelected});
    setNoClosingAnimation(true);
    NewTournamentErrorPopup::open(NewTournamentErrorPopup::TOURNAMENT_ERROR_NOT_CONNECTED);
    close();
}

void SeasonDashboard::onRankButtonDown(const MouseEvent& event) {
    _rankMouseY = event.stageY();
}

void SeasonDashboard::onRankButtonUp(const MouseEvent& event, int tier) {
    // Taking the value out ends the press. A release with no press before it finds nothing and is
    // ignored. Pressed at 300, a release at 312 selects the tier; one at 315 counts as a drag.
    const auto pressedAt = std::exchange(_rankMouseY, {});
    if (pressedAt && std::abs(event.stageY() - *pressedAt) < RANK_MOUSE_THRESHOLD) onRankSelected(tier);
}

void SeasonDashboard::onPlayerRankSelected() {
    const int tier = _leaderboard->playerRank();
    // A player without a tier, or with one beyond the list, gets tier 1.
    onRankSelected(tier >= 1 && tier <= std::ssize(_scrollerButtons) ? tier : 1);
}

void SeasonDashboard::onRankSelected(int tier) {
    // `_currentRank` starts at 1, so without `_initialized` a first selection of tier 1 would be
    // taken for a repeat. A season without tiers stops here too, as 1 exceeds the empty list.
    // Callers must pass at least 1.
    if (isClosing() || tier > std::ssize(_scrollerButtons) || (_initialized && tier == _currentRank)) return;
    _initialized = true;
    _currentRank = tier;
    for (const auto& button : _scrollerButtons) button->onButtonDeselected();
    // Needs the new `_currentRank`, which decides the icons. The list counts its elements from 0,
    // hence the minus one.
    centerScrollerOnRank(tier - 1);
    _scrollerButtons[tier - 1]->onButtonSelected();
    // Moves the pointer to the new button even if the list does not have to scroll.
    onScrolled();
    // The panel is drawn at once with what is known, and again when the names come. The callback
    // reads `_currentRank`, so a late answer for an earlier tier cannot bring that tier back.
    _leaderboard->findNames(tier, {this, &SeasonDashboard::updateRankPanel});
    updateRankPanel();
}

void SeasonDashboard::centerScrollerOnRank(int index) {
    // The player cannot drag the list while it moves by itself; the callback gives it back unless
    // the dialog is closing by then.
    _scroller->disableScroll();
    _scroller->scrollToElementByIndex(index, SCROLL_SECONDS, {this, [this] {
                                                                  if (!isClosing()) _scroller->enableScroll();
                                                              }});
    const int playerTier = _leaderboard->playerRank();
    // For a player in tier 4, choosing tier 7 shows the top icon, tier 2 the bottom one, and tier
    // 4 neither. The first check keeps the top icon away when the player has no tier; the bottom
    // one needs none, since `_currentRank` is at least 1.
    _topProfileSlideIcon->setShown(playerTier >= 1 && _currentRank > playerTier);
    _bottomProfileSlideIcon->setShown(_currentRank < playerTier);
}

void SeasonDashboard::onScrolled() {
    if (!_initialized || isClosing()) return;
    // The arrow position is in viewport pixels, so it is turned into the dialog's own before the
    // offset is added.
    _pointer->setPosition(globalToLocal(_scrollerButtons[_currentRank - 1]->getArrowPosition()) + POINTER_OFFSET);
    const double half = _scroller->getWindowHeight() / 2;
    // With a window 400 high, `half` is 200: the line lies 90 below the list's top and the reach
    // is 100. A pointer 50 from the line has a nearness of 0.5; from 100 on it is hidden.
    const double nearness = 1 - std::abs(_pointer->y() - _scroller->y() - POINTER_LINE * half) / (POINTER_REACH * half);
    _pointer->setVisible(nearness > 0);
    const int numFrames = _pointer->movieDef()->numFrames();
    // Half nearness in a movie of 20 frames gives frame 10. Full nearness would give 20, one past
    // the end, so it is held at 19; negative values are held at 0.
    _pointer->gotoAndStop(std::clamp(toInt(nearness * numFrames), 0, numFrames - 1));
}

void SeasonDashboard::updateRankPanel() {
    _panel->showTier(_currentRank);
    // Until this tier's scores are in, the spinner keeps turning.
    if (!_leaderboard->getScoreDataForRank(_currentRank)) return;
    _spinner->setVisible(false);
    stopTween(_spinnerEaser);
}

// ---- Leaving

void SeasonDashboard::close(const Callback<>& onClose) {
    // The timer sets itself again on every run, so it must be taken off before the dialog goes.
    TimeMan::cancelCall({this, &SeasonDashboard::onTimer});
    _leaderboard->cleanup();
    NewDialogBase::close(onClose);
}

void SeasonDashboard::cleanup() {
    _releases.reset();
    stopTween(_spinnerEaser);
    // The panel and the icons are null if the dialog is cleaned up before its elements were made.
    if (_panel) _panel->cleanup();
    for (const auto& icon : {_topProfileSlideIcon, _bottomProfileSlideIcon}) {
        if (icon) icon->cleanup();
    }
    NewDialogBase::cleanup();
}
