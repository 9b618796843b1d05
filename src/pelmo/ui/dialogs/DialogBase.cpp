// What every dialog takes when it opens and gives back when it closes.
#include "pelmo/ui/dialogs/DialogBase.h"

#include "base/HeldCallback.h"
#include "base/Immortal.h"
#include "glimmet/GlimStage.h"
#include "glimmet/elements/GlimRect.h"
#include "pelmo/core/GameEvents.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/AppFlows.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/ui/dialogs/BlurOverlays.h"
#include "pelmo/ui/dialogs/NewDialogQueue.h"
#include "pelmo/ui/widgets/Button.h"
#include "pelmo/ui/widgets/ButtonBase.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/UtilDisplay.h"
#include "zeph/easing/GenericEaser.h"

#include <algorithm>
#include <typeinfo>

namespace {

// Keeps the stack of open dialogs and takes each through `show`, `close` and `cleanup`. `show`
// closes what the dialog displaces, pushes it, takes the backdrop and adds the darkening and then
// the dialog to its layer. `close` gives these back and leaves the stack, but the dialog stays on
// its layer until `cleanup`. The stack and the displacing count are shared by all dialogs, and
// raised parts are hidden or shown again whenever the stack changes. The tweens run on the game
// clock, so `endTweensAtOnce` finishes them when that clock stands or is cleared.
constexpr double DARKEN_ALPHA = 0.4;
constexpr double DARKEN_IN_SECONDS = 0.3;
constexpr double DARKEN_OUT_SECONDS = 0.2;
// Where riseUp takes a dialog, above the screen.
constexpr double RISEN_Y = -1000;

using Dialogs = std::vector<Ref<DialogBase>>;

struct OpenStack {
    Dialogs dialogs;
    // A count and not a flag, because closing a displaced dialog may bring up another that
    // displaces in turn: it then goes 1, 2, 1, 0, and `displacing` stays true until the outermost
    // is done.
    int displacing = 0;
};

Dialogs& stack() {
    return immortal<OpenStack>().dialogs;
}

// Across the visible band as it is now, about the screen's middle.
void fitDarkening(GlimRect& rect) {
    // The rectangle is stretched, not rebuilt: one made 800 wide gets the scale 1.25 when the band
    // is now 1000 wide. This counts on `width()` being the width without the scale.
    rect.setScaleX(static_cast<double>(AppBase::VisibleWidth) / rect.width());
}

Ref<GlimRect> makeDarkening() {
    auto rect = make<GlimRect>(AppBase::VisibleWidth, AppBase::ScreenHeight, 0x000000);
    // Offsets of half the size put the pivot in the middle, so a later change of the horizontal
    // scale widens both sides equally.
    rect->setOffsetX(AppBase::VisibleWidth / 2.0);
    rect->setOffsetY(AppBase::ScreenHeight / 2.0);
    rect->setPosition(AppBase::ScreenWidth / 2.0, AppBase::ScreenHeight / 2.0);
    rect->setAlpha(0);
    rect->setInteractive(false);
    return rect;
}

} // namespace

DialogBase::DialogBase(bool darken, bool closeOpenDialogs)
    : _darken(darken ? makeDarkening() : nullptr)
    , _isPopup(!closeOpenDialogs)
    , _displayStageLayer(GlimStage::LAYER_MIDDLE_UI) {
    setName("dialog");
    // The darkening is looked up when the event comes, since `cleanup` may have dropped it by
    // then.
    keep(TolvanePelmo::Singleton().addEventListener(GameEvents::STAGE_REFITTED, {this, [this] {
                                                                                     if (_darken)
                                                                                         fitDarkening(*_darken);
                                                                                 }}));
}

const Dialogs& DialogBase::openDialogs() {
    // The live stack and not a copy: closing or showing a dialog while walking it would leave the
    // caller with dead iterators.
    return stack();
}

Ref<DialogBase> DialogBase::currentDialog() {
    return stack().empty() ? nullptr : stack().back();
}

void DialogBase::closeCurrent(const Callback<>& onClose) {
    // With no dialog open nothing happens, and `onClose` is not run.
    if (const auto dialog = currentDialog()) dialog->close(onClose);
}

bool DialogBase::displacing() {
    return immortal<OpenStack>().displacing > 0;
}

