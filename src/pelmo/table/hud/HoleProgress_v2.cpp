/*
 * Raises a banner from below the screen, lets a sheen pass over it and drops it again, with an
 * unseen shield under it that catches taps. Two weak slots shared by all banners name the one on
 * show and the one falling away; the stage layer is what keeps them alive. The path is show, rise,
 * onRest, leave, cleanup, each step started by the end of the one before. Leaving gives up the
 * first slot at once, so a new banner can rise while the old one still falls. Callbacks run at the
 * end of the fall, and cleanup drops whatever has not run.
 */
#include "pelmo/table/hud/HoleProgress_v2.h"

#include "base/Immortal.h"
#include "glimmet/GlimStage.h"
#include "glimmet/elements/GlimRect.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/assets/PlacardImages.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/assets/TextStyles.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/core/GameEvents.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/effects/Jitter.h"
#include "pelmo/effects/RayEffectAnimation.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/table/board/GameBoard.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

namespace {

constexpr double HOP = 40;
// One hop above the middle, so the dip on arrival goes down as far as the middle itself.
constexpr double REST_Y = AppBase::ScreenHeight / 2.0 - HOP;
constexpr double REST_TIME = 2;
// The surge begins at 0.6 s and its narrow sheen takes another 0.6 s, so it ends at 1.2 s, just as
// the rays start to fade.
constexpr double SURGE_DELAY = 0.6;
constexpr double NARROW_SHEEN_TIME = 0.6;
constexpr double RAY_TIME = 1.2;

struct Banners {
    WeakRef<HoleProgress_v2> current;
    // The one that has stopped being the banner on screen and is falling away. Its fall ends by the scheduler, which a
    // board's cleanup clears: left there, it would stay with its shield over the map for good.
    WeakRef<HoleProgress_v2> leaving;
};

WeakRef<HoleProgress_v2>& currentProgress() {
    return immortal<Banners>().current;
}

WeakRef<HoleProgress_v2>& leavingProgress() {
    return immortal<Banners>().leaving;
}

std::string randomText(const std::vector<std::string>& keys) {
    if (keys.empty()) return {};
    // The cast drops the fraction: with three keys, 2.7 picks the last one, index 2. The drawn
    // number must stay below the size.
    return L[keys[static_cast<size_t>(Jitter::number(static_cast<double>(keys.size())))]];
}

// Empty for none.
std::string cheer(int round, int par, bool won) {
    // The round counts the strokes already finished: with a par of 5, 0 wishes luck, 1 to 4 cheer
    // the progress and 5 ends the hole. A hole that ends without a win gets no second line.
    if (round == par) return won ? randomText(GameSettings::HoleCompleteSuccessStrings) : "";
    return round > 0 ? randomText(GameSettings::HoleStrokeProgressStrings) : L["GOOD_LUCK"];
}

Ref<GlimTextRendered> createSecondLine(const std::string& text) {
    constexpr double SIZE = 45;
    const auto format = TextStyles::getTextFormat(TextStyles::YELLOW_GAME, SIZE, clips::TextAlign::Center);
    const auto line = make<GlimTextRendered>(300, 150, text, format);
    line->setFilters(TextStyles::getTextFilters(TextStyles::YELLOW_GAME, SIZE));
    line->center();
    line->setY(55);
    return line;
}

} // namespace

Ref<HoleProgress_v2> HoleProgress_v2::show(const Callback<>& onComplete, const Callback<>& onShowComplete) {
    // Must come before the slot is overwritten, as hide finds the old banner through it. The old
    // one leaves with its animation and its completion callback still runs.
    hide();
    const auto banner = make<HoleProgress_v2>(onComplete);
    currentProgress() = banner;
    banner->rise(onShowComplete);
    return banner;
}

void HoleProgress_v2::hide(bool animate, const Callback<>& onHideComplete) {
    // A banner already falling is no longer the current one, so an immediate hide has to clear it
    // through its own slot.
    if (const auto leaving = leavingProgress().lock(); leaving && !animate) leaving->cleanup();
    const auto banner = currentProgress().lock();
    // With no current banner the call ends here and onHideComplete does not run.
    if (!banner) return;
    if (animate) {
        banner->leave(onHideComplete);
    } else {
        banner->cleanup();
    }
}

