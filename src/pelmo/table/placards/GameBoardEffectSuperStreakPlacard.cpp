// The placard of a super streak: its length on a pair of cards, and the bonus points that fly to the score.
#include "pelmo/table/placards/GameBoardEffectSuperStreakPlacard.h"

#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/assets/CardImages.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/assets/TextStyles.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Platform.h"
#include "pelmo/effects/BezierTranslate.h"
#include "pelmo/effects/ParticleBurst.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/hud/HUDContainer.h"
#include "pelmo/table/hud/HudStarMeter.h"
#include "pelmo/table/modes/GreatShotMeter.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// Runs one streak notice from trigger to dismissal. triggerBonus stores what to announce and asks
// for a place in the queue; show then starts a chain of timers. A bonus notice pops its points on
// the placard, flies them to the star meter and hides when they land, while a plain notice hides
// after a fixed time. The points text moves to the board's effects layer for the flight and isn't
// put back, so a placard serves for one bonus.
constexpr double MIDDLE_X = AppBase::ScreenWidth / 2.0;
// Applied twice: to the rear card within the pair and to the pair as a whole. The front card thus
// leans by -20 degrees and the rear one by -40.
constexpr double FAN_ANGLE = -20;
// Seconds.
constexpr double POP_TIME = 0.4;
constexpr double FLIGHT_TIME = 0.5;

Ref<GlimTextRendered> makePointsText() {
    clips::TextFormat format;
    format.font = TextStyles::EMBEDDED_FONT_GAME;
    format.size = 40;
    format.color = 0xFF9900;
    format.align = clips::TextAlign::Center;
    const auto text = make<GlimTextRendered>(300, 110, "", format);
    text->setFilters({clips::Filter::bevel(3, 90, 0xFEFB60, 1, 0xFFCC00, 1, 3, 3, 2),
                      clips::Filter::glow(0x970101, 0.85, 5, 5, 10), clips::Filter::dropShadow(4, 45, 0, 0.6, 3, 3)});
    text->center();
    return text;
}

} // namespace

GameBoardEffectSuperStreakPlacard::GameBoardEffectSuperStreakPlacard(const Ref<GlimTexture>& texture)
    : GameBoardEffectPlacard(texture) {
    _cardBonus = addChild(makePointsText());
    _cardBonus->setPosition(MIDDLE_X, 55);
    _cardBonus->setScale(0.6);
    _cardBonus->setAlpha(0);
    buildCards();
}

void GameBoardEffectSuperStreakPlacard::buildCards() {
    // Index 0 puts the cards beneath the points text, which the constructor has already added.
    _cardStreakContainer = addChildAt(make<GlimElementContainer>(), 0);
    const auto backs = _cardStreakContainer->addChild(make<GlimElementContainer>());
    const auto behind = backs->addImage(CardImages::CardBackTexture, 5, 25, 1, 1, FAN_ANGLE);
    const auto front = backs->addImage(CardImages::CardBackTexture);
    const Point size = front->pictureSize();
    // Both cards take the middle of their bottom edge as their origin, so they fan out from there
    // as a held hand does. The number is lifted by half a card's height for the same reason, to
    // sit in the middle of the front card.
    for (const auto& back : {behind, front}) {
        back->setOffsetX(size.x / 2);
        back->setOffsetY(size.y);
    }

    const auto format = TextStyles::getTextFormat(TextStyles::IVORY_OUTLINE, 50, clips::TextAlign::Center);
    _cardStreak = backs->addChild(make<GlimTextRendered>(size.x, size.y, "", format));
    _cardStreak->setFilters(TextStyles::getTextFilters(TextStyles::IVORY_OUTLINE, 50));
    _cardStreak->center();
    _cardStreak->setY(-size.y / 2);

    const double scale = 0.75 * Platform::current().cardPDAdjust();
    backs->setScale(scale);
    backs->setRotation(FAN_ANGLE);
    backs->setPosition(size * (scale / 2));
    // The width of one card as drawn, leaving its lean out of account. setStreak lays out the row
    // from it, so the cards have to be built first.
    _cardStreakWidth = size.x * scale;
}

