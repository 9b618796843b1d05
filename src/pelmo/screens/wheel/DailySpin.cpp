// The prize wheel's screen: its coming and going, its flipper, its input and the change of wheels.
#include "pelmo/screens/wheel/DailySpin.h"

#include "glimmet/GlimStage.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "pelmo/assets/Music.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/core/GameEvents.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/effects/Background.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/screens/wheel/CoinStream.h"
#include "pelmo/screens/wheel/SpinButton.h"
#include "pelmo/screens/wheel/SpinSigns.h"
#include "pelmo/screens/wheel/Wheel.h"
#include "pelmo/screens/wheel/WheelArt.h"
#include "pelmo/screens/wheel/WheelCharacters.h"
#include "pelmo/ui/TitleScreen.h"
#include "pelmo/ui/widgets/HUDState.h"
#include "platform/App.h"
#include "platform/clips/Library.h"
#include "platform/clips/MovieClip.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"
#include "zeph/UtilDisplay.h"
#include "zeph/easing/GenericEaser.h"

#include <cmath>

namespace {

constexpr Point WHEEL_POS{428, 354};
constexpr Point SPINNER_POS{750, 361};
constexpr Point GOPHER_POS{570, 410};
constexpr Point DORABEL_POS{1120, 535};
constexpr Point SPIN_BUTTON_POS{664, 700};
constexpr Point THIS_SPIN_POS{905, 80};
constexpr double CLOSE_Y = 95;
// Above the top edge, at -105.
constexpr double CLOSE_HIDDEN_Y = CLOSE_Y - 200;

// The slide keeps step with the background's, which starts this much later.
constexpr double SLIDE_DELAY = 1.0 / 30;
constexpr double SLIDE_SECONDS = 2;

// A sweep of this many degrees, within this ring, starts a spin.
constexpr double ACTIVEATION_ANGLE = 10;
// Close to the hub a tiny move of the finger is a large change of angle, so the middle is left
// out.
constexpr double RING_INNER = 20;
constexpr double RING_OUTER = 280;

// Degrees between pegs, and the furthest that one bends the flipper.
constexpr double PEG_SPACING = 15;
constexpr double FLIPPER_LIMIT = 34;

// The pointer's angle about the wheel, while it is inside the ring.
std::optional<double> angleOnWheel(const GlimElement& screen, Point pointer) {
    const Point offset = screen.globalToLocal(pointer) - WHEEL_POS;
    if (offset.length() < RING_INNER || offset.length() > RING_OUTER) return {};
    return Util::getAngleFromTwoPoints(0, 0, offset.x, offset.y);
}

// The height from which the screen rises and to which it sinks again.
double undergroundY() {
    return Background::UndergroundPos + Background::UndergroundOffset;
}

template <class Character>
Ref<Character> mirrored(WheelArt& art, Point place) {
    const auto character = make<Character>(art);
    character->setPosition(place);
    character->setScaleX(-1);
    return character;
}

} // namespace

// Works over two frames with the stage's input off, so that nothing behind the sign can be
// pressed. The first wait lets the sign appear before the screen is built; the second lets the
// screen stand before title and map close. Input returns in the last step, which has to be
// reached.
void DailySpinLoader::loadWheel() {
    TolvanePelmo::GameStage->setInteractive(false);
    const auto sign = clips::Library::create("link_gopherSign");
    Util::setText(sign->field("inst_TextGroup.inst_Text"),
                  L["SPINLOAD_BLURB_" + std::to_string(Util::randRangeInt(1, 5))]);
    sign->setPosition({AppBase::ScreenWidth / 2.0, 700});
    TolvanePelmo::ModalOverlay->addChild(sign);
    TimeMan::callAfterNextFrame([sign] {
        DailySpin::showDailySpin();
        TimeMan::callAfterNextFrame([sign] {
            TitleScreen::close();
            MapView::port().close(false, {});
            sign->removeFromParent();
            TolvanePelmo::GameStage->setInteractive(true);
        });
    });
}

void DailySpin::showDailySpin() {
    if (Instance) return;
    const auto screen = make<DailySpin>();
    // The reference is weak and does not keep the screen. rise() must put it on the stage before
    // `screen` goes out of scope.
    Instance = screen;
    screen->rise();
}

