// The placard of a mode: its title, what cards are worth in it, and a light that flies to the score meter.
#include "pelmo/table/placards/GameBoardEffectModePlacard.h"

#include "glimmet/elements/GlimImage.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "pelmo/assets/PlacardImages.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/effects/BezierTranslate.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/hud/HUDContainer.h"
#include "pelmo/table/hud/HudStarMeter.h"
#include "pelmo/table/modes/GameBoardEffects.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// Shows a mode's title with a line of card values and a light, which flies to the score meter
// after the placard has been up for a time. show() puts the parts back in place and schedules
// sendMultiplier(); hide() cancels that call and, unless forced, sends a light that has not left
// yet. For the flight the light moves from the placard to the placard's parent.
constexpr double LINE_Y = 70;
constexpr double LIGHT_SCALE = 1.2;
// Seconds.
constexpr double FLIGHT_TIME = 0.5;

// Textures are compared by identity, and a line that is neither of the two named here gets the
// flawless light.
const char* lightFor(const Ref<GlimTexture>& line) {
    if (line == PlacardImages::PelmoSubtext) return "light_pelmo0002";
    return line == PlacardImages::VaveSubtext ? "light_vave0002" : "light_flawless0002";
}

} // namespace

GameBoardEffectModePlacard::GameBoardEffectModePlacard(const Ref<GlimTexture>& texture,
                                                       const Ref<GlimTexture>& cardsWorthTexture)
    : GameBoardEffectPlacard(texture) {
    _cardsWorth = addChild(PlacardImages::buildPlacard(cardsWorthTexture));
    _light = addImage(Textures::MiscGame->getTexture(lightFor(cardsWorthTexture)));
    _light->center();
    _cardsWorth->setPosition(_cardsWorth->x() - _light->pictureSize().x / 2, LINE_Y);
}

void GameBoardEffectModePlacard::show() {
    // Pelmo mode has overtaken the two that it is made of.
    if (GameBoard::Singleton->pelmoMode() && _placardImage->texture() != PlacardImages::PelmoMode) {
        // The queue may have started it before telling it its id.
        return TimeMan::callAfterNextFrame({this, &GameBoardEffectModePlacard::deQueue});
    }
    // A placard can be shown more than once, so the flag, the faded line and the light are reset
    // from the last showing.
    _multiplierSent = false;
    _cardsWorth->setAlpha(1);
    placeLight();
    TimeMan::callAfter({this, &GameBoardEffectModePlacard::sendMultiplier}, PlacardOnScreenTime);
    GameBoardEffectPlacard::show();
}

// At the end of the line.
void GameBoardEffectModePlacard::placeLight() {
    const double lineWidth = _cardsWorth->pictureSize().x * _cardsWorth->scaleX();
    // Takes the light back from the parent, where the last flight left it.
    addChild(_light);
    _light->setScale(LIGHT_SCALE);
    _light->setPosition(_cardsWorth->x() + (lineWidth + _light->pictureSize().x * LIGHT_SCALE) / 2, LINE_Y);
    _light->setVisible(true);
}

void GameBoardEffectModePlacard::hide(bool forceHide) {
    TimeMan::cancelCall({this, &GameBoardEffectModePlacard::sendMultiplier});
    // Must come before the base class's hide(), which ends the showing. When a placard bypasses
    // the queue, show() and hide() run back to back, and the light leaves from here.
    if (isShowing() && !_multiplierSent && !forceHide) sendMultiplier();
    GameBoardEffectPlacard::hide();
}

void GameBoardEffectModePlacard::sendMultiplier() {
    GenericEaser::fadeOut(_cardsWorth, 0.3);
    flyLightToScore();
    _multiplierSent = true;
}

void GameBoardEffectModePlacard::flyLightToScore() {
    const Ref<GameBoard> board = GameBoard::Singleton.lock();
    if (!board || !board->NewHUD || !parent()) return;
    // Measured while the light is still on the placard; once it has changed parents, its own
    // coordinates mean another place.
    const Point start = placeOf(*_light);
    const Point end = board->NewHUD->starMeter()->getBonusPosition(HudStarMeter::PELMO);
    // Drawn as large as it was on the placard, which may be drawn smaller.
    const double scale = LIGHT_SCALE * scaleX();
    parent()->addChild(_light)->setPosition(start);
    _light->setScale(scale);
    // The two middle points bend the path: it leaves down and to the left, and reaches the meter
    // from below on the right.
    make<BezierTranslate>(_light, start, start + Point{-150, 150}, end + Point{100, 150}, end, FLIGHT_TIME,
                          GenericEaser::ACCELDEACCEL, Callback<>(this, &GameBoardEffectModePlacard::onLightLanded));
    GenericEaser::scaleTo(_light, scale * 1.3, scale * 1.3, FLIGHT_TIME, GenericEaser::WAVE)->Reset = true;
}

void GameBoardEffectModePlacard::onLightLanded() {
    _light->setVisible(false);
    // The HUD's light is updated only on landing, and the board is checked again because it may
    // have gone during the flight.
    if (GameBoard::Singleton && GameBoard::Singleton->GameEffects) GameBoard::Singleton->GameEffects->updateHUDLight();
}
