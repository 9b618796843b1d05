// The hole dialog's life and its buttons, and the way into a hole.
#include "pelmo/screens/hole/NewHoleInNOutDialog.h"

#include "base/Log.h"
#include "glimmet/GlimStage.h"
#include "glimmet/particle/GlimEmitter.h"
#include "glimmet/text/GlimTextRendered.h"
#include "messages/proto/perks.pb.h"
#include "pelmo/assets/Music.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/core/GameEvents.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/AppFlows.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/core/ports/StoreScreens.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/core/ports/VideoScreens.h"
#include "pelmo/effects/Background.h"
#include "pelmo/effects/animation/InstanceNamedAnimation.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/DynamicDifficulty.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/HoleLayout.h"
#include "pelmo/model/courses/HoleLayouts.h"
#include "pelmo/model/daily/Daily.h"
#include "pelmo/model/player/EndGameManager.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/native/ChartboostInterface.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/native/PlayHavenInterface.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/screens/hole/GiveUp.h"
#include "pelmo/screens/hole/ReturnToMap.h"
#include "pelmo/screens/hole/TokenShower.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/leaderboard/NewHoleLeaderboard.h"
#include "pelmo/table/powerups/Buffs.h"
#include "pelmo/table/powerups/MegaPowerup.h"
#include "pelmo/ui/TitleScreen.h"
#include "pelmo/ui/dialogs/MustRead.h"
#include "pelmo/ui/dialogs/SimpleTextDialogBase.h"
#include "platform/Audio.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

#include <algorithm>

namespace {

// Seconds.
constexpr double CHARACTER_DELAY = 0.2;
constexpr double BACKGROUND_CHANGE_TIME = 0.3;
constexpr double BADGE_PULSE_TIME = 1;
// With this many lives a retry offers no video.
constexpr int PLENTY_OF_LIVES = 5;

void showInterstitialIfReady(const std::string& placement, const std::string& logLine = {}) {
    if (!ChartboostInterface::hasInterstitial(placement)) return;
    if (!logLine.empty()) Log::info(logLine);
    ChartboostInterface::showInterstitial(placement);
}

void reportMissingLayouts() {
    Log::error("Failed to load card layouts.");
    MustRead::tellFailure(SimpleTextDialogBase::basic(L["CONNECTION_DISRUPTED_TITLE"], L["NETCHECK_FAILED"], [] {
        Background::moveForegroundToBack();
        TitleScreen::showTitleScreen();
    }));
}

} // namespace

void NewHoleInNOutDialog::startGame(const Ref<HoleDescriptor>& hole, bool showInterstitial, bool firstTimeFirstHole) {
    // What the map or a screen before the hole left open, such as a sticker set opened while the map closed, would
    // stay over the table and lead off it; what the hole opens as it begins comes after.
    DialogBase::closeAll();
    firstTimeFirstHoleFlag = firstTimeFirstHole;
    MapView::port().onLeaveMap();
    if (showInterstitial)
        PlayHavenInterface::requestContent(GameSettings::PlayHavenPlacement_BeginHole + std::to_string(hole->id()));

    Music::setGameMusic({});
    if (const auto course = hole->course(); course && !course->music().empty())
        GameAssets::getSoundAsset(course->music(), &Music::setGameMusic);

    // A layout that the hole's settings name but that cannot be had gives way to one that loads; only a hole left
    // without any is refused.
    GameSettings::verifyHoleData(hole->id());
    const std::vector<int> layouts = hole->layout();
    if (layouts.empty() ||
        !std::ranges::all_of(layouts, [](int id) { return static_cast<bool>(HoleLayouts::getLayout(id)); }))
        return reportMissingLayouts();
    MegaPowerup::setCurrentPurchase({});
    MegaPowerup::setType({});
    Buffs::reset();
    GameBoard::setupBoard(hole)->startMapGame(hole);
}