// Builds the parts but takes no input yet: the listeners, the signs and the coins' place on the
// screen wait for startUp(). The art is declared, and so made, before the wheel and lights that
// draw on it.
DailySpin::DailySpin()
    : _art(make<WheelArt>())
    , _wheel(addChild(make<Wheel>(*_art, PlayerItems::hasDailySpin())))
    , _lights(make<PipeLights>(*_art))
    , _coins(make<CoinStream>(THIS_SPIN_POS)) {
    _wheel->setPosition(WHEEL_POS);
    _wheel->setRotation(Util::randSpread(180));
    // At rest from the start, so onFrame() leaves the unbent flipper alone.
    _wheel->stopping = true;
    _lights->addToWheel(*_wheel);
    addImage(_art->texture("DailySpin_Frame"), WHEEL_POS.x, WHEEL_POS.y);
    _flipper = addImage(_art->texture("DailySpin_Spinner"), SPINNER_POS.x, SPINNER_POS.y);
    _flipper->setName("flipper");
    _gopher = addChild(mirrored<Gopher>(*_art, GOPHER_POS));
    _dorabel = addChild(mirrored<Dorabel>(*_art, DORABEL_POS));
    _dorabel->startIdle();
    _spinButton = addChild(make<SpinButton>(*_art));
    _spinButton->setPosition(SPIN_BUTTON_POS);
    _closeButton = addImage(_art->texture("wheelBackButton"), AppBase::VisibleOffset + 100, CLOSE_HIDDEN_Y);
    _closeButton->setName("backToGame");
    _closeButton->setVisible(false);
    // It keeps to the screen's left corner on a window dragged to another shape.
    keep(TolvanePelmo::Singleton().addEventListener(
        GameEvents::STAGE_REFITTED, {this, [this] { _closeButton->setX(AppBase::VisibleOffset + 100); }}));
    _coins->StartScale = 1.75;
    _coins->EndScale = 0.75;
}

DailySpin::~DailySpin() = default;

// Hides the HUD, places the screen underground and slides it up along with the background. The HUD
// state is kept in a member because onGone() has to release the same one.
void DailySpin::rise() {
    _hudState = HUDState::createHiddenState(nullptr);
    TopBar::port().setCurrentHUDState(_hudState);
    Background::setVisibility(true);
    _frames = TimeMan::frameListen({this, &DailySpin::onFrame});
    TolvanePelmo::GameStage->getDefaultUILayer()->addChild(this);
    // Input begins in startUp(), when the background has arrived.
    Background::goTo(Background::UNDERGROUND, {this, &DailySpin::startUp});
    setY(undergroundY());
    const auto slide = [this] {
        SoundEffects::play(SoundEffects::UndergroundTransition);
        GenericEaser::translateTo(this, 0, 0, SLIDE_SECONDS, GenericEaser::POWERINOUT);
    };
    TimeMan::callAfter({this, slide}, SLIDE_DELAY);
}

void DailySpin::startUp() {
    const auto onSpinClicked = [this] {
        SoundEffects::play(SoundEffects::Button);
        triggerSpin(true);
    };
    keep(_spinButton->addEventListener(MouseEvent::CLICK, {this, onSpinClicked}));
    keep(_closeButton->addEventListener(MouseEvent::CLICK, {this, &DailySpin::close}));
    // Presses are heard from the whole app, not from the wheel; onPress() sorts out those outside
    // the ring.
    _presses = platform::app().addEventListener(platform::MOUSE_DOWN, {this, &DailySpin::onPress});
    _touchEnabled = true;
    showCloseButton();
    updateSpinBtnText();
    _signs = addChild(make<SpinSigns>(*_art));
    _signs->animateIn();
    // Added last, so that the coins fly above the signs and everything else.
    addChild(_coins);
}

void DailySpin::resetState() {
    // The signs are made in startUp(); before that there is nothing to reset.
    if (!_signs) return;
    _touchEnabled = true;
    _signs->setMultiplier(_multiplier = 1);
    // A gopher that is not idle slides back in from 256 units to the left of its place.
    if (_gopher->getState() != Gopher::STATE_IDLE) {
        GenericEaser::ease(_gopher, 0.5, GenericEaser::POWERINOUT)->addProp("x", GOPHER_POS.x - 256, GOPHER_POS.x);
    }
    _gopher->startIdle();
    _dorabel->startIdle();
    _sequence.clear();
    showCloseButton();
    updateSpinBtnText();
    _spinButton->enable();
    // Comes last, with the screen already waiting again: once the free spin is used up, the free
    // wheel gives way to the paid one.
    if (!PlayerItems::hasDailySpin()) transitionFromFreeWheel();
}

void DailySpin::updateSpinBtnText() {
    _spinButton->update();
}

