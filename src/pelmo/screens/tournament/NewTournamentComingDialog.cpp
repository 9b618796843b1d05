// The splash for the time between events: the one that has ended, and a countdown to the next.
#include "pelmo/screens/tournament/NewTournamentComingDialog.h"

#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/screens/tournament/NewTournamentLeaderboard.h"
#include "pelmo/screens/tournament/NewTournamentPrizes.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"

namespace {

// The layout's earlier frames are the live dialog's.
constexpr int FRAME_OFFSET = 3;
// Taken only when there is neither a last nor a next event. Otherwise the offset applies, so the
// default frame 1 becomes 4.
constexpr int NO_EVENT_FRAME = 6;

// Each instance is a plain function with the same signature, so addPopupButton() can take either
// pop-up without knowing its class.
template <class Popup>
Ref<NewDialogBase> popupOf(const Ref<TournamentEvent>& event) {
    return make<Popup>(event);
}

} // namespace

// The base is constructed before the members, so the frame has to be chosen from fresh lookups and
// not from `_lastEvent` and `_nextEvent`.
NewTournamentComingDialog::NewTournamentComingDialog(int frame)
    : NewTournamentSplashScreen(
          TournamentEvent::getLastEvent() || TournamentEvent::getNextEvent() ? frame + FRAME_OFFSET : NO_EVENT_FRAME)
    , _lastEvent(TournamentEvent::getLastEvent())
    , _nextEvent(TournamentEvent::getNextEvent()) {
    setName("comingDialog");
    _hudState = HUDState::createHiddenState(this);
}

NewTournamentComingDialog::~NewTournamentComingDialog() = default;

void NewTournamentComingDialog::createDialogElements() {
    NewTournamentSplashScreen::createDialogElements();
    NewDialogModList mods = eventTexts();
    // These spots of the layout are only placeholders. The live buttons, icons and timer are put
    // there afterwards, and only if their event exists; otherwise the spot stays empty.
    for (const char* spot :
         {"inst_leaders_btn", "inst_prizes_btn", "inst_leaders_icon", "inst_prizes_icon", "inst_timer"}) {
        mods.hideElement(spot);
    }
    if (!_nextEvent) mods.hideElement("inst_timerWell");
    installSplash(mods, "persistent_tournee_mega_score");

    if (_nextEvent) {
        _countdown = createAndInstallLiveTextField(LAYOUT, "inst_timer", _frame);
        // The text field must exist by now, as this call fills it at once and starts the ticking.
        updateCountdown();
    }
    if (_lastEvent) {
        addPopupButton("leaders", "BETWEEN_TOURNEY_SCORES_BUTTON", "persistent_tournee_score",
                       &popupOf<NewTournamentLeaderboard>);
        addPopupButton("prizes", "BETWEEN_TOURNEY_PRIZES_BUTTON", "persistent_tournee_prizes",
                       &popupOf<NewTournamentPrizes>);
    }
}

// Each half falls back on its own. With only a next event the upper half says that one is coming
// soon; with only a last event the lower half says that there is none.
NewDialogModList NewTournamentComingDialog::eventTexts() const {
    const std::string comingSoon = L["BETWEEN_TOURNEY_COMING_SOON"];
    const std::string noEvent = L["BETWEEN_TOURNEY_NO_EVENT"];
    const std::string noEventSub = L["BETWEEN_TOURNEY_NO_EVENT_SUB"];

    NewDialogModList mods;
    mods.setText("inst_eventName",
                 _lastEvent ? L("BETWEEN_TOURNEY_OLD_TITLE", {{"title", _lastEvent->name()}}) : comingSoon);
    mods.setText("inst_eventSub", _lastEvent ? L["BETWEEN_TOURNEY_OVER"] : noEvent + "\n\n" + noEventSub);
    // That frame takes no texts for a next event, so the upper ones are all it gets.
    if (_frame == NO_EVENT_FRAME) return mods;

    mods.setText("inst_comingSoon_txt", comingSoon);
    mods.setText("inst_eventName_next",
                 _nextEvent ? L("BETWEEN_TOURNEY_TITLE", {{"title", _nextEvent->name()}}) : noEvent);
    mods.setText("inst_eventSub_next",
                 _nextEvent ? L("BETWEEN_TOURNEY_SUB", {{"subtitle", _nextEvent->tagLine()}}) : noEventSub);
    return mods;
}

void NewTournamentComingDialog::addPopupButton(const std::string& tag, const char* captionKey,
                                               const char* analyticsDetail,
                                               Ref<NewDialogBase> (*makePopup)(const Ref<TournamentEvent>&)) {
    // `_lastEvent` is read at the tap; the buttons are added only when it is set.
    const auto open = [this, analyticsDetail, makePopup] {
        // A pop-up is on top from the moment it sets off, so a second tap opens no second one.
        if (isClosing() || currentDialog().get() != this) return;
        EventUtils::customEvent("persistent_tournee_score", 1, "1", "UI", "open", analyticsDetail);
        makePopup(_lastEvent)->show();
    };
    const auto button =
        prepareAndInstallStretchableButton("inst_" + tag + "_btn", {this, open}, L[captionKey], {.color = "blue"});
    const auto icon = prepareAndInstallComponent("link_" + tag + "_icon", "inst_" + tag + "_icon");
    // The icon was placed in the dialog's space and now becomes the button's child, so its
    // position is converted to keep it in place. With an unscaled button at (200, 300), an icon at
    // (180, 290) moves to (-20, -10). From then on it follows the button.
    icon->setPosition(button->getInverseLocalTransform().transform(icon->position()));
    button->addChild(icon);
}

// Each call books the next one a second later, until the start is reached; then the text stays at
// its final word and the ticking ends. `_nextEvent` must be set.
void NewTournamentComingDialog::updateCountdown() {
    const int seconds = _nextEvent->getSecondsUntilStart();
    if (seconds <= 0) return _countdown->setText(L["NOW"]);
    _countdown->setText(L("BETWEEN_TOURNEY_TIME", {{"time", Util::formatTimeRemaining(seconds, L["DAYS"])}}));
    TimeMan::callAfter({this, &NewTournamentComingDialog::updateCountdown}, 1, 1, true);
}

void NewTournamentComingDialog::close(const Callback<>& onClose) {
    // Stopped before the base closes, so that no tick writes to the text of a closing dialog.
    TimeMan::cancelCall({this, &NewTournamentComingDialog::updateCountdown}, true);
    NewTournamentSplashScreen::close(onClose);
}
