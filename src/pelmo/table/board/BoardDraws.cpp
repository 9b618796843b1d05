// The draw pile and the discard piles that it feeds.
#include "base/SeededRand.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/elements/GlimTarget.h"
#include "glimmet/particle/GlimEmitter.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/rules/MagicDeal.h"
#include "pelmo/rules/MiniLog.h"
#include "pelmo/rules/PileMaking.h"
#include "pelmo/table/board/BoardEvents.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/FlipToDiscard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/carousel/StoreInHoleBase.h"
#include "pelmo/table/carousel/StoreInHoleItemBase.h"
#include "pelmo/table/hud/CardFrame.h"
#include "pelmo/table/modes/FlawlessMode.h"
#include "pelmo/table/modes/GreatShotMeter.h"
#include "pelmo/table/modes/LongDrive.h"
#include "pelmo/table/objectives/HoleChallenge.h"
#include "pelmo/table/powerups/Buffs.h"
#include "pelmo/table/powerups/CardsGoneWild.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

#include <algorithm>

namespace {

// Runs the draw pile and the one or two discard piles it feeds. A draw enters through drawDiscard
// and ends as a power-up, a streak payout or a card. A card is recorded by setDiscard as soon as
// it is drawn and given a rising number, while setVisibleDiscard puts it on show later, when its
// flight is over, and uses that number to turn away late arrivals. OnCardDrawComplete holds what
// the caller wants done afterwards, across all these detours.
constexpr const char* XRAY = "xray";

// Seconds.
constexpr double FLAWLESS_FAREWELL = 1;
constexpr double XRAY_RETURN_DELAY = 2;
constexpr double ADD_CARD_INTERVAL = 0.13;
constexpr double HIDE_TIME = 0.3;

constexpr double HIDE_DISTANCE = 200;
constexpr double SPARKLE_INSET = 3;
// The newest discards never come back to the pile.
constexpr int PLAYED_CARDS_KEPT = 2;

// Copies what the magic deal needs to choose a card. The discard is the last one drawn, which may
// still be in flight, and stays unset if there is none.
MagicDeal::Table viewOf(const GameBoard& board) {
    MagicDeal::Table table{.cardsOnBoard = board.CardsOnBoard, .xRay = Buffs::isActive(XRAY)};
    for (const auto& card : board.ClickableCards) {
        table.clickable.push_back(
            {{card->Value, card->Suit}, card->isLocked(), card->HazardType == HazardKind::SandWedge});
    }
    if (board.CurrentDiscard) table.discard = board.CurrentDiscard->Value;
    return table;
}

} // namespace

bool GameBoard::isLimitedDeck() const {
    // Without a hole the pile counts as unlimited.
    return Hole && Hole->gameMode().isLimitedDrawPile;
}

bool GameBoard::shouldUse52CardDeckRules() const {
    return GameSettings::Setting52Card_Force52CardDeck ||
           (GameSettings::Setting52Card_Use52CardDeckForTournament && Hole && Hole->isTournament());
}

double GameBoard::drawPileX() const {
    return DoubleDeal || FlawlessMode::isSuperFlawless() ? DOUBLEDRAW_X : DRAW_X;
}

double GameBoard::discardX(bool leftDiscard) const {
    if (!DoubleDeal) return DISCARD_X;
    return leftDiscard ? DOUBLEDISCARD1_X : DOUBLEDISCARD2_X;
}

// ---- Drawing