void DailySpin::showCloseButton() {
    _closeButton->setVisible(true);
    // The button takes clicks only when it has arrived.
    slideCloseButton(CLOSE_Y, {this, [this] { _closeButton->setInteractive(true); }});
}

// Ends any slide still running, so that two do not pull at the button, and starts from its present
// height, so that a change of direction midway does not jump. The button is dead to clicks until a
// callback enables it.
void DailySpin::slideCloseButton(double toY, const Callback<>& onDone) {
    if (_closeSlide) _closeSlide->terminate();
    _closeButton->setInteractive(false);
    _closeSlide =
        GenericEaser::ease(_closeButton, 0.5, GenericEaser::POWERINOUT, onDone)->addProp("y", _closeButton->y(), toY);
}

// Both the button and a drag end up here. The call is ignored without a spin to use, while input
// is off, or while the wheel turns. The spin's tokens and multiplier are reset before the signs
// are refreshed from them; the total since opening is kept.
void DailySpin::triggerSpin(bool clockwise) {
    if (!PlayerItems::hasSpin() || !_touchEnabled || _wheel->rotating()) return;
    _clockwise = clockwise;
    _touchEnabled = false;
    _spinTokens = 0;
    _multiplier = 1;
    refreshSigns();
    _spinButton->disable();
    _spinButton->startSpin();
    slideCloseButton(CLOSE_HIDDEN_Y);
    startWheel();
}

void DailySpin::close() {
    // A turning wheel, which includes one being exchanged, keeps the screen open.
    if (_wheel->rotating()) return;
    setInteractive(false);
    _touchEnabled = false;
    SoundEffects::play(SoundEffects::Button);
    GenericEaser::ease(_closeButton, 0.3, GenericEaser::WAVE)->addProp("scale", 1, 1.1)->Reset = true;
    Music::stop();
    _lights->stop();
    // From here showDailySpin() can open a new screen while this one is still sinking.
    Instance.reset();

    const double endY = undergroundY();
    SoundEffects::play(SoundEffects::AbovegroundTransition);
    Background::goTo(Background::GAME, {this, &DailySpin::onGone});
    TimeMan::callAfter({this, [this, endY] { GenericEaser::translateTo(this, 0, endY, SLIDE_SECONDS, Power(1)); }},
                       SLIDE_DELAY);
}

// Runs when the background is back at the game. The frame and press listeners are dropped before
// the screen leaves the stage, and the title screen hears of it a frame later, when the removal is
// done.
void DailySpin::onGone() {
    _frames.reset();
    _presses.reset();
    _spinButton->destroy();
    TopBar::port().releaseHUDState(_hudState);
    removeFromParent();
    TimeMan::callAfterNextFrame(&TitleScreen::spinComplete);
}

void DailySpin::refreshSigns() {
    _signs->setMultiplier(_multiplier);
    _signs->setCurrentSpinScore(_spinTokens);
    _signs->setTotalSpinScore(_tokensSinceOpening);
}

void DailySpin::onFrame(const UpdateEvent& frame) {
    // The rate is in degrees a second: 360 at a step of 1/60 second turns the wheel by 6 degrees.
    if (_freeRate != 0) _wheel->setRotation(_wheel->rotation() + _freeRate * frame.UpdateIdealDelta);
    _coins->frameUpdate(frame.UpdateIdealDelta);
    // Once the wheel is stopping, the flipper is still moved while it is bent, until an ease takes
    // it back to 0.
    if (!_wheel->stopping || (_flipper->rotation() != 0 && !_flipperReturn)) moveFlipper();
    _lastRotation = _wheel->rotation();
}

// Derives the bend from how far the last peg has gone past. Turning clockwise at rotation 0, the
// peg is 8.5 degrees on and the bend is about -29.6. At 5 it is 13.5 on, the bend would be about
// -42, beyond the limit, and the flipper is let go. So a peg holds it for about 10 of every 15
// degrees.
void DailySpin::moveFlipper() {
    double turned = _wheel->rotation();
    // fmod keeps the sign of its first argument. Bringing the angle to the side of the turn makes
    // the flipper bend one way for clockwise and the other way for counterclockwise.
    if (_clockwise && turned < 0) turned += 360;
    if (!_clockwise && turned > 0) turned -= 360;
    const double pastPeg = std::fmod(turned + (_clockwise ? 8.5 : -1), PEG_SPACING);
    const double bend = -toDegrees(std::atan(3.8 * std::tan(toRadians(pastPeg))));

    if (std::abs(bend) <= FLIPPER_LIMIT) {
        // The next peg has caught the flipper on its way back; the ease would otherwise go on
        // pulling it to 0.
        if (_flipperReturn) std::exchange(_flipperReturn, {})->terminate();
        _flipper->setRotation(bend);
    } else if (std::abs(turned - _lastRotation) > PEG_SPACING) {
        _flipper->setRotation(0);
    } else if (_flipper->rotation() != 0 && !_flipperReturn) {
        _flipperReturn = GenericEaser::rotateTo(_flipper, 0, 0.05);
    }
}