// Places title and cards as one row about the middle of the screen. With a title 400 wide and
// cards 80 wide, the title's x lies 40 to the right of the middle and the container's 200 to the
// left.
void GameBoardEffectSuperStreakPlacard::setStreak(int streak) {
    _cardStreak->setText(std::to_string(streak));
    _placardImage->setX(MIDDLE_X + _cardStreakWidth / 2);
    const double titleWidth = _placardImage->pictureSize().x * _placardImage->scaleX();
    _cardStreakContainer->setX(_placardImage->x() - titleWidth / 2 - _cardStreakWidth / 2);
    _cardBonus->setText(L("SUPER_STREAK_BONUS", {{"points", GreatShotMeter::streakToPoints(streak)}}));
}

void GameBoardEffectSuperStreakPlacard::triggerBonus(int newStreak, bool bonus) {
    if (isShowing() || _queueID != NOT_QUEUED) return;
    _bonus = bonus;
    // The flag and the texts must be in place before enterQueue, since show may run inside that
    // call and reads _bonus.
    setStreak(newStreak);
    // Points fly to the score even when there is no room for their placard.
    if (!enterQueue() && bonus) bypassDisplay();
}

void GameBoardEffectSuperStreakPlacard::show() {
    // A bonus notice sets no time for hiding here: its points appear after 0.5 s, take off 1.15 s
    // later and land after another 0.5 s, about 2.15 s in all, and the landing hides it. A plain
    // one hides at 2.0 s.
    if (_bonus) {
        TimeMan::callAfter({this, &GameBoardEffectSuperStreakPlacard::showPoints}, SHOW_TIME);
    } else {
        TimeMan::callAfter({this, &GameBoardEffectSuperStreakPlacard::hideInTurn}, PlacardOnScreenTime + SHOW_TIME);
    }
    GameBoardEffectPlacard::show();
}

void GameBoardEffectSuperStreakPlacard::showPoints() {
    GenericEaser::scaleTo(_cardBonus, 1, 1, POP_TIME, GenericEaser::BOUNCE);
    // Full opacity comes at two thirds of the pop, so the end of the bounce is seen clearly.
    GenericEaser::fadeIn(_cardBonus, POP_TIME * 2 / 3);
    TimeMan::callAfter({this, &GameBoardEffectSuperStreakPlacard::flyPointsToScore},
                       POP_TIME + PlacardOnScreenTime / 2);
}

void GameBoardEffectSuperStreakPlacard::flyPointsToScore() {
    const Ref<GameBoard> board = GameBoard::Singleton.lock();
    // The board is held weakly and may have gone since the timer was set. Without it or its HUD
    // there is nowhere to fly to, but the placard must still hide to give up its turn.
    if (!board || !board->NewHUD) return hide();
    SoundEffects::play(SoundEffects::GreatShotStreakEnd);
    // Taken while the text is still a child of the placard, because its position is then relative
    // to the placard and scaled with it. After the move to the effects layer the same sum would
    // give a wrong place.
    const Point start = placeOf(*_cardBonus);
    const Point end = board->NewHUD->starMeter()->getScorePosition();
    // Drawn as large as it was on the placard, which may be drawn smaller.
    const double scale = scaleX();
    // The control points lie a third of the way in from each end and 200 further down. From (100,
    // 300) to (700, 60) they are (300, 500) and (500, 260), so the points dip before they rise to
    // the score.
    const double third = (end.x - start.x) / 3;
    const auto land = [this, end, layer = board->StageEffects] {
        GenericEaser::fadeOut(_cardBonus, 0.2, {}, true);
        burstAt(layer, end, Particles::FireworksConfig, 0.2);
        hide();
    };
    board->StageEffects->addChild(_cardBonus)->setPosition(start);
    // The new parent doesn't apply the placard's scale, so it is multiplied in by hand. On a
    // placard drawn at 0.8, text at full size starts at 0.8 and shrinks to 0.4.
    _cardBonus->setScale(_cardBonus->scaleX() * scale);
    GenericEaser::scaleTo(_cardBonus, 0.5 * scale, 0.5 * scale, FLIGHT_TIME, GenericEaser::ACCEL);
    make<BezierTranslate>(_cardBonus, start, start + Point{third, 200}, end + Point{-third, 200}, end, FLIGHT_TIME,
                          GenericEaser::ACCELDEACCEL, Callback<>(this, land));
}