bool GameBoard::drawDiscard(bool forceDraw, bool allowPowerupDraw, Callback<> onComplete) {
    // A refused draw still reports completion, or a stroke waiting for its opening card would
    // never begin.
    if (!CanDraw && !forceDraw) {
        onComplete();
        return false;
    }
    OnCardDrawComplete = std::move(onComplete);
    resetIdleness();

    // Noted before anything leaves the pile, since the checks below need to know whether this draw
    // found a card.
    const bool hasNext = nextInPile(allowPowerupDraw) != nullptr;
    // A power-up handed out replaces the whole draw: the streak, the objective and the flawless
    // state are left as they were.
    if (nextCarriesRider(allowPowerupDraw) && !GameOver && handOutRider(allowPowerupDraw)) return false;
    if (!hasNext) OnCardDrawComplete.callOnce();

    FlawlessMode::beforeDraw();
    const bool wasFlawless = FlawlessMode::isFlawlessOrSuperFlawless();
    // True when the player draws although cards could still be played. The shake both shows and
    // counts those cards, and it doesn't run at all for a free discard or outside flawless play.
    const bool passedOver = !NextDiscardIsFree && FlawlessMode::getActive() && shakeAvailableCards() > 0;

    const bool opensPile = !VisibleDiscard;
    // The opening draw is not the player's choice, so it ends no streak.
    const int streakCards = opensPile ? 0 : GreatShot->numBonusCards();
    // This bonus is paid before the card is drawn. Nothing has left the pile yet; drawAfterPayout
    // comes back for the card through a click on the draw button.
    if (streakCards > 0 && GameSettings::GreatShotBonusType() == GameSettings::GREAT_SHOT_PLUS_CARDS) {
        payStreakBeforeDraw(wasFlawless && passedOver);
        return false;
    }
    if (!opensPile) {
        GreatShot->cardDrawn();
        if (hasNext) Longdrive->cardDrawn();
    }

    const Ref<GameCard> card = drawNextCard();
    if (!card) {
        onEmptyDraw(streakCards > 0 && GameSettings::GreatShotBonusType() != GameSettings::GREAT_SHOT_POINTS);
        return false;
    }
    if (!opensPile && Holechallenge) Holechallenge->cardDrawn(passedOver, card);
    Minilog->draw(1);
    // setDiscard runs before the flight begins, so the card counts as the current discard at once,
    // and its number goes along for the landing.
    flyDrawnCard(card, setDiscard(card));

    // A free discard is used up here and spares the drive; any other draw resets it.
    if (!std::exchange(NextDiscardIsFree, false)) resetDrive();
    BetweenRounds = false;
    if (passedOver) Minilog->mistake();
    return true;
}

// The proxy card goes first if the caller accepts it and it holds power-ups. Otherwise it is the
// top card, or null on an empty pile.
DeckCard* GameBoard::nextInPile(bool withProxy) const {
    return withProxy && Draw->numProxyPowerups() > 0 ? &Draw->getProxyCard() : Draw->getTopCard();
}

bool GameBoard::nextCarriesRider(bool withProxy) const {
    const DeckCard* next = nextInPile(withProxy);
    // Both counts must be positive: the one on the card and the total that the pile still allows.
    return next && next->numInsertedPowerups() > 0 && Draw->numPowerups() > 0;
}

// Whether the power-up took the place of the draw.
bool GameBoard::handOutRider(bool allowPowerupDraw) {
    // A draw that may not give out power-ups moves them to a lower card first, so that they stay
    // in the pile when the top card goes.
    if (!allowPowerupDraw) {
        PileMaking::passTopRidersDown(*Draw);
        return false;
    }
    if (!drawPowerup(*nextInPile(true))) return false;
    // With no discard showing the stroke still needs a card. The remaining riders move down before
    // the second draw, or it could hand out another power-up instead.
    if (!VisibleDiscard) {
        PileMaking::passTopRidersDown(*Draw);
        drawDiscard(true, true, OnCardDrawComplete);
    }
    return true;
}

bool GameBoard::drawPowerup(DeckCard& card) {
    const int itemID = card.drawPowerup();
    if (!Store || !Store->movePowerupCardToFreeSlot(itemID, DrawButton->x(), DrawButton->y(), false)) return false;
    SoundEffects::playCardDrawSound();
    BoardEvents::powerupAwarded(itemID);
    // Lowered by hand, as nextCarriesRider reads this total along with the card's own count.
    Draw->setNumPowerups(Draw->numPowerups() - 1);
    return true;
}

void GameBoard::payStreakBeforeDraw(bool flawlessJustEnded) {
    // The pile stays locked until drawAfterPayout opens it, so no tap can start another draw
    // during the payout or the wait before it.
    setDrawClickable(false);
    const Callback<> pay(this, [this] { GreatShot->cardDrawn({this, &GameBoard::drawAfterPayout}); });
    if (flawlessJustEnded) {
        TimeMan::callAfter(pay, FLAWLESS_FAREWELL);
    } else {
        pay();
    }
}