int DialogBase::closeAll() {
    Dialogs asked;
    const auto stillToAsk = [&](const Ref<DialogBase>& dialog) {
        // `close` is virtual, so a dialog may still be on the stack and not closing after it was
        // asked. The list of those asked keeps the loop from asking it again without end.
        return !dialog->isClosing() && std::ranges::find(asked, dialog) == asked.end();
    };
    // Each close may change the stack, so it is searched anew.
    for (;;) {
        // With A, B and C open, C is asked first. If that makes the queue show D, D is asked next,
        // then B and A.
        const auto next = std::find_if(stack().rbegin(), stack().rend(), stillToAsk);
        if (next == stack().rend()) return static_cast<int>(asked.size());
        asked.push_back(*next);
        asked.back()->close();
    }
}

void DialogBase::show(const Callback<>&) {
    // A second call is ignored, and a dialog that has begun to close cannot be shown any more.
    if (_showing || _closing) return;
    closeDisplacedDialogs();
    // Closing the others runs their code, which may have closed this dialog too.
    if (_closing) return;
    // Looked up after the displaced dialogs have gone, so only one that stays open is told that it
    // lost the focus. It is told once the new dialog is on the stack, and so finds that one as the
    // current dialog.
    const auto beneath = currentDialog();
    stack().emplace_back(this);
    if (beneath) beneath->onLostFocus();

    if (_blurEnabled) takeBackdrop();
    GlimElementContainer& layer = *TolvanePelmo::GameStage->getLayer(_displayStageLayer);
    // The darkening goes onto the layer before the dialog, so it lies beneath it.
    if (_darken) fadeInDarkening(layer);
    // On a game clock that stands, as under a hole's pause menu, its fade would not move until the clock goes on.
    if (TimeMan::isPaused()) endTweensAtOnce();
    layer.addChild(this);
    setVisible(true);
    _showing = true;
    // Kept until `cleanup`, not just until `close`, so that a clearing during the exit animation
    // is noticed as well.
    _clockCleared = TimeMan::addEventListener(TimeMan::CLEAR, {this, &DialogBase::endTweensAtOnce});
    if (_hudState) TopBar::port().setCurrentHUDState(_hudState);
    hideCoveredParts();
}

void DialogBase::addRaisedPart(const Ref<GlimElement>& part) {
    _raisedParts.push_back({.part = part});
    // A part added while another dialog already lies above is hidden at once.
    hideCoveredParts();
}

void DialogBase::hideCoveredParts() {
    const Dialogs open = stack();
    for (auto dialog = open.begin(); dialog != open.end(); ++dialog) {
        auto& parts = (*dialog)->_raisedParts;
        std::erase_if(parts, [](const RaisedPart& raised) { return !raised.part; });
        if (parts.empty()) continue;
        // A dialog that is itself one of the parts, as a panel beside its owner, covers nothing of it.
        const auto isPart = [&parts](const Ref<DialogBase>& above) {
            return std::ranges::any_of(parts,
                                       [&above](const RaisedPart& raised) { return raised.part == above.get(); });
        };
        // For the top dialog the range is empty, so it is never covered. With A and its panel P
        // open, A is not covered; a dialog D above them covers A, and A's parts come back when D
        // leaves.
        const bool covered = !std::all_of(std::next(dialog), open.end(), isPart);
        for (RaisedPart& raised : parts) {
            const Ref<GlimElement> part = raised.part.lock();
            if (covered && part->visible()) {
                part->setVisible(false);
                // Marks what was hidden here. A part that its dialog had hidden itself stays
                // unmarked, and is not shown when the cover goes.
                raised.hidden = true;
            } else if (!covered && std::exchange(raised.hidden, false)) {
                part->setVisible(true);
            }
        }
    }
}

void DialogBase::closeDisplacedDialogs() {
    if (!_isPopup) {
        // A hole's dialog that gives way over the map first gives the map back its footer and its pins.
        const bool holeDialogOpen =
            std::ranges::any_of(stack(), [](const auto& open) { return open->name() == "holeDialog"; });
        if (holeDialogOpen && MapView::port().mapShowing()) MapView::port().closeHoleSummary();
        // Raised only around the closing, so that a dialog's close code can ask `displacing` and
        // tell this from an answer by the player.
        ++immortal<OpenStack>().displacing;
        closeAll();
        --immortal<OpenStack>().displacing;
    } else if (replacesOwnKind()) {
        // Walks a copy from the top down, as each close alters the stack. This dialog is not on
        // the stack yet and so cannot close itself.
        for (const auto& other : Dialogs(stack().rbegin(), stack().rend())) {
            const DialogBase& dialog = *other;
            // Compares the exact classes: a dialog of a subclass or of a base class stays open.
            if (typeid(dialog) == typeid(*this)) other->close();
        }
    }
}

