// A feature's introduction: its layout, and the flight of its icon.
#include "pelmo/topbar/NewFeatureDialog.h"

#include "glimmet/GlimStage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/effects/BezierTranslate.h"
#include "pelmo/effects/ParticleBurst.h"
#include "pelmo/effects/Particles.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// The icon swells and draws back before it flies.
constexpr Point WIND_UP{-50, -50};
constexpr double WIND_UP_SCALE = 1.25;
constexpr double WIGGLE_DEGREES = 12;
constexpr double BURST_SECONDS = 0.1;
constexpr double FLY_OUT_SECONDS = 0.2;
constexpr double FLY_OUT_MARGIN = 100;

} // namespace

// Builds the layout without its button, and without its icon when a class is given, then puts live
// components in their places.
void NewFeatureDialog::installIntroduction(std::string_view layout, std::string_view iconClass, NewDialogModList mod,
                                           const Callback<>& onConfirm) {
    readComponentPositionsFromMovieClip(layout);
    if (!iconClass.empty()) mod.hideElement("inst_icon");
    prepareAndInstallComponent(layout, {}, 1, mod.hideElement("inst_button"));
    if (!iconClass.empty()) _icon = prepareAndInstallComponent(iconClass, "inst_icon");
    const auto confirm = [this, onConfirm] {
        // The first tap turns interaction off before onConfirm runs, so a second one ends here.
        if (isClosing() || !interactive()) return;
        setInteractive(false);
        onConfirm();
    };
    _button = prepareAndInstallStretchableButton("inst_button", {this, confirm}, L["COLLECTION_TUTORIAL_BUTTON"]);
    pressedByBack(_button);
}

// The wind-up takes half of animTime and the flight a third: 0.5 and about 0.33 seconds for 1.
// Without a parent nothing moves and onIconArrival does not run.
void NewFeatureDialog::flyIcon(Point endPos, double animTime, double endRotation, double endScale, double bezierProj) {
    if (!parent()) return;
    // As a child of the dialog the icon would slide off with it. The position is converted so that
    // it does not jump.
    if (_icon->parent() == this) {
        _icon->setPosition(getLocalTransform().transform(_icon->position()));
        parent()->addChild(_icon);
    }
    const Point start = _icon->position() + WIND_UP;
    const Point way = endPos - start;
    // The bend stands off the middle of the way, at right angles to it. From (0, 0) to (100, 200)
    // with bezierProj 0.5 it is (50 - 100, 100 + 50), or (-50, 150); with 0 the path is straight.
    const Point bend{start.x + way.x / 2 - way.y * bezierProj, start.y + way.y / 2 + way.x * bezierProj};

    const auto arrive = [this, endPos] {
        burstAt(GlimStage::current()->getLayerTop(), endPos, Particles::LuckyConfig, BURST_SECONDS);
        onIconArrival();
    };
    const auto fly = [=, this] {
        sendFeatureUnlockedSignal();
        animateDialogOut();
        returnBackdrop();
        const double time = animTime / 3;
        make<BezierTranslate>(_icon, start, bend, endPos, std::nullopt, time, GenericEaser::ACCEL,
                              Callback<>{this, arrive});
        GenericEaser::scaleTo(_icon, endScale, endScale, time, GenericEaser::ACCEL)
            ->addProp("rotation", _icon->rotation(), endRotation);
    };
    GenericEaser::wiggle(_icon, WIGGLE_DEGREES, animTime / 2);
    GenericEaser::scaleTo(_icon, WIND_UP_SCALE, WIND_UP_SCALE, animTime / 2, GenericEaser::BOUNCE, {this, fly})
        ->addProp("x", _icon->x(), start.x)
        ->addProp("y", _icon->y(), start.y);
}

void NewFeatureDialog::animateDialogOut(const Callback<>& onHidden) {
    // A dialog that has left already, or is closing, calls back without a slide.
    if (std::exchange(_gone, true)) return onHidden();
    // An entrance still under way would pull against the exit.
    stopTween(_easeIn);
    // The rays reach further than the frame.
    const auto hide = [this, hidden = onHidden.retained()] {
        setVisible(false);
        hidden();
    };
    GenericEaser::ease(this, FLY_OUT_SECONDS, GenericEaser::ACCEL, {this, hide})
        ->addProp("y", y(), -(_dialogBackground->pictureSize().y + FLY_OUT_MARGIN));
}

void NewFeatureDialog::close(const Callback<>& onClose) {
    // Holds the dialog through cleanup, even if the base class lets go of it.
    const Ref<NewFeatureDialog> self = this;
    clearTokens();
    // Set before the base class closes, so that animateDialogOut finds nothing left to slide.
    _gone = true;
    NewDialogBase::close(onClose);
    cleanup();
}

void NewFeatureDialog::cleanup() {
    // Once in flight the icon is a child of the dialog's parent, so it does not go with the
    // dialog.
    if (_icon) _icon->removeFromParent();
    NewDialogBase::cleanup();
}