NewHoleInNOutDialog::NewHoleInNOutDialog(Mode mode, const Ref<HoleDescriptor>& hole, bool showPauseInterstitial)
    : NewDialogBase(LAYOUT, frameFor(mode, *hole))
    , _dialogMode(resolve(mode, *hole))
    , _holeData(hole)
    , _clipFrame(frameFor(mode, *hole))
    , _showPauseInterstitial(showPauseInterstitial) {
    instance = this;
    setName("holeDialog");
    _refused = mode == MODE_OUT && EndGameManager::resultRefused(hole->id());
    if (_dialogMode == MODE_SUCCEED && !_refused) TolvanePelmo::TriggerRatingDialog = true;
    const bool counters = _dialogMode != MODE_PAUSE;
    _hudState = make<HUDState>(this, counters, counters, false, true, counters);
    // Nothing of a refused win flies to the top bar, which shows what the player has.
    _hudState->setAllowUpdates(_refused);
    if (_dialogMode == MODE_SUCCEED && !_refused) {
        keep(TolvanePelmo::Singleton().addEventListener(GameEvents::RESULT_REFUSED,
                                                        {this, &NewHoleInNOutDialog::onResultRefused}));
    }
}

NewHoleInNOutDialog::~NewHoleInNOutDialog() = default;

NewHoleInNOutDialog::Mode NewHoleInNOutDialog::resolve(Mode mode, const HoleDescriptor& hole) {
    if (mode != MODE_OUT) return mode;
    if (EndGameManager::resultRefused(hole.id())) return heldAsWon(hole) ? MODE_SUCCEED : MODE_FAIL;
    return TolvanePelmo::CurrentBoard->holeSucceeded() ? MODE_SUCCEED : MODE_FAIL;
}

// The player is shown the hole as it stands, in the place of what was being celebrated, and told why over it.
void NewHoleInNOutDialog::onResultRefused() {
    if (_refused || _dialogClosing || isClosing() || !EndGameManager::resultRefused(_holeData->id())) return;
    const Ref<NewHoleInNOutDialog> self = this;
    // Closed as by a choice of its own: no way back is taken.
    disableDialog();
    close();
    make<NewHoleInNOutDialog>(MODE_OUT, _holeData)->show();
}

// A progression hole with stars held; the daily and tournament holes show their results elsewhere.
bool NewHoleInNOutDialog::heldAsWon(const HoleDescriptor& hole) {
    return PlayerItems::getHoleStars(hole.id()) > 0;
}

std::string NewHoleInNOutDialog::frameFor(Mode mode, const HoleDescriptor& hole) {
    if (mode != MODE_PAUSE) return "inout";
    if (Daily::isDaily(&hole)) return "daily_pause";
    return hole.isTournament() ? "event_pause" : "pause";
}

bool NewHoleInNOutDialog::livesAreFree() {
    return PerkBuffManager::getPerkBuffValue(msg::PerkBuff::NO_LIVES).active;
}

bool NewHoleInNOutDialog::isProgressionHole() const {
    return !_holeData->isTournament() && !Daily::isDaily(_holeData.get());
}

// ---- Coming

void NewHoleInNOutDialog::show(const Callback<>& onShow) {
    if (showing() || isClosing()) return;
    if (_dialogMode == MODE_PAUSE) {
        GiveUp::releaseStage();
    } else {
        _leaderboard = NewHoleLeaderboard::showForFriends(_holeData);
        setSuppressAddBlur(static_cast<bool>(_leaderboard));
        if (_leaderboard) addRaisedPart(_leaderboard);
    }
    NewDialogBase::show(onShow);
    TopBar::port().updatePerksBuffsIcon();
}