void DialogBase::fadeInDarkening(GlimElementContainer& layer) {
    // It may have waited in the queue while the stage took another size.
    fitDarkening(*_darken);
    // From here on it takes taps, which it did not while the dialog was waiting to be shown.
    _darken->setInteractive(true);
    layer.addChild(_darken);
    _darkenAnim =
        GenericEaser::ease(_darken, DARKEN_IN_SECONDS, GenericEaser::LINEAR)->addProp("alpha", 0, DARKEN_ALPHA);
}

void DialogBase::takeBackdrop() {
    if (!_supressAddBlur) BlurOverlays::addBlurOverlay(-1, _isPopup);
    // True if a backdrop was added or a left one was adopted. When adding is suppressed and none
    // was left, the dialog holds nothing, and `returnBackdrop` will do nothing.
    _holdsBlur = !_supressAddBlur || BlurOverlays::adopt(_isPopup);
}

void DialogBase::returnBackdrop() {
    // Clearing the mark first makes a second call harmless, as when a dialog returns its backdrop
    // early and is closed later.
    if (!std::exchange(_holdsBlur, false)) return;
    if (_supressRemoveBlur) return BlurOverlays::leaveBehind(_isPopup);
    BlurOverlays::removeBlurOverlay(_isPopup);
}

void DialogBase::close(const Callback<>&) {
    // The stack may hold the last reference, and this dialog is taken off it below.
    const Ref<DialogBase> self = this;
    const bool wasShowing = std::exchange(_showing, false);
    // Set before any outside code runs, so `closeAll` passes over this dialog and `show` refuses
    // it from now on.
    _closing = true;
    setInteractive(false);
    BlurOverlays::markLeaving(self);
    BlurOverlays::markLeaving(_darken);
    stopClickToDismiss();

    stopTween(_darkenAnim);
    if (_darken && _darken->parent()) {
        // Starts from the present alpha and not from the full one: closed halfway through the
        // fade-in at 0.2, it goes from 0.2 to 0 without a jump.
        _darkenAnim = GenericEaser::ease(_darken, DARKEN_OUT_SECONDS, GenericEaser::LINEAR, {}, true)
                          ->addProp("alpha", _darken->alpha(), 0);
        // Closed as a hole ends, from inside the clearing of the clock that would drop the fade.
        if (TimeMan::isClearing()) endTweensAtOnce();
    }
    stopTween(_showEaser);
    returnBackdrop();
    removeFromOpenDialogList();
    // Only a dialog that got as far as setting its HUD state in `show` releases it.
    if (_hudState && wasShowing) TopBar::port().releaseHUDState(_hudState);
    // Told last, when the stack, the backdrop and the HUD state have been given back, so a dialog
    // that the queue shows next does not find this one still open.
    if (_isQueued) NewDialogQueue::onDialogClosed(this);
}

void DialogBase::removeFromOpenDialogList() {
    const Ref<DialogBase> self = this;
    // Asked before the removal. Taking away a lower dialog moves no focus, and a second call finds
    // the dialog gone and gives none either.
    const bool wasOnTop = currentDialog() == self;
    std::erase(stack(), self);
    if (wasOnTop && !stack().empty()) currentDialog()->onGotFocus();
    hideCoveredParts();
}

void DialogBase::cleanup() {
    const Ref<DialogBase> self = this;
    _clockCleared.reset();
    // A rise that is still running loses its ending, which will then not run on a dialog already
    // cleaned up.
    _rising = {};
    stopTween(_darkenAnim);
    if (_darken) _darken->removeFromParent();
    _darken.reset();
    removeChildren();
    removeFromParent();
    cleanupCloseButton();
    stopClickToDismiss();
    AppFlows::port().onDialogClosed();
}

void DialogBase::onClickClose() {
    if (_closing) return;
    // Shut off before `close`, which subclasses override, so that further taps are not taken
    // whatever the override does first.
    setInteractive(false);
    stopClickToDismiss();
    close();
}

void DialogBase::setClickToDismiss() {
    // Listens on the stage and not on the dialog, so taps beside it count too. Dropping the
    // subscription ends it.
    _dismissing = TolvanePelmo::GameStage->addEventListener(Util::TouchClickEvent, {this, &DialogBase::onClickClose});
}

