// The roll-up's placard, glint, bonus line and flying cards.
#include "pelmo/screens/hole/EndGameScoreRollup.h"

#include "base/Numbers.h"
#include "glimmet/text/GlimTextRendered.h"
#include "messages/proto/perks.pb.h"
#include "pelmo/assets/Music.h"
#include "pelmo/assets/PauseableSoundEffect.h"
#include "pelmo/assets/PlacardImages.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/assets/TextStyles.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/effects/BezierTranslate.h"
#include "pelmo/rules/DrawDeck.h"
#include "pelmo/rules/LeftoverBonus.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/hud/HUDContainer.h"
#include "pelmo/table/hud/HudStarMeter.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

#include <fmt/format.h>

namespace {

// Seconds.
constexpr double ENTER_TIME = 0.3;
constexpr double EXIT_TIME = 0.3;
// Added to the entry time, so the first card leaves 0.4 seconds after the start.
constexpr double FIRST_CARD_DELAY = 0.1;
constexpr double HOLD_TIME = 2;
constexpr double AFTER_CARDS_DELAY = 0.3;
// How long to wait before asking again whether the star meter has come to rest.
constexpr double METER_WAIT = 1;
constexpr double WIDE_GLINT_TIME = 2;
constexpr double NARROW_GLINT_TIME = 0.6;
constexpr double FLIGHT_TIME = 0.5;
constexpr double FLIGHT_FADE_TIME = 0.05;

constexpr double PLACARD_Y = 10;
constexpr double DIP = 40;
constexpr double BONUS_FONT_SIZE = 45;
constexpr double FLIGHT_END_Y = 70;

std::string bonusLine(const GameBoard& board, int cards) {
    const PerkBuffList* perks = board.getActivePerkBuff(msg::PerkBuff::POINTS_LEFTOVER_DRAW);
    // With no perk in force the factor is 1, and of several the first one counts.
    const double factor = perks && !perks->empty() ? perks->front()->getValue() : 1;
    // Under these rules the line gives one total; otherwise it gives points per card times cards.
    // If a card were worth 100 and the factor 1.5, four cards would read 150 x 4.
    if (board.shouldUse52CardDeckRules())
        return L["CARD_BONUS"] + Util::numberFormat(LeftoverBonus::forCards(cards, factor, true));
    return fmt::format("{}{} x {}", L["CARD_BONUS"],
                       Util::numberFormat(toInt(GameSettings::LeftoverDrawBonusPoints * factor)),
                       Util::numberFormat(cards));
}

void flyOff(const Ref<GameCard>& card) {
    const Point start{GameBoard::DRAW_X, GameBoard::DECK_Y};
    // Towards the star meter, at the right edge of the table's band.
    const Point end = GameBoard::toTableLayers(
        {AppBase::tableBandOffset() + AppBase::tableBandWidth() - Util::randRange(100, 300), FLIGHT_END_Y});
    card->setPosition(start);
    make<BezierTranslate>(card, start, Point{start.x + 50, end.y + 200}, end, std::nullopt, FLIGHT_TIME,
                          GenericEaser::ACCELDEACCEL);
    // The value eased is the seconds left, from 0.5 down to 0. Alpha stays at 1 until 0.05 are
    // left, and is 0.5 at 0.025, so the card fades just as it arrives.
    const auto fade = [card](double secondsLeft) { card->setAlpha(std::min(1.0, secondsLeft / FLIGHT_FADE_TIME)); };
    GenericEaser::scaleTo(card, card->scaleX() / 2, card->scaleY() / 2, FLIGHT_TIME, GenericEaser::LINEAR)
        ->addProp("rotation", 0, Util::randRange(360, 720) * FLIGHT_TIME)
        ->addProp(fade, FLIGHT_TIME, 0);
}

} // namespace