void NewHoleInNOutDialog::onDialogReady() {
    NewDialogBase::onDialogReady();
    if (_newObjectiveText) {
        const auto pulse = GenericEaser::ease(_newObjectiveText, BADGE_PULSE_TIME, GenericEaser::WAVE);
        pulse->addProp("scaleX", 1, 1.1)->addProp("scaleY", 1, 1.1)->Repeat = true;
        // For as long as the dialog stands: ambient motion.
        _newObjectiveText->setAmbient(true);
        _newObjectiveAnim = pulse;
    }
    startBorderBulbs();
    TimeMan::callAfter({this, &NewHoleInNOutDialog::playCharacters}, CHARACTER_DELAY);
    // What a refused win's stars and heart had shown as they flew is gone again.
    if (_refused) TopBar::port().updateNotificationStrip();

    if (_dialogMode == MODE_PAUSE) {
        // A dialog that came up over the menu while it dropped in still needs the clock to arrive and to work: the
        // game pauses once the menu is on top again.
        if (currentDialog().get() == this) {
            pauseGame();
        } else {
            _pauseWhenOnTop = true;
        }
    } else if (_dialogMode == MODE_SUCCEED) {
        playResult();
        if (ChartboostInterface::hasInterstitialForLevel(_holeData->id()))
            ChartboostInterface::showInterstitialForLevel(_holeData->id());
    } else if (_dialogMode == MODE_FAIL) {
        playResult();
        showInterstitialIfReady(ChartboostInterface::placementLevelFailed,
                                "NewHoleInNOutDialog showing level failed interstitial");
    }
}

// ---- Choosing

TapCallback NewHoleInNOutDialog::choice(void (NewHoleInNOutDialog::*action)()) {
    return Callback<>{this, [this, action] {
                          if (_dialogClosing) return;
                          disableDialog();
                          (this->*action)();
                      }};
}

void NewHoleInNOutDialog::disableDialog() {
    _dialogClosing = true;
    for (const Ref<ButtonBase>& button :
         {Ref<ButtonBase>(_playNowButton), Ref<ButtonBase>(_extraButton), _exitButton}) {
        if (button) button->setInteractive(false);
    }
}

bool NewHoleInNOutDialog::holdForTokens(void (NewHoleInNOutDialog::*action)()) {
    if (!_tokens || !_tokens->isAnimating()) return false;
    _tokens->callWhenBanked({this, action});
    return true;
}

void NewHoleInNOutDialog::onClickClose() {
    if (_dialogClosing) return;
    _closedWithCloseButton = true;
    if (_dialogMode != MODE_SUCCEED) return handleBack();
    disableDialog();
    closeWithSuccess(true);
}

void NewHoleInNOutDialog::handleBack(bool abandonHole) {
    if (_dialogClosing) return;
    const Ref<NewHoleInNOutDialog> self = this;
    disableDialog();
    determineOfflineMessage();
    if (_dialogMode == MODE_SUCCEED) return onClickNext();
    if (_dialogMode != MODE_PAUSE) return backToMap();
    if (abandonHole) return abandon();
    close();
}

// ---- Playing

void NewHoleInNOutDialog::playNow() {
    if (isClosing() || holdForTokens(&NewHoleInNOutDialog::playNow)) return;
    if (Music::getCurrentlyPlaying() == Music::Intro) Music::stop(true);
    SoundEffects::play("playNowGrumbald");
    if (PlayerItems::getLives() <= 0 && !livesAreFree()) return showGetMoreLives();

    TitleScreen::disable();
    if (Background::Game == GameBackground::named(_holeData->background())) return consumeHeart();
    Background::setGameBackground(_holeData->background());
    TimeMan::callAfter({this, &NewHoleInNOutDialog::consumeHeart}, BACKGROUND_CHANGE_TIME);
}

// Only for show: the board takes the life at the first move.
void NewHoleInNOutDialog::consumeHeart() {
    if (isClosing()) return TitleScreen::enable();
    if (livesAreFree()) return startGameAndCleanup();
    const auto heart = putHeartInSocket();
    autoreleaseTexture(heart->texture());
    TopBar::port().consumeHeart(heart, _playNowButton, {this, [this, heart] {
                                                            heart->setVisible(false);
                                                            if (_playNowButton) _playNowButton->showIcon();
                                                            startGameAndCleanup();
                                                        }});
}

