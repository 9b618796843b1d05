// A dialog that the mailbox may open, with arrows that step sideways to the neighbouring messages.
#include "pelmo/ui/dialogs/ChainableDialog.h"

#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/ports/MailScreens.h"
#include "pelmo/ui/dialogs/BlurOverlays.h"
#include "zeph/easing/GenericEaser.h"

namespace {

constexpr double SLIDE_SECONDS = 0.25;
constexpr double OFF_SCREEN_X = 2000;

} // namespace

void ChainableDialog::show(const Callback<>& onShow) {
    // Opened some other way meanwhile, it has no backdrop to take over.
    if (isChaining() && BlurOverlays::awaitsAdoption(_isPopup)) _supressAddBlur = true;
    NewDialogBase::show(onShow);
}

void ChainableDialog::installMailArrows() {
    const auto addArrow = [this](const char* linkage, const char* part, Step step) {
        if (getElementInfo(part)) prepareAndInstallButton(linkage, part, {this, [this, step] { stepTo(step); }});
    };
    MailScreens& mail = MailScreens::port();
    if (mail.previousMessageAvailable()) addArrow("link_blueArrowButton", "inst_previous_button", Step::Previous);
    if (mail.nextMessageAvailable()) addArrow("link_blueArrowButtonR", "inst_next_button", Step::Next);
}

void ChainableDialog::stepTo(Step step) {
    if (isClosing()) return;
    _step = step;
    _supressRemoveBlur = true;
    close();
    step == Step::Next ? MailScreens::port().gotoNextMessage() : MailScreens::port().gotoPreviousMessage();
    // The step found no neighbour to open, or one that brought its own backdrop.
    if (BlurOverlays::adopt(_isPopup)) BlurOverlays::removeBlurOverlay(_isPopup);
}

void ChainableDialog::animateDialogIn(const Callback<>& onShow) {
    if (!isChaining()) return NewDialogBase::animateDialogIn(onShow);
    SoundEffects::play(SoundEffects::Rocket);
    // The step is over once its dialog is on its way in; a later close drops out as usual.
    const bool fromRight = std::exchange(_step, Step::None) == Step::Next;
    setPosition(restingPosition());
    const auto arrive = [this, shown = onShow.retained()] {
        shown();
        if (!isClosing()) onDialogReady();
    };
    _easeIn = GenericEaser::ease(this, SLIDE_SECONDS, GenericEaser::LINEAR, {this, arrive})
                  ->addProp("x", fromRight ? OFF_SCREEN_X : -OFF_SCREEN_X, x());
}

void ChainableDialog::animateDialogOut(const Callback<>& onHidden) {
    const Step step = std::exchange(_step, Step::None);
    if (step == Step::None) return NewDialogBase::animateDialogOut(onHidden);
    _noClosingAnimation = true;
    const auto finish = [this, hidden = onHidden.retained()] { NewDialogBase::animateDialogOut(hidden); };
    GenericEaser::ease(this, SLIDE_SECONDS, GenericEaser::LINEAR, {this, finish})
        ->addProp("x", x(), step == Step::Previous ? OFF_SCREEN_X : -OFF_SCREEN_X);
}