EndGameScoreRollup::EndGameScoreRollup(bool showBonus, bool allCardsCleared)
    : _showBonusText(showBonus)
    , _allCardsCleared(allCardsCleared) {
    setName("scoreRollup");
    setInteractive(false);
}

EndGameScoreRollup::~EndGameScoreRollup() = default;

// Brings in the placard, sends off the leftover cards one by one, then leaves and calls onDone.
// The steps run on timers, each booking the next. The placard comes first because enter needs its
// height, and the bonus text before the test on the card count, which it sets. Without cards the
// placard is held and close is due at 2.3 seconds.
void EndGameScoreRollup::start(const Callback<>& onDone, const Callback<>& onScoreUpdate) {
    Music::stop();
    Music::stopGameLoop();
    Music::play(Music::Score, false, [] { Music::play(Music::Title); });
    _onDone = onDone;
    _onUpdateFunction = onScoreUpdate;

    addPlacard();
    if (_showBonusText) addBonusText();
    enter();
    if (_cardsLeftToAnimate > 0) {
        TimeMan::callAfter({this, &EndGameScoreRollup::stepCard}, ENTER_TIME + FIRST_CARD_DELAY);
    } else {
        TimeMan::callAfter({this, &EndGameScoreRollup::close}, ENTER_TIME + HOLD_TIME);
    }
}

void EndGameScoreRollup::addPlacard() {
    _clearedText = addChild(
        _allCardsCleared ? PlacardImages::buildPlacard(PlacardImages::HoleCleared)
                         : PlacardImages::buildDynamicPlacard(LocalizedStrings::toUpperCase(L["OOC_STROKE_OVER"])));
    _clearedText->setPosition(0, PLACARD_Y);
    // The mask shares the placard's texture, offset and position, so the glints show on the
    // placard's shape and not around it.
    const auto mask = addChild(make<GlimImage>(_clearedText->texture()));
    mask->setOffsetX(_clearedText->offsetX());
    mask->setOffsetY(_clearedText->offsetY());
    mask->setPosition(_clearedText->position());
    mask->setVisible(false);

    const Point size = _clearedText->pictureSize();
    const auto addGlint = [&](double width) {
        auto bar = addChild(make<GlimImage>(Textures::SquareMask));
        bar->center();
        // Twice the placard's height, so that the bar still spans it when tilted.
        bar->setScale(width / bar->pictureSize().x, 2 * size.y / bar->pictureSize().y);
        bar->setRotation(40);
        bar->setPosition(-size.x / 2, PLACARD_Y);
        bar->setColorTransform({.alphaMultiplier = 0.6, .redOffset = 255, .greenOffset = 255});
        // Both factors at one add the bar's light to what lies beneath instead of covering it.
        bar->SourceBlend = bar->DestinationBlend = BlendFactor::One;
        bar->setMask(mask);
        return bar;
    };
    _strokeSheen = addGlint(50);
    _strokeSheen2 = addGlint(25);
}

void EndGameScoreRollup::addBonusText() {
    const GameBoard& board = *TolvanePelmo::CurrentBoard;
    // Leaves the card count untouched, so start takes the path without cards.
    if (board.ScoreBonus() == 0 || board.Draw->length() == 0) return;
    _cardsLeftToAnimate = board.Draw->length();
    // Spreads 2 to 20 cards over about a second: 4 cards leave 0.25 apart. The limits take over
    // outside that range, with 0.5 for a single card and 0.05 for 40, which then take two seconds.
    _delayBetweenCards = std::clamp(1.0 / _cardsLeftToAnimate, 0.05, 0.5);
    const auto text =
        addChild(make<GlimTextRendered>(500, 150, bonusLine(board, _cardsLeftToAnimate),
                                        TextStyles::getTextFormat(TextStyles::YELLOW_GAME, BONUS_FONT_SIZE)));
    text->setFilters(TextStyles::getTextFilters(TextStyles::YELLOW_GAME, BONUS_FONT_SIZE));
    text->center();
    text->setPosition(0, PLACARD_Y + 60);
}