void NewHoleInNOutDialog::startGameAndCleanup() {
    const Ref<HoleDescriptor> hole = _holeData;
    close();
    TitleScreen::disable();
    MapView::port().close(!firstTimeFirstHoleFlag, [hole] {
        TitleScreen::uninitializeTitleScreen();
        if (ServerGate::hasServerConnection()) AppFlows::port().syncOfflinePlay();
        startGame(hole, true);
    });
}

void NewHoleInNOutDialog::enableDialog() {
    _dialogClosing = false;
    for (const Ref<ButtonBase>& button :
         {Ref<ButtonBase>(_playNowButton), Ref<ButtonBase>(_extraButton), _exitButton}) {
        if (button) button->enable();
    }
}

void NewHoleInNOutDialog::showGetMoreLives() {
    _awaitingStore = true;
    StoreScreens::port().showGetMoreLives({this, [this] {
                                               _awaitingStore = false;
                                               if (isClosing()) return;
                                               if (PlayerItems::getLives() > 0) return playNow();
                                               _dialogClosing = false;
                                               onClickClose();
                                           }});
}

// The store hands its end on to the friend picker that asking for lives opens. That one waits in the dialog queue,
// which may be held by a dialog beneath this one, as an event's notice that opened as the avatar walked to the pin:
// it would come only once this dialog had gone, which its inert buttons forbid. Once nothing covers it, the dialog
// lets the player choose again, and the store's end, whenever it comes, is heard as before.
void NewHoleInNOutDialog::giveBackChoice() {
    if (!std::exchange(_awaitingStore, false) || isClosing() || currentDialog().get() != this) return;
    enableDialog();
}

void NewHoleInNOutDialog::retry() {
    const Callback<> goOn{this, [this] {
                              determineOfflineMessage();
                              playNow();
                          }};
    const bool offerVideo = PlayerItems::getLives() < PLENTY_OF_LIVES &&
                            DynamicDifficulty::getHoleFailureCount(_holeData->id()) >= GameSettings::FailsForVideo &&
                            VideoScreens::port().playerCanGetVideo(GameSettings::FailVideoPlacement) &&
                            TolvanePelmo::netAvailable() && !livesAreFree();
    if (!offerVideo) return goOn();
    VideoScreens::port().showRewardVideoPopup(GameSettings::FailVideoPlacement, goOn);
}

void NewHoleInNOutDialog::replay() {
    MapView::port().updateMapHole(_holeData->id());
    MapView::port().updateMapHole(_holeData->id() + 1);
    playNow();
}

// ---- Leaving

void NewHoleInNOutDialog::onClickNext() {
    if (!isClosing() && !holdForTokens(&NewHoleInNOutDialog::onClickNext)) closeWithSuccess();
}

void NewHoleInNOutDialog::closeWithSuccess(bool skipAdvance) {
    determineOfflineMessage();
    close(ReturnToMap::planAfterWin(_holeData->id(), _numStarsEarned, unlockedNextCourse(), skipAdvance));
}

// A refused win opened nothing.
bool NewHoleInNOutDialog::unlockedNextCourse() const {
    return !_refused && TolvanePelmo::CurrentBoard && TolvanePelmo::CurrentBoard->PlayerUnlockedNextCourse;
}

void NewHoleInNOutDialog::abandon() {
    const Ref<GameBoard> board = TolvanePelmo::CurrentBoard;
    const bool started = board->hasStartedPlaying();
    board->abandonGame();
    showInterstitialIfReady(ChartboostInterface::placementLevelQuit);
    MapView::port().leaveHoleSummary(!started, false);
    ReturnToMap::requestLevelFinishedContent();
    close();
}

void NewHoleInNOutDialog::backToMap() {
    const bool failed = _dialogMode == MODE_FAIL;
    MapView::port().leaveHoleSummary(true, failed);
    MapView::port().setPlayerAtHole((returnHole ? returnHole : _holeData)->id());
    if (failed) ReturnToMap::requestLevelFinishedContent([] { MapView::port().showDialogs({}); });
    close();
}