bool HoleProgress_v2::isShowing() {
    // Turns false as soon as a banner starts to leave, while it can still be seen falling.
    return static_cast<bool>(currentProgress());
}

HoleProgress_v2::HoleProgress_v2(const Callback<>& onComplete)
    : _clickShield(make<GlimRect>(AppBase::VisibleWidth, AppBase::ScreenHeight, 0))
    , _onComplete(onComplete) {
    setName("strokeBanner");
    setInteractive(false);
    _clickShield->setX(AppBase::VisibleOffset);
    // Transparent rather than invisible, as it is there to be hit.
    _clickShield->setAlpha(0);
    // It keeps the table from taps across a window dragged to another shape too.
    keep(TolvanePelmo::Singleton().addEventListener(
        GameEvents::STAGE_REFITTED, {this, [this] {
                                         _clickShield->setX(AppBase::VisibleOffset);
                                         // Measured against the width that it was built with:
                                         // built at 1000, it gets a scale of 1.2 when the visible
                                         // width becomes 1200.
                                         _clickShield->setScaleX(AppBase::VisibleWidth /
                                                                 static_cast<double>(_clickShield->width()));
                                     }}));

    const auto& board = GameBoard::Singleton;
    const int round = board->CurrentRound;
    const int par = board->Hole->par();
    // Playing all strokes is not enough: the challenge must be met and at least one star earned.
    const bool won = round == par && board->MetChallenge() && board->NumStarsEarned() > 0;
    if (won) SoundEffects::play("holeProgressComplete");

    _rayAnim = addChild(make<RayEffectAnimation>(nullptr, 15, 60, 100, 40, won));
    _rayAnim->setScale(2, 1.2);

    // The title names the stroke about to be played, so round 0 of a par 5 shows x as 1 and y as
    // 5.
    const std::string title = round < par ? L("STROKE_PROGRESS", {{"x", round + 1}, {"y", par}}) : L["HOLE_COMPLETE"];
    const std::string secondLine = cheer(round, par, won);
    _strokeText = addChild(PlacardImages::buildDynamicPlacard(title, 0.8));
    _strokeText->setPosition(0, secondLine.empty() ? 10 : -10);
    if (!secondLine.empty()) addChild(createSecondLine(secondLine));

    // A second copy of the title with the same place and offsets, which confines both sheens to
    // the shape of the letters.
    const auto mask = addImage(_strokeText->texture(), 0, _strokeText->y());
    mask->setOffsetX(_strokeText->offsetX());
    mask->setOffsetY(_strokeText->offsetY());
    mask->setVisible(false);
    _strokeSheen = addSheen(mask, 50, 0.2);
    _strokeSheen2 = addSheen(mask, 25, 0.4);
    // Starts below the lower edge by the title's full height, out of sight.
    setPosition(AppBase::ScreenWidth / 2.0, AppBase::ScreenHeight + _strokeText->pictureSize().y);
}

HoleProgress_v2::~HoleProgress_v2() = default;

Ref<GlimImage> HoleProgress_v2::addSheen(const Ref<GlimImage>& mask, double width, double strength) {
    const auto& square = Textures::SquareMask;
    const Point size = mask->pictureSize();
    const auto sheen =
        addImage(square, -size.x / 2, mask->y(), width / square->width(), 2 * size.y / square->height(), 40);
    sheen->center();
    sheen->setColorTransform({.alphaMultiplier = strength, .redOffset = 255, .greenOffset = 255});
    // Source and destination are added, so the strip brightens the letters instead of covering
    // them.
    sheen->SourceBlend = BlendFactor::One;
    sheen->DestinationBlend = BlendFactor::One;
    sheen->setMask(mask);
    return sheen;
}