void GameBoard::drawAfterPayout() {
    // A frame takes one move, and the player's own must not cost the draw.
    if (Running && LastMoveFrameNumber == CurrentFrameNumber) {
        // This frame's move is taken, so it tries again a frame later with the pile still locked.
        return TimeMan::callAfter({this, &GameBoard::drawAfterPayout}, TimeMan::frameTime());
    }
    // Must come before the click below, since drawDiscard refuses to draw while CanDraw is false.
    setDrawClickable(true);
    // The draw ends the move that the player made before the payout, and leaves this frame's move to the player:
    // a tap that comes in right after it is taken.
    const std::optional<uint32_t> playersMove = LastMoveFrameNumber;
    // A stroke that waits for its opening draw begins without it.
    if (!cardClicked(DrawButton)) OnCardDrawComplete.callOnce();
    LastMoveFrameNumber = playersMove;
}

Ref<GameCard> GameBoard::drawNextCard(bool leftDiscard) {
    // An empty limited pile gives no card, which callers must check for; an unlimited one takes in
    // another deck and goes on.
    if (Draw->length() == 0) {
        if (isLimitedDeck()) return {};
        Draw->addDeck();
    }
    // Under the 52-card rules the order of the pile stands. Otherwise the magic deal picks the
    // card with the board in view.
    const DeckCard drawn =
        shouldUse52CardDeckRules() ? Draw->drawCard() : _magicDeal->draw(*Draw, viewOf(*this), GuaranteedPlayableLeft);
    if (isLimitedDeck()) {
        if (Draw->length() == 0) DrawButtonContainer->setVisible(false);
        _cardFrame->setCardsLeft(Draw->length());
    }

    const auto card = make<GameCard>(drawn.Value, drawn.Suit);
    card->setScale(DECK_SCALE);
    card->setDiscarded(true, leftDiscard);
    // Called after the draw, so that the x-ray shows the new top card and not the one just taken.
    setXRayCard();
    ++DrawCount;
    return card;
}

void GameBoard::flyDrawnCard(const Ref<GameCard>& card, int index) {
    const bool twoPiles = DoubleDeal || FlawlessMode::isSuperFlawless();
    // With two piles a draw takes a second card for the left one. The right card left the pile
    // earlier, in drawDiscard.
    if (twoPiles) drawLeftDiscard();
    // In this mode the card is put on show at once, without a flight.
    if (CardsGoneWild::isActive()) {
        setVisibleDiscard(card, index);
    } else {
        FlipToDiscard::flipCardToDiscard(card, this, index, drawPileX(), twoPiles ? DOUBLEDISCARD2_X : DISCARD_X);
    }
}

void GameBoard::drawLeftDiscard(bool doubleInit) {
    // A power-up on the next card takes the place of the left card. If nothing is showing yet, a
    // full draw follows to supply a discard.
    if (nextCarriesRider(false) && !GameOver && drawPowerup(*Draw->getTopCard())) {
        if (!VisibleDiscard) drawDiscard(false, true, OnCardDrawComplete);
        return;
    }
    const Ref<GameCard> card = drawNextCard(true);
    if (!card) return;
    if (doubleInit && !BetweenRounds) card->setAlpha(0);
    FlipToDiscard::flipCardToDiscard(card, this, setDiscard(card, true), DOUBLEDRAW_X, DOUBLEDISCARD1_X, true,
                                     doubleInit);
}

void GameBoard::onDrawComplete() {
    // If play has no discards on record, another card is drawn and the waiting callback moves on
    // to that draw. Emptying the member first keeps it from being held twice.
    if (PlayedPile.empty() && !BetweenRounds && !GameOver) {
        drawDiscard(false, true, std::exchange(OnCardDrawComplete, {}));
    } else {
        OnCardDrawComplete.callOnce();
    }
}