void EndGameScoreRollup::enter() {
    const double restY = AppBase::ScreenHeight / 2.0 - DIP;
    const auto dip = [this, restY] {
        if (_endAnimation) return;
        // The rise takes 0.225 seconds and this dip 0.075, together the entry time that start
        // counts on for its timers.
        GenericEaser::ease(this, 0.25 * ENTER_TIME, GenericEaser::WAVE, {this, &EndGameScoreRollup::sweepGlint})
            ->addProp("y", restY, restY + DIP)
            ->Reset = true;
    };
    setX(AppBase::ScreenWidth / 2.0);
    GenericEaser::ease(this, 0.75 * ENTER_TIME, GenericEaser::ACCEL, {this, dip})
        ->addProp("y", AppBase::ScreenHeight + _clearedText->pictureSize().y, restY);
}

void EndGameScoreRollup::sweepGlint() {
    if (_endAnimation) return;
    const auto sweep = [](const Ref<GlimImage>& bar, double time) {
        // The bar waits at minus half the placard's width, so negating its x takes it to the
        // opposite edge.
        GenericEaser::translateTo(bar, -bar->x(), bar->y(), time, GenericEaser::LINEAR);
    };
    sweep(_strokeSheen, WIDE_GLINT_TIME);
    // Starts at 0.6 and ends at 1.2 seconds, when the wide glint is 60 percent across, so the
    // narrow one overtakes it. It holds the bar itself, not the roll-up, and can outlive it.
    TimeMan::callAfter([sweep, bar = _strokeSheen2] { sweep(bar, NARROW_GLINT_TIME); }, NARROW_GLINT_TIME);
}

void EndGameScoreRollup::stepCard() {
    if (_endAnimation) return;
    // The count is tested before it drops: with 3 cards, three calls see 3, 2 and 1 and send a
    // card, and the fourth sees 0 and books the close.
    if (_cardsLeftToAnimate-- <= 0) {
        if (_sound) _sound->stop();
        return TimeMan::callAfter({this, &EndGameScoreRollup::close}, AFTER_CARDS_DELAY);
    }
    // The score callback runs before the card is drawn from the deck.
    _onUpdateFunction();
    GameBoard& board = *TolvanePelmo::CurrentBoard;
    if (const auto card = board.drawNextCard()) flyOff(board.CardEffects->addChild(card));
    TimeMan::callAfter({this, &EndGameScoreRollup::stepCard}, _delayBetweenCards);
    _sound = SoundEffects::play("holeScoreCardBonus");
}

void EndGameScoreRollup::close() {
    if (_endAnimation) return;
    const Callback<> again{this, &EndGameScoreRollup::close};
    // The exit waits while the star meter is still moving, asking again once a second.
    if (TolvanePelmo::CurrentBoard->NewHUD->starMeter()->getAnimating()) return TimeMan::callAfter(again, METER_WAIT);
    // Drops a close that is still booked, so the exit does not start a second time from it.
    TimeMan::cancelCall(again);
    const auto done = [this] {
        // Must come before cleanup, which clears the callback.
        _onDone.callOnce();
        cleanup();
    };
    GenericEaser::translateTo(this, x(), AppBase::ScreenHeight + _clearedText->pictureSize().y, EXIT_TIME,
                              GenericEaser::POWERIN, {this, done});
}

void EndGameScoreRollup::cleanup() {
    // Leaving the parent may drop the last other reference, so this one keeps the object until the
    // end of the method.
    const Ref<EndGameScoreRollup> self = this;
    // Timers and easings still pending see this flag and return. A cleanup that comes before the
    // exit has finished ends the roll-up without calling onDone.
    _endAnimation = true;
    _onDone = _onUpdateFunction = nullptr;
    removeChildren();
    removeFromParent();
    if (const auto sound = std::exchange(_sound, {})) sound->stop();
}
