// The purchase status sign.
#include "pelmo/screens/store/purchase/GopherSign.h"

#include "base/Immortal.h"
#include "glimmet/GlimStage.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimElementContainer.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/ui/dialogs/ClipLayout.h"
#include "platform/App.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/TextField.h"
#include "zeph/AppBase.h"
#include "zeph/UtilDisplay.h"
#include "zeph/easing/GenericEaser.h"

namespace GopherSign {
namespace {

// Slides one shared sign up from below the screen, changes its text and spinner, and slides it
// away again. An open flag, apart from the animation, decides whether the spinner may turn and
// whether hiding has anything to do. Each slide or spin stops the one before it, so calls may come
// while the sign is still moving.
constexpr double SHOWN_Y = 700;
// The board ends 330 above the origin.
constexpr double HIDDEN_Y = 1120;
constexpr double TILT = -6;
constexpr double SLIDE_SECONDS = 0.2;
// Without the spinner beneath it, the text moves down to the middle of the board.
constexpr double LABEL_DROP = 20;

struct Sign {
    Sign() {
        const auto clip = ClipLayout::createClip("link_gopherSign");
        const auto textGroup = clip->clip("inst_TextGroup");
        const auto ball = clip->clip("inst_spinner");
        label = GlimTextRendered::fromTextField(textGroup->field("inst_Text"));
        // The label leaves its group for the root, so the group's offset is added to keep its
        // place.
        label->setPosition(label->position() + textGroup->position());
        labelY = label->y();
        // Taken out before the clip is drawn to a texture, or the placeholder text would be baked
        // into the board.
        textGroup->removeFromParent();

        const Point ballPlace = ball->position();
        spinner = make<GlimImage>(GlimUtils::displayObjectToTexture(ball));
        spinner->setPosition(ballPlace);
        board = root->addChild(make<GlimImage>(GlimUtils::displayObjectToTexture(clip)));
        root->addChild(spinner);
        root->addChild(label);
        root->setName("gopherSign");
        root->setPosition({AppBase::ScreenWidth / 2.0, HIDDEN_Y});
        root->setRotation(TILT);
        root->setInteractive(false);
    }

    Ref<GlimElementContainer> root = make<GlimElementContainer>();
    Ref<GlimImage> board;
    Ref<GlimImage> spinner;
    Ref<GlimTextRendered> label;
    double labelY = 0;
    WeakRef<GenericEaser> spin;
    WeakRef<GenericEaser> slide;
    // Any tap hides it, until it moves again.
    Subscription anyClick;
};

// Turns false as hiding begins, while the sign is still sliding out.
bool open = false;

Sign& sign() {
    return immortal<Sign>();
}

void stop(WeakRef<GenericEaser>& tween) {
    if (const auto running = std::exchange(tween, {}).lock()) running->terminate();
}

void setSpinning(bool spinning) {
    // Stopped even when a new spin follows, so that two tweens never drive the same rotation.
    stop(sign().spin);
    sign().spinner->setVisible(spinning);
    if (!spinning) return;
    const auto turn = GenericEaser::ease(sign().spinner, 1, GenericEaser::LINEAR)->addProp("rotation", 0, 360);
    turn->Repeat = true;
    sign().spin = turn;
    // It may stand as long as the store is slow: ambient motion.
    sign().spinner->setAmbient(true);
}

void slideTo(double y, IEaser easer, const Callback<>& onDone) {
    stop(sign().slide);
    // Starts from the current height, so a sign hidden halfway up turns back from there without a
    // jump.
    sign().slide = GenericEaser::ease(sign().root, SLIDE_SECONDS, easer, onDone)->addProp("y", sign().root->y(), y);
    sign().anyClick.reset();
}

void remove() {
    sign().root->removeFromParent();
    GlimUtils::disposeAtlases(sign().board);
    GlimUtils::disposeAtlases(sign().spinner);
}

} // namespace

void show(const std::string& text, bool spinner) {
    // Set before the text, because the spinner starts only while the sign is open.
    open = true;
    GlimStage::current()->getLayerTop()->addChild(sign().root);
    setText(text, spinner);
    // Must come before the slide, which reads the current height as its start.
    sign().root->setY(HIDDEN_Y);
    slideTo(SHOWN_Y, GenericEaser::DEACCEL, {});
}

void setText(const std::string& text, bool spinner) {
    sign().label->setText(text);
    // Measured from the stored height, not the current one, so repeated calls without a spinner do
    // not push the text ever lower.
    sign().label->setY(sign().labelY + (spinner ? 0 : LABEL_DROP));
    setSpinning(spinner && open);
}

void hide() {
    // A second call returns here and leaves the running slide, and the removal at its end,
    // undisturbed.
    if (!std::exchange(open, false)) return;
    setSpinning(false);
    slideTo(HIDDEN_Y, GenericEaser::LINEAR, &remove);
}

void setCloseOnAnyClick() {
    if (open) sign().anyClick = platform::app().addEventListener(Util::TouchClickEvent, &hide);
}

bool isOpen() {
    return open;
}

} // namespace GopherSign