Ref<GenericEaser> HoleProgress_v2::sweep(const Ref<GlimImage>& sheen, double seconds, const Callback<>& onDone) {
    // Mirrors x about the banner's middle: for a title 400 wide, from -200 to 200. This relies on
    // the sheen still being at its left start, so each sheen is swept once.
    return GenericEaser::ease(sheen, seconds, GenericEaser::LINEAR, onDone)->addProp("x", sheen->x(), -sheen->x());
}

void HoleProgress_v2::rise(const Callback<>& onShowComplete) {
    const auto& layer = GlimStage::current()->getLayerBase();
    // The shield goes on the layer first, which puts it below the banner, and beside it rather
    // than inside, so it stays still while the banner moves.
    layer->addChild(_clickShield);
    layer->addChild(this);

    const auto rest = [this, onShowComplete] {
        onShowComplete();
        // The callback may have hidden this banner or shown another, and then the rest must not
        // begin.
        if (const HoleProgress_v2* current = currentProgress().lock().get(); current && current == this) onRest();
    };
    const auto dip = [this, rest] {
        _inOutAnim = GenericEaser::ease(this, ENTER_TIME * 0.25, GenericEaser::WAVE, {this, rest})
                         ->addProp("y", REST_Y, REST_Y + HOP);
        _inOutAnim->Reset = true;
    };
    _inOutAnim =
        GenericEaser::ease(this, ENTER_TIME * 0.75, GenericEaser::ACCEL, {this, dip})->addProp("y", y(), REST_Y);
}

void HoleProgress_v2::onRest() {
    _rayAnim->start(true);
    TimeMan::callAfter({this, &HoleProgress_v2::surge}, SURGE_DELAY);
    TimeMan::callAfter({this, &HoleProgress_v2::fadeRays}, RAY_TIME);
    // This sweep is also the clock for the stay: when it ends after 2 s, the banner leaves.
    _sheenAnim = sweep(_strokeSheen, REST_TIME, {this, [this] { leave({}); }});
}

void HoleProgress_v2::surge() {
    _rayAnim->raySurge();
    _sheenAnim2 = sweep(_strokeSheen2, NARROW_SHEEN_TIME, {});
}

void HoleProgress_v2::fadeRays() {
    _rayAnim->stop(true);
}

void HoleProgress_v2::leave(const Callback<>& onHideComplete) {
    stopMoving();
    leavingProgress() = this;
    // The callbacks may show a new banner. The cleanup after them does not disturb it, because
    // each slot is emptied only if it still holds this banner.
    const auto done = [this, onHideComplete] {
        onHideComplete();
        _onComplete.callOnce();
        cleanup();
    };
    // Built when the hop has ended, so y() is read at the raised place and the fall goes on from
    // there without a jump.
    const auto fall = [this, done] {
        _inOutAnim = GenericEaser::ease(this, EXIT_TIME * 0.9, GenericEaser::POWERIN, {this, done})
                         ->addProp("y", y(), AppBase::ScreenHeight + _strokeText->pictureSize().y);
    };
    _inOutAnim =
        GenericEaser::ease(this, EXIT_TIME * 0.1, GenericEaser::POWERINOUT, {this, fall})->addProp("y", y(), y() - HOP);
}

// From here on it is no longer the banner on screen.
void HoleProgress_v2::stopMoving() {
    if (currentProgress().lock().get() == this) currentProgress() = nullptr;
    TimeMan::cancelCall({this, &HoleProgress_v2::surge});
    for (const auto* tween : {&_inOutAnim, &_sheenAnim, &_sheenAnim2}) {
        if (*tween) (*tween)->terminate();
    }
}

void HoleProgress_v2::cleanup() {
    stopMoving();
    if (leavingProgress().get() == this) leavingProgress() = nullptr;
    TimeMan::cancelCall({this, &HoleProgress_v2::fadeRays});
    // Dropped unrun: after a hide without animation, the game must not go on as if the banner had
    // finished.
    _onComplete = {};
    _rayAnim->stop();
    _clickShield->removeFromParent();
    removeChildren();
    removeFromParent();
}