void GameBoard::setDrawClickable(bool clickable) {
    DrawButton->setInteractive(clickable);
    DrawArea->setInteractive(clickable);
    DrawHitArea->setInteractive(clickable);
    // Touch input alone is not enough: drawDiscard can also be called from code, and CanDraw is
    // what stops it there.
    CanDraw = clickable;
}

void GameBoard::resetDrive() {
    Longdrive->resetDrive();
}

// ---- The discard piles

int GameBoard::setDiscard(Ref<GameCard> card, bool leftDiscard) {
    (leftDiscard ? CurrentDiscard2 : CurrentDiscard) = card;
    PlayedPile.push_back(card);
    // Numbers start at 1 after forgetDiscards, so a shown index of 0 means that nothing has been
    // shown.
    return ++NumDiscarded;
}

// Puts a landed card on show unless a newer one is there: if 9 shows, 8 arriving late is removed.
// A left card without DoubleDeal, a sand wedge, and a card landing between rounds with no discard
// showing are removed too. A larger index than has been given out is cut to the newest: with 9
// discards, 50 is stored as 9, and the tenth still gets through.
bool GameBoard::setVisibleDiscard(Ref<GameCard> card, int indexPos, bool leftDiscard, bool doubleInit) {
    if (!card->IsDiscard) return false;
    Ref<GameCard>& shown = leftDiscard ? VisibleDiscard2 : VisibleDiscard;
    int& shownIndex = leftDiscard ? VisibleDiscard2Index : VisibleDiscardIndex;
    if ((leftDiscard && !DoubleDeal) || indexPos <= shownIndex || (BetweenRounds && !VisibleDiscard) ||
        card->HazardType == HazardKind::SandWedge) {
        card->removeFromParent();
        return false;
    }

    // Later discards must still count as newer.
    shownIndex = std::min(indexPos, NumDiscarded);
    // The same card may be shown again, and must not be removed then.
    if (shown && shown != card) shown->removeFromParent();
    shown = card;
    card->setScale(DECK_SCALE);
    card->setPosition(discardX(leftDiscard), doubleInit ? AppBase::ScreenHeight / 2.0 : DECK_Y);
    DrawArea->addChild(card);
    showJokerState(*card);
    return true;
}

void GameBoard::showJokerState(const GameCard& shown) {
    const bool storeHasJoker = Store && PremiumItems::getItemByName("joker");
    if (shown.isJoker()) {
        const double top = shown.y() - shown.cardImage()->pictureSize().y / 2;
        GophersWildParticles->setPosition(shown.x(), top + SPARKLE_INSET);
        // Two jokers in a row keep the sparkle going instead of restarting it.
        if (!GophersWildParticles->running()) GophersWildParticles->start(GlimEmitter::FOREVER, false);
        if (storeHasJoker) Store->setStoreItemInUse(true, PremiumItems::ITEMID_JOKER);
        return;
    }
    if (GophersWildParticles->running()) GophersWildParticles->stop();
    const auto jokerItem = storeHasJoker ? Store->getStoreItem(PremiumItems::ITEMID_JOKER) : nullptr;
    // Only a joker slot still marked as in use plays the landing sound, so an ordinary card on an
    // ordinary card stays silent.
    if (jokerItem && jokerItem->inUse()) {
        SoundEffects::play("powerupJokerLand");
        Store->setStoreItemInUse(false, PremiumItems::ITEMID_JOKER);
    }
}

// The numbers and the shown indexes must go back together. If 9 were still on record as shown, the
// next nine discards, numbered from 1, would be turned away as old. The cards themselves are not
// taken off the draw area here.
void GameBoard::forgetDiscards() {
    VisibleDiscard.reset();
    VisibleDiscard2.reset();
    VisibleDiscardIndex = 0;
    VisibleDiscard2Index = 0;
    NumDiscarded = 0;
    PlayedPile.clear();
}

// ---- The pile itself

void GameBoard::setXRayCard() {
    if (!Buffs::isActive(XRAY)) return;
    const DeckCard* top = Draw->getTopCard();
    // The frame gets a card of its own to show, not the one in the pile, and null when the pile is
    // empty.
    _cardFrame->setXRayCard(top ? make<GameCard>(top->Value, top->Suit) : nullptr);
}