void DailySpin::onPress(const platform::PointerEvent& event) {
    if (!_touchEnabled || !angleOnWheel(*this, event.position)) return;
    // The sweep is measured from the first move inside the ring, not from the press.
    _dragStartAngle.reset();
    _drags = platform::app().addEventListener(platform::MOUSE_MOVE, {this, &DailySpin::onDrag});
    _dragEnds = platform::app().addEventListener(platform::MOUSE_UP, {this, &DailySpin::endDrag});
}

void DailySpin::onDrag(const platform::PointerEvent& event) {
    const std::optional<double> angle = angleOnWheel(*this, event.position);
    // A pointer that strays outside the ring does not end the drag; it counts again when it
    // returns.
    if (!angle) return;
    if (!_dragStartAngle) _dragStartAngle = angle;
    const double sweep = Util::angleBetween(*angle, *_dragStartAngle);
    if (std::abs(sweep) < ACTIVEATION_ANGLE) return;
    // Ended before the spin is started, so that the rest of the same sweep cannot ask for another.
    endDrag();
    triggerSpin(sweep > 0);
}

void DailySpin::endDrag() {
    _drags.reset();
    _dragEnds.reset();
}

// Changes a resting free wheel for a paid one in four steps, about 1.4 seconds in all: shrink and
// darken (0.5), whirl (0.3), then in swapWheels() turn to the resting angle (0.3) and grow (0.3).
// For any other wheel it does nothing.
void DailySpin::transitionFromFreeWheel() {
    if (!_wheel->isFree() || _wheel->rotating()) return;
    if (_recoil) _recoil->terminate();
    // Put at the free wheel's index, so that it too lies beneath the frame and the flipper.
    const auto paid = addChildAt(make<Wheel>(*_art, false), getChildIndex(_wheel));
    paid->setVisible(false);
    // The flipper stays as it stands until the paid wheel is back at full size.
    _frames.reset();
    // Holds off both triggerSpin() and close() during the change.
    _wheel->setRotating(true);
    _wheel->stopping = true;

    const auto whirl = [this, paid, resting = _wheel->rotation()] {
        SoundEffects::play(SoundEffects::Whoosh);
        // Two full turns, so the free wheel ends the whirl looking as it did at rest.
        GenericEaser::rotateTo(_wheel, resting + 720, 0.3, GenericEaser::ACCEL,
                               {this, [=, this] { swapWheels(paid, resting); }});
    };
    GenericEaser::ease(_wheel, 0.5, GenericEaser::ACCELDEACCEL, {this, whirl})
        ->addProp("scale", 1, 0.8)
        ->addProp({_wheel, &Wheel::setDarken}, 1, 0.3);
}

void DailySpin::swapWheels(const Ref<Wheel>& paid, double restingRotation) {
    // From here `_wheel` is the paid one for all other methods. `free` keeps the old wheel alive,
    // as its place, scale, shade and rotation are still read below, even after its removal.
    const Ref<Wheel> free = std::exchange(_wheel, paid);
    paid->setVisible(true);
    paid->setPosition(free->position());
    paid->setScale(free->scaleX());
    paid->setDarken(free->darken());
    // It counts as rotating until it is back at full size, so that no spin begins in between.
    paid->setRotating(true);
    paid->stopping = true;
    free->removeFromParent();
    // The lights hung on the wheel that has just left and must move to the new one.
    _lights->addToWheel(*paid);

    const auto grow = [this, paid] {
        const auto grown = [this, paid] {
            paid->setRotating(false);
            // The flipper follows the wheel again, now that it is back at full size.
            _frames = TimeMan::frameListen({this, &DailySpin::onFrame});
        };
        GenericEaser::scaleTo(paid, 1, 1, 0.3, GenericEaser::BACK, {this, grown});
        GenericEaser::ease(paid, 0.3)->addProp({paid, &Wheel::setDarken}, paid->darken(), 1);
    };
    // Takes over at the angle where the free wheel stopped and ends at the one it had before the
    // change.
    GenericEaser::ease(paid, 0.3, Power(0, 3), {this, grow})->addProp("rotation", free->rotation(), restingRotation);
}