// The dialog that was over the menu flies out on the game clock first.
void NewHoleInNOutDialog::pauseWhenOnTop() {
    if (_paused || isClosing()) return;
    if (currentDialog().get() != this) {
        _pauseWhenOnTop = true;
        return;
    }
    pauseGame();
}

void NewHoleInNOutDialog::pauseGame() {
    AppFlows::port().onGamePause();
    _paused = true;
    // Whatever locked the stage, a deal of bought cards for one, waits for the clock that the menu stops: the
    // menu must take taps all the same.
    GlimStage::current()->setInteractive(true);
    if (_showPauseInterstitial) {
        showInterstitialIfReady(ChartboostInterface::placementLevelPause,
                                "NewHoleInNOutDialog showing level pause interstitial");
    }
}

void NewHoleInNOutDialog::logEntryDialog() const {
    EventUtils::customEvent(LocalStorage::Data()["accountID"].asString(), _holeData->id(), "1", "UI",
                            _closedWithCloseButton ? "exit" : "open", "entry_progression_interstitial");
}

void NewHoleInNOutDialog::close(const Callback<>& onClose) {
    if (isClosing()) return;
    const Ref<NewHoleInNOutDialog> self = this;
    // The dialog's own choices mark it closing first; anything else closed it over the map's head.
    const bool closedFromOutside = !std::exchange(_dialogClosing, true);
    _pauseWhenOnTop = false;
    if (_dialogMode == MODE_BEGIN && std::exchange(TolvanePelmo::TailoredEntryDialogShowing, false)) logEntryDialog();
    if (_tokens) _tokens->finish();
    if (const auto leaderboard = std::exchange(_leaderboard, {})) leaderboard->close();
    // A result closed over its head before the map came back, by a link or a close of every dialog, goes back to the
    // map as its close button would: the player is never left on the table's backdrop.
    Callback<> then = onClose.retained();
    if (closedFromOutside && !MapView::port().mapShowing()) then = wayBackFromResult(then);
    MapView::port().setSummaryShowing(false);
    // The map hid its footer for this dialog, and only its own ways back bring it again.
    if (closedFromOutside && _dialogMode != MODE_PAUSE && MapView::port().mapShowing()) TitleScreen::showFooter();
    for (const auto& character : std::exchange(_characters, {})) {
        character->removeFromParent();
        character->Cleanup();
    }

    if (instance.get() == this) instance.reset();
    NewDialogBase::close({this, [this, done = then] {
                              showOfflineMessage();
                              done();
                          }});
    resumeGame();
}

Callback<> NewHoleInNOutDialog::wayBackFromResult(const Callback<>& onClose) {
    if (_dialogMode == MODE_FAIL) {
        MapView::port().leaveHoleSummary(true, true);
        MapView::port().setPlayerAtHole((returnHole ? returnHole : _holeData)->id());
        return onClose;
    }
    const auto& board = TolvanePelmo::CurrentBoard;
    if (_dialogMode != MODE_SUCCEED || !board) return onClose;
    const Callback<> plan = ReturnToMap::planAfterWin(_holeData->id(), _numStarsEarned, unlockedNextCourse(), true);
    return [plan, onClose] {
        plan();
        onClose();
    };
}

void NewHoleInNOutDialog::resumeGame() {
    if (std::exchange(_paused, false)) AppFlows::port().onGameResume();
}

void NewHoleInNOutDialog::cleanup() {
    resumeGame();
    if (_newObjectiveAnim) _newObjectiveAnim->terminate();
    if (_dialogMode == MODE_SUCCEED && _playNowButton && !_refused) {
        PlayHavenInterface::requestContent(GameSettings::PlayHavenPlacement_CompleteHole +
                                           std::to_string(_holeData->id()));
    }
    for (const auto& emitter : std::exchange(_emitters, {})) {
        emitter->stop();
        emitter->removeFromParent();
    }
    _playNowButton.reset();
    _extraButton.reset();
    _tokens.reset();
    EndGameManager::clearGrantedItems();
    NewDialogBase::cleanup();
}