void GameBoard::addCardsToDrawPile(int howmany) {
    addCardsToDrawPile(howmany, {});
}

void GameBoard::addCardsToDrawPile(int howmany, std::vector<DeckCard> cards, bool animate) {
    if (howmany == 0) return;
    // A negative number takes cards away, but no more than there are: -5 on a pile of 3 becomes
    // -3.
    howmany = std::max(howmany, -Draw->length());
    if (Draw->length() + howmany > 0) {
        closeHoleFailMini();
        if (PremiumItems::isActive(PremiumItems::getItemByName(XRAY))) {
            TimeMan::callAfter({this, [this] { _cardFrame->activateXRayVision(true); }}, XRAY_RETURN_DELAY);
        }
    }

    const auto showCount = [this] { _cardFrame->setCardsLeft(Draw->length()); };
    // The first change happens at once and, when animated, the others follow 0.13 seconds apart:
    // five cards arrive at 0, 0.13, 0.26, 0.39 and 0.52.
    for (size_t step = 0; step < static_cast<size_t>(std::abs(howmany)); ++step) {
        const std::optional<DeckCard> given = step < cards.size() ? std::optional(cards[step]) : std::nullopt;
        const auto change = [this, given, howmany] {
            if (howmany > 0) {
                // Cards given by the caller are used first. Any further ones are made only when
                // their turn comes, from the played cards as they are then.
                Draw->addCard(given ? *given : makeExtraCard());
            } else if (Draw->length() > 0) {
                Draw->drawCard();
            }
        };
        if (!animate || step == 0) {
            change();
            continue;
        }
        TimeMan::callAfter({this,
                            [change, showCount] {
                                change();
                                showCount();
                            }},
                           ADD_CARD_INTERVAL * static_cast<double>(step));
    }
    showCount();
    // Works for an animated gain as well: the first card is in already, so an empty pile shows its
    // button straight away.
    DrawButtonContainer->setVisible(Draw->length() > 0);
}

// Looks the hole up again by its ID and takes the list from there. Without a hole nothing is
// inserted, and a hole without a list passes an empty one.
void GameBoard::insertPlusFivePowerups() {
    const Ref<HoleDescriptor> hole = Hole ? MapCourses::getHoleByID(Hole->id()) : nullptr;
    if (hole) Draw->insertPlusFivePowerups(hole->getPlusFivePowerups().value_or(std::vector<int>()));
}

DeckCard GameBoard::makeExtraCard() {
    const int played = static_cast<int>(PlayedPile.size());
    // With ten played cards the bound below is 7, so indexes 8 and 9, the newest two, are never
    // taken.
    if (shouldUse52CardDeckRules() && GameSettings::Setting52Card_PullPlusCardsFromDraw && played > PLAYED_CARDS_KEPT) {
        const auto place =
            PlayedPile.begin() + PlayRand->randUint(static_cast<uint32_t>(played - PLAYED_CARDS_KEPT - 1));
        // Copied before the erase, which releases the pile's own reference.
        const Ref<GameCard> card = *place;
        PlayedPile.erase(place);
        // A card without a playing suit has left the played cards all the same, but a random card
        // is returned in its place.
        if (card->hasPlayingSuit()) return {{card->Value, card->Suit}};
    }
    return {randomPlayingCard(*PlayRand)};
}

// Both targets are measured from the home positions, so hiding twice moves nothing further. With
// `remove` the draw area and the frame are taken away once the slide ends.
void GameBoard::hideDrawPile(bool hide, bool remove) {
    const double offset = hide ? HIDE_DISTANCE : 0;
    GenericEaser::translateTo(DrawArea, DrawArea->x(), _drawPileY + offset, HIDE_TIME, GenericEaser::LINEAR, {},
                              remove);
    GenericEaser::translateTo(_cardFrame, _cardFrame->x(), _cardFrameY + offset, HIDE_TIME, GenericEaser::LINEAR,
                              remove ? Callback<>(_cardFrame, &CardFrame::remove) : Callback<>());
    DrawHitArea->setInteractive(!hide);
}
