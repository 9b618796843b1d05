/*
 * Lays three animations on one altar, the still jaguar and its two actions, and shows one of them
 * at a time. A timer drives it: each check either waits again or starts an action, and the end of
 * an action plans the next check. A tap starts an action without waiting for the timer, and
 * _acting keeps two actions from overlapping.
 */
#include "pelmo/map/creatures/MayaJaguar.h"

#include "base/Log.h"
#include "glimmet/elements/GlimTarget.h"
#include "pelmo/map/creatures/MapAnimationGroup.h"
#include "zeph/TimeMan.h"
#include "zeph/UtilDisplay.h"

namespace {

constexpr double TAP_WIDTH = 80;
constexpr double TAP_HEIGHT = 48;

} // namespace

MayaJaguar::MayaJaguar(int number, MapAnimationGroup& group) {
    const std::string n = std::to_string(number);
    setName("inst_jaguar" + n);
    _still = addAt(group, "ma_maya_jaguarStill", "inst_jaguarStill" + n);
    _chomp = addAt(group, "ma_maya_jaguarChomp", "inst_jaguarChomp" + n);
    _light = addAt(group, "ma_mayan_jaguarLightAnim", "inst_jaguarLight" + n);
    _chomp->setVisible(false);
    _light->setVisible(false);
    const Point lair = _still->mPosition();
    // The target is centred on the still clip's origin and ends at it below. With the origin at
    // (200, 300) it covers x from 160 to 240 and y from 252 to 300.
    addChild(make<GlimTarget>(TAP_WIDTH, TAP_HEIGHT))->setPosition(lair.x - TAP_WIDTH / 2, lair.y - TAP_HEIGHT);
    _taps = addEventListener(Util::TouchClickEvent, {this, &MayaJaguar::onTap});
}

Ref<Animation> MayaJaguar::addAt(MapAnimationGroup& group, const std::string& clip, const std::string& place) {
    const Ref<Animation> animation = addAnimation(group.getAutoAnimation(clip));
    // Taps are meant for the fixed target, whichever of the pictures is showing.
    animation->setInteractive(false);
    if (const AnimationFrameInfo* matrix = group.getMatrixForIndex(place))
        animation->applyMatrix2D(*matrix);
    else
        Log::warning("Could not find element info for name " + place);
    return animation;
}

void MayaJaguar::start() {
    MapAnimation::start();
    setInteractive(true);
    scheduleNextCheck();
}

void MayaJaguar::scheduleNextCheck() {
    TimeMan::callAfter({this, &MayaJaguar::checkForAction}, RollDieMinMax(2, 20));
}

// One roll in ten lights the eyes, two in ten snap, and the other seven only plan another check.
void MayaJaguar::checkForAction() {
    const int roll = RollDieMinMax(1, 10);
    if (roll == 1) return light();
    if (roll <= 3) return chomp();
    scheduleNextCheck();
}

void MayaJaguar::chomp() {
    act(_chomp);
}

void MayaJaguar::light() {
    act(_light);
}

void MayaJaguar::act(const Ref<Animation>& action) {
    // A check can come due while a tapped action still runs. It is put off and not dropped, so the
    // chain of checks goes on.
    if (_acting) return scheduleNextCheck();
    _acting = true;
    _still->setVisible(false);
    // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage): the analyzer takes a live Ref for one without an object
    _chomp->setVisible(action == _chomp);
    _light->setVisible(action == _light);
    // The same animation object serves every time, so it must go back to its beginning before it
    // plays again.
    action->Reset();
    action->SetOnComplete({this, &MayaJaguar::finishAction});
    action->Play();
}

void MayaJaguar::finishAction() {
    _acting = false;
    _still->setVisible(true);
    _chomp->setVisible(false);
    _light->setVisible(false);
    scheduleNextCheck();
}

void MayaJaguar::onTap() {
    if (_acting || !_playing) return;
    if (RollDieMinMax(1, 2) == 1)
        light();
    else
        chomp();
}

void MayaJaguar::cleanup() {
    // Must name the same object and method as scheduleNextCheck does, or a waiting check would
    // still reach the jaguar after its cleanup.
    TimeMan::cancelCall({this, &MayaJaguar::checkForAction});
    _taps.reset();
    _acting = false;
    MapAnimation::cleanup();
}
