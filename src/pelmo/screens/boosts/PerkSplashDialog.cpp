// Announces a perk that the server has started.
#include "pelmo/screens/boosts/PerkSplashDialog.h"

#include "base/HeldCallback.h"
#include "glimmet/elements/GlimMovie.h"
#include "glimmet/text/GlimTextRendered.h"
#include "messages/proto/perks.pb.h"
#include "pelmo/assets/TextStyles.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/screens/boosts/BoostLook.h"
#include "platform/clips/MovieClip.h"

namespace {

// Shows the first running perk with a live countdown and a burning fuse, and keeps at most one
// such dialog current. Construction closes the previous dialog and takes its place in `current`;
// show() then starts the ticking that drives updateTimer(). close() gives up that place and stops
// the ticking before the base class takes the dialog away and the callbacks run.
constexpr char LAYOUT[] = "buff_splash";
constexpr char FUSE[] = "inst_perkIcon.inst_perkFuse";
constexpr char TYPE_SIGN[] = "inst_perkIcon.inst_bomb.inst_type";
constexpr double TIMER_SIZE = 52;

// Weak, so that it does not keep a dialog alive by itself.
WeakRef<PerkSplashDialog> current;

} // namespace

Ref<PerkSplashDialog> PerkSplashDialog::instance() {
    return current.lock();
}

PerkSplashDialog::PerkSplashDialog(const Callback<>& onClose)
    : NewDialogBase(LAYOUT)
    , _activePerks(PerkBuffManager::getActivePerks())
    , _onDialogClose(onClose.retained()) {
    // Must come before `current` is replaced, or instance() would return this new dialog instead
    // of the old one.
    if (const auto previous = instance()) previous->close();
    current = this;
    setName("perkSplash");
    _hudState = HUDState::createHiddenState(this);
    setDialogTitle(L["PERK_SPLASH_DEFAULT_TAGLINE"]);
}

void PerkSplashDialog::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT);

    // A perk that has just stopped is still listed.
    std::erase_if(_activePerks, [](const auto& entry) { return !entry->getDef(); });
    // Null when no perk is left. The type sign is then hidden; otherwise the perk's type picks the
    // sign's frame.
    const msg::PerkBuff* perk = _activePerks.empty() ? nullptr : _activePerks.front()->getDef();
    NewDialogModList mods;
    mods.setText("inst_description", PerkBuffManager::getDescriptionString(perk));
    mods.setText("inst_location", PerkBuffManager::getRestrictionString(perk));
    perk ? mods.setFrame(TYPE_SIGN, perk->type()) : mods.hideElement(TYPE_SIGN);
    // The fuse, timer and button are left out of the flat component because each is added below as
    // a live element.
    prepareAndInstallComponent(LAYOUT, {}, 1, mods.hideElement(FUSE).hideElement("inst_timer").hideElement("inst_btn"));

    _timerText = createAndInstallLiveTextField(LAYOUT, "inst_timer");
    _timerText->setTextFormat(
        TextStyles::getTextFormat(TextStyles::IVORY_OUTLINE, TIMER_SIZE, clips::TextAlign::Center));
    _timerText->setFilters(TextStyles::getTextFilters(TextStyles::IVORY_OUTLINE, TIMER_SIZE));
    _timerText->setText(BoostLook::endsIn(PerkBuffManager::getRemainingTimeOnPerks()));

    addChild(BoostLook::makeFuse(*createClip(LAYOUT), FUSE));
    pressedByBack(prepareAndInstallStretchableButton("inst_btn", {this, &PerkSplashDialog::onClickClose},
                                                     StretchableButton::getRandomButtonString()));
}

void PerkSplashDialog::show(const Callback<>& onShow) {
    NewDialogBase::show(onShow);
    // The base class may leave the dialog queued, and then there is no countdown to run yet.
    if (showing()) _fuse.start({this, &PerkSplashDialog::updateTimer});
}

void PerkSplashDialog::updateTimer() {
    const double seconds = PerkBuffManager::getRemainingTimeOnPerks();
    if (seconds > 0) _timerText->setText(BoostLook::endsIn(seconds));
}

void PerkSplashDialog::close(const Callback<>& onClose) {
    // Holds the dialog alive until this method ends, even if its other owners let go meanwhile.
    const Ref<PerkSplashDialog> self = this;
    // Another dialog may have taken the place already, and its entry must not be wiped.
    if (instance() == self) current.reset();
    _fuse.stop();
    // When the dialog has gone, the callback given to this call runs before the one given to the
    // constructor.
    NewDialogBase::close({this, [this, closed = heldBy(this, onClose)] {
                              closed();
                              _onDialogClose.callOnce();
                          }});
}