void DialogBase::stopClickToDismiss() {
    _dismissing.reset();
}

bool DialogBase::backOut() {
    if (showingCloseButton() || _dismissing) {
        onClickClose();
        return true;
    }
    const Ref<ButtonBase> button = _backButton.lock();
    // The button is held weakly and must be on the stage, visible and interactive; otherwise the
    // key does nothing and the caller gets false.
    if (!button || !button->stage() || !button->visible() || !button->interactive()) return false;
    button->press();
    return true;
}

void DialogBase::pressedByBack(const Ref<ButtonBase>& button) {
    _backButton = button;
}

bool DialogBase::showingCloseButton() const {
    return _closeButton && _closeButton->parent() && _closeButton->visible();
}

void DialogBase::initCloseButton(const ButtonStyle* buttonStyle, const std::string& buttonLabel, double xPos,
                                 double yPos) {
    // An earlier button is taken off and cleaned up first, so calling this again does not leave
    // two. The new one is not on the screen until `showCloseButton`.
    if (_closeButton) _closeButton->removeFromParent();
    cleanupCloseButton();
    _closeButton = make<Button>(buttonStyle ? *buttonStyle : ButtonStyle::RedX, buttonLabel,
                                TapCallback{this, &DialogBase::onClickClose},
                                ButtonOptions{.textStyle = 1, .disableOnClick = true});
    _closeButton->setName("close");
    _closeButton->setPosition(xPos, yPos);
}

void DialogBase::cleanupCloseButton() {
    if (_closeButton) _closeButton->cleanup();
    _closeButton.reset();
}

void DialogBase::showCloseButton() {
    if (_closeButton) addChild(_closeButton);
}

void DialogBase::dropIn(IEaser easer, double time, const Callback<>& onDone) {
    // While one drop is running another is ignored, and its `onDone` is not run.
    if (_showEaser) return;
    const Callback<> landed{this, [this, done = onDone.retained()] {
                                _showEaser.reset();
                                done();
                            }};
    // The present y is the end of the fall, so the dialog must be placed before this call: at y
    // 300 on a screen 768 high it falls from -768 to 300.
    _showEaser = GenericEaser::ease(this, time, easer, landed)->addProp("y", -AppBase::ScreenHeight, y());
    if (TimeMan::isClearing() || TimeMan::isPaused()) endTweensAtOnce();
}

void DialogBase::riseUp(const Callback<>& onDone) {
    constexpr double DIP = 15;
    // The ending is kept in a field because either the second leg of the rise or `endTweensAtOnce`
    // may be the one to run it.
    _rising = {this, [this, done = heldBy(this, onDone)] {
                   stopTween(_riseEaser);
                   done();
               }};
    // The field is emptied before the ending is called, so the ending runs once even if it leads
    // back here or into `cleanup`.
    const Callback<> risen{this, [this] { std::exchange(_rising, {})(); }};
    const Callback<> rise{
        this, [this, risen] {
            // Read when the second leg starts, after the dip: a dialog at 200 goes to 215 and from
            // there to -1000.
            const double from = y();
            _riseEaser = GenericEaser::ease(this, 0.3, GenericEaser::ACCEL, risen)->addProp("y", from, RISEN_Y);
        }};
    _riseEaser = GenericEaser::ease(this, 0.05, GenericEaser::DEACCEL, rise)->addProp("y", y(), y() + DIP);
    if (TimeMan::isClearing()) endTweensAtOnce();
}

// The tweens run on the game clock, whose clearing as a hole ends drops them: what they were to do is done at once,
// or the dialog would stay above the screen, or its darkening over it taking every tap, for good.
void DialogBase::endTweensAtOnce() {
    const Ref<DialogBase> self = this;
    for (WeakRef<GenericEaser>* tween : {&_showEaser, &_darkenAnim}) {
        // Held by a strong reference, because stopping may run the tween's callback, and that
        // resets the weak one.
        if (const Ref<GenericEaser> running = tween->lock()) running->stop();
        tween->reset();
    }
    if (_rising) {
        // A rise has two legs, so instead of finishing the one that is running the dialog is put
        // where the second ends, and the ending then stops the tween.
        setY(RISEN_Y);
        std::exchange(_rising, {})();
    }
}

void DialogBase::stopTween(WeakRef<GenericEaser>& tween) {
    if (tween) tween->terminate();
    tween.reset();
}
