// The start of a stroke: making up the pile, dealing under the banner, counting in and the opening draw.
#include "base/Numbers.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/elements/GlimRect.h"
#include "messages/proto/perks.pb.h"
#include "messages/proto/store.pb.h"
#include "pelmo/assets/PlacardImages.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/HoleScreens.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/core/ports/TournamentScreens.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/HoleLayout.h"
#include "pelmo/model/player/PrizeClaims.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/rules/ChallengeTypes.h"
#include "pelmo/rules/Dealing.h"
#include "pelmo/rules/DrawDeck.h"
#include "pelmo/rules/PileMaking.h"
#include "pelmo/table/board/BoardEvents.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/board/TableauFit.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/cards/TimerDisplay.h"
#include "pelmo/table/carousel/StoreInHoleBase.h"
#include "pelmo/table/helpers/BonusCard.h"
#include "pelmo/table/hud/CardFrame.h"
#include "pelmo/table/hud/HUDContainer.h"
#include "pelmo/table/hud/HoleProgress_v2.h"
#include "pelmo/table/hud/PauseHUD.h"
#include "pelmo/table/modes/FlawlessMode.h"
#include "pelmo/table/modes/GreatShotMeter.h"
#include "pelmo/table/objectives/ChallengeUI.h"
#include "pelmo/table/objectives/HoleChallenge.h"
#include "pelmo/table/objectives/NewChallengeInfoPopUp.h"
#include "pelmo/table/tutorials/Tutorial.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// Their tutorials bring the draw pile in later.
constexpr int FIRST_HOLE = 1;
constexpr int DRAW_PILE_INTRO_HOLE = 3;
constexpr int DEFAULT_STREAK_UNLOCK_HOLE = 4;

// Seconds.
constexpr double SLIDE_IN_TIME = 0.6;
constexpr double DEAL_INTERVAL = 0.01;
constexpr double AFTER_BANNER_DELAY = 0.4;
constexpr double SHADE_OPENS_AFTER = 1;
constexpr double SHADE_CLOSES_AFTER = 3.5;
constexpr double OPENING_DELAY = 0.1;
constexpr double CLOCK_START_DELAY = 2.8;

constexpr double BANNER_DARKNESS = 0.5;

// Never on a tutorial hole. Otherwise the player must have seen the meter's tutorial or be beyond
// the unlock hole: with the default of 4, hole 4 itself does not count and hole 5 does.
bool streakMeterRunsOn(const HoleDescriptor& hole) {
    if (hole.isTutorial()) return false;
    const msg::PremiumItem* item = PremiumItems::getItem(PremiumItems::ITEMID_GREATSHOT);
    const int unlockHole = item ? item->min_holeid() : DEFAULT_STREAK_UNLOCK_HOLE;
    return Settings::hasSeen(Settings::TUTORIAL_GREATSHOT) || hole.id() > unlockHole;
}

// A missing item counts as past, so it holds nothing back. With an item, the player's current hole
// must be greater than its minimum, not equal to it.
bool isPast(const msg::PremiumItem* item) {
    return !item || PlayerItems::getCurrentHoleID() > item->min_holeid();
}

} // namespace

// Starts a chain that runs through prepareStroke, startDeal, postIntroContinue, startTutorial,
// readyPlayBegin and openStroke to gameBegin, where play opens. Much of it waits on timers and
// callbacks, and the hole may end meanwhile, so prepareStroke, startTutorial, readyPlayBegin,
// openStroke and gameBegin each test GameOver again.
void GameBoard::gameBeginSequence() {
    forgetTableau();
    TopBar::port().setCurrentHUDState(_hudState);
    if (CurrentRound == 0) {
        slidePilesIn();
    } else {
        prepareStroke();
    }
    // On a later stroke the pile has been made by now; on the first it has not, because
    // prepareStroke still waits for the slide and the intro.
    BoardEvents::tableauBegin(*this);
    PauseHUD::instance()->setText(strokeText());
}

std::string GameBoard::strokeText() const {
    // CurrentRound counts from zero, so the first stroke of a par 3 hole passes x = 1 and y = 3.
    return L("STROKE", {{"x", CurrentRound + 1}, {"y", Hole->par()}});
}

// Moves the card frame and the draw area together from SLIDE_DISTANCE off to their home positions.
// Only the frame's easing carries the callback, so the intro starts once.
void GameBoard::slidePilesIn() {
    const Callback<> intro(this, [this] {
        if (!GameOver) Tutorial::startIntro(this, {this, &GameBoard::prepareStroke});
    });
    GenericEaser::ease(_cardFrame, SLIDE_IN_TIME, GenericEaser::ACCELDEACCEL, intro)
        ->addProp("y", _cardFrameY + SLIDE_DISTANCE, _cardFrameY);
    GenericEaser::ease(DrawArea, SLIDE_IN_TIME, GenericEaser::ACCELDEACCEL)
        ->addProp("y", _drawPileY + SLIDE_DISTANCE, _drawPileY);

    if (Hole->id() == DRAW_PILE_INTRO_HOLE) _cardFrame->setCardsLeft(0);
    // The button is hidden as well as its container, because prepareStroke shows the container
    // again as soon as the pile has cards.
    if (Hole->id() == FIRST_HOLE || Hole->id() == DRAW_PILE_INTRO_HOLE) {
        DrawButton->setVisible(false);
        DrawButtonContainer->setVisible(false);
    }
}

// Builds the stroke in a fixed order: the tableau and the pile, then the power-ups that ride on
// pile cards, then the foundation cards, and the tutorial's setup last. The deal starts only after
// that.
void GameBoard::prepareStroke() {
    if (GameOver) return;
    if (CurrentRound == 0) {
        makeFirstPile();
    } else {
        makeLaterPile();
    }
    if (Draw->length() > 0) {
        closeHoleFailMini();
        Store->hideAttention();
    }

    const bool rules52 = shouldUse52CardDeckRules();
    // Under the 52-card rules each stroke takes in the hole's power-ups again; otherwise only the
    // first does.
    if (CurrentRound == 0 || rules52) {
        PileMaking::insertHolePowerups(*Draw, Hole->getDrawPilePowerups(rules52).value_or(std::vector<int>()));
    }
    insertPerkPowerups();
    if (!Hole->shouldDisableTableauScripting()) insertFoundationCards(*CurrentLayout, *Draw);
    Tutorial::setupTutorial(this);

    // Read from the finished pile, after every step above that may have changed it.
    if (isLimitedDeck()) _cardFrame->setCardsLeft(Draw->length());
    DrawButtonContainer->setVisible(Draw->length() > 0);

    // These modes show the objective and the stroke's banner first. In the others play goes on as
    // soon as the time returned by startDeal is over.
    if (Hole->gameMode().endAfterLastTableau) {
        showChallengeInfo({this, &GameBoard::showStrokeAndDeal});
    } else {
        postIntroContinue(startDeal());
    }
}

// The first tableau is dealt from the draw pile itself. Under the 52-card rules what is left of
// that deck is the pile, in the order it has; otherwise a limited pile is filled up and
// neighbouring values are separated.
void GameBoard::makeFirstPile() {
    layOutTableau(*Draw);
    if (shouldUse52CardDeckRules()) return;
    if (isLimitedDeck()) PileMaking::fillTo(*Draw, Hole->getNumCardsToAddToDrawPile(0));
    Draw->ensureNoAdjacentValues();
}

// Deals the tableau from a new deck, so that the pile left from the last stroke doesn't pay for
// it. An unlimited pile then stays as it is, and the new deck is dropped.
void GameBoard::makeLaterPile() {
    DrawDeck deck(Rand);
    layOutTableau(deck);
    if (!isLimitedDeck()) return;
    if (shouldUse52CardDeckRules()) {
        // With carry-over off the old pile is emptied, and the rest of the new deck becomes the
        // whole pile; with it on, that rest joins the old cards.
        if (!GameSettings::Setting52Card_CarryOverDrawPile) Draw->setLength(0);
        Draw->appendDeck(deck, false);
    } else if (const int extra = Hole->getNumCardsToAddToDrawPile(CurrentRound); extra > 0) {
        PileMaking::fillTo(deck, extra);
        Draw->appendDeck(deck);
    } else {
        PileMaking::refreshFaces(*Draw, deck);
    }
}

// The deck is the draw pile on the first stroke and a temporary one later. The cards only wait in
// CardsToDeal here; dealCard puts them on the board one at a time.
void GameBoard::layOutTableau(DrawDeck& deck) {
    CardsToDeal = GameCard::fromDealt(
        dealLayout(*CurrentLayout, deck, {HoleLayout::hazardsEnabled(), Hole->shouldDisableTableauScripting()}));
    for (const auto& card : CardsToDeal) {
        if (card->HazardType == HazardKind::Crabgrass) addCrabgrassCard(card);
    }
    // Critters come last, as they replace cards that must already be laid out.
    addCritterCardsToTableau(deck);
}

void GameBoard::addCritterCardsToTableau(DrawDeck& deck) {
    if (shouldUse52CardDeckRules() && GameSettings::Setting52Card_NoCritterCard) return;
    const auto pool = Hole->getBonusCards();
    if (!pool) return;
    for (DeckCard& replaced :
         BonusCard::addBonusCards(CardsToDeal, false, CurrentRound, *MasterRand, *pool, Hole->id())) {
        // A card that a critter displaces goes back to the deck that the tableau came from, which
        // on the first stroke is the draw pile.
        deck.addCard(std::move(replaced));
    }
}

void GameBoard::insertPerkPowerups() {
    // The index of the top card. On the first stroke it moves one down after the first power-up:
    // with 20 cards in the pile, the first rides on 19 and the rest on 18. On later strokes they
    // all go to 19.
    const bool firstStroke = CurrentRound == 0;
    int index = Draw->length() - 1;
    const auto insertAllOf = [&](int type) {
        const PerkBuffList* entries = getActivePerkBuff(type);
        if (!entries) return;
        for (const auto& entry : *entries) {
            Draw->insertPowerupAt(toInt(entry->getValue()), index);
            // The opening draw takes the top card, and hands out only one power-up.
            if (firstStroke) index = Draw->length() - 2;
        }
    };
    // Hole perks go in once a hole and board perks on every stroke. Both calls share the index, so
    // on the first stroke board perks go below the top if a hole perk has taken it.
    if (firstStroke) insertAllOf(msg::PerkBuff::START_HOLE_POWERUP);
    insertAllOf(msg::PerkBuff::START_BOARD_POWERUP);
}

void GameBoard::showChallengeInfo(const Callback<>& onComplete) {
    // Shown once at most: the flag is set on the first call even if the settings then suppress the
    // panel. Whichever way it goes, onComplete is called or passed on, because the deal waits for
    // it.
    if (std::exchange(ChallengeInfoShown, true)) return onComplete();
    if (Hole->isTournament()) {
        if (GameSettings::ShowChallengeInfoTournament)
            return TournamentScreens::port().showChallengeInfo(Hole, onComplete);
    } else if (GameSettings::ShowChallengeInfo && !Store->isTutorialHole() && Holechallenge &&
               Holechallenge->type != ChallengeTypes::CLEARTAB) {
        // The objective in play, which a perk may have turned into clearing the cards.
        return make<NewChallengeInfoPopUp>(Hole, onComplete)->show();
    }
    onComplete();
}

void GameBoard::showStrokeAndDeal() {
    if (GameOver) return;
    darken(BANNER_DARKNESS);
    // The time it returns is not used, since here the stroke goes on from the end of the banner
    // and not from the end of the deal.
    startDeal();
    HoleProgress_v2::show({this, [this] {
                               if (GameOver) return;
                               postIntroContinue(AFTER_BANNER_DELAY);
                               // In the leeway period the shade stays up.
                               if (!InLeewayPeriod) GenericEaser::fadeOut(EndGameDarken, DARKEN_TIME);
                           }});
}

void GameBoard::darken(double alpha) {
    // Fading alone would not bring back a shade that had been made invisible.
    EndGameDarken->setVisible(true);
    GenericEaser::ease(EndGameDarken, DARKEN_TIME, GenericEaser::LINEAR)->addProp("alpha", 0, alpha);
}

// Starts the timer that deals the cards and returns the seconds until the last one has landed,
// with one interval to spare: 28 cards take 0.01 * 29 plus the flight time.
double GameBoard::startDeal() {
    const int count = static_cast<int>(CardsToDeal.size());
    // Each card's place is recorded twice, first as the layout has it and then as fitted under the
    // HUD. The first record must be made before fitTableauUnderHUD moves the cards.
    _strokeCards.clear();
    const bool underLesson = Tutorial::dropsPanelOver(*this);
    for (const auto& card : CardsToDeal)
        _strokeCards.push_back({card, {card->position(), card->rotation(), !card->Facedown}, {}});
    fitTableauUnderHUD(CardsToDeal, underLesson);
    for (StrokeCard& entry : _strokeCards) entry.fitted = entry.card->position();
    SoundEffects::play("deal");
    if (count > 0) TimeMan::callAfter({this, &GameBoard::dealCard}, DEAL_INTERVAL, count);
    return DEAL_INTERVAL * (count + 1) + DEAL_FLIGHT_TIME;
}

void GameBoard::dealCard() {
    if (GameOver || CardsToDeal.empty()) return;
    // Held by its own reference, because erasing the entry releases the one in the list.
    const Ref<GameCard> card = CardsToDeal.front();
    CardsToDeal.erase(CardsToDeal.begin());
    addCard(card);
}

void GameBoard::postIntroContinue(double delay) {
    if (CurrentRound == 0) {
        if (streakMeterRunsOn(*Hole)) GreatShot->start();
        NewHUD->show();
        // A hole without an objective, or an objective without a display, skips the shade. Both
        // delays count from now, so the shade is open for 2.5 seconds.
        if (const Ref<ChallengeUI> meter = Holechallenge ? Holechallenge->ui() : nullptr) {
            TimeMan::callAfter({meter, &ChallengeUI::showShade}, SHADE_OPENS_AFTER);
            TimeMan::callAfter({meter, &ChallengeUI::hideShade}, SHADE_CLOSES_AFTER);
        }
        showBuffsRow(true);
    }
    TimeMan::callAfter({this, &GameBoard::startTutorial}, delay);
}

void GameBoard::showBuffsRow(bool show) {
    _hudState->setBuffs(show);
    _hudState->updateHUD();
}

void GameBoard::startTutorial() {
    // The answer is kept, as shouldShowRatePrompt allows no prompt on a tutorial hole.
    if (!GameOver) TutorialHole = Tutorial::startTutorial(this, {this, &GameBoard::readyPlayBegin});
}

void GameBoard::readyPlayBegin() {
    if (GameOver) return;
    double delay = OPENING_DELAY;
    PlacardImages::bind();
    // An untimed hole opens after 0.1 seconds. On a timed one the count sounds at 0.1 and again
    // ReadyTime later, and the stroke opens PlayTime after that.
    if (!TimeKeeper->Untimed) {
        TimeMan::callAfter({this, &GameBoard::showReady}, delay);
        TimeMan::callAfter({this, &GameBoard::showPlay}, delay + ReadyTime);
        delay += ReadyTime + PlayTime;
    }
    TimeMan::callAfter({this, &GameBoard::openStroke}, delay);
}

void GameBoard::showReady() {
    SoundEffects::play("count");
}

void GameBoard::showPlay() {
    PlacardImages::fadeInFlyOut(PlacardImages::buildDynamicPlacard(L["PLAY"]));
    SoundEffects::play("count");
}

void GameBoard::openStroke() {
    if (GameOver) return;
    // A later stroke normally keeps the discard that is showing. It draws anyway if a board perk
    // is active and the next card carries a power-up, which would otherwise wait for the player's
    // first draw.
    const bool perkWaits = getPerkBuffValue(msg::PerkBuff::START_BOARD_POWERUP).active && nextCarriesRider(true);
    if (!VisibleDiscard || perkWaits) {
        // gameBegin goes along as the completion. If drawing is barred at the moment, drawDiscard
        // calls it straight away, so the stroke still begins.
        drawDiscard(false, true, {this, &GameBoard::gameBegin});
    } else {
        gameBegin();
    }
}

void GameBoard::gameBegin() {
    if (GameOver) return;
    Running = true;
    BetweenRounds = false;
    _strokeOpen = true;
    // Play is open already, but the clock starts 2.8 seconds later.
    TimeMan::callAfter({TimeKeeper, &TimerDisplay::start}, CLOCK_START_DELAY);
    _frames = TimeMan::frameListen({this, &GameBoard::onFrameUpdate});
    resetIdleness();
    FlawlessMode::setActive(true);

    Store->show();
    if (CurrentRound == 0 && Holechallenge) Holechallenge->start();
    Store->setStoreItemInUse(false, PremiumItems::ITEMID_ANTIHAZARD);

    const auto pauseBar = PauseHUD::instance();
    // What follows is for the first stroke only; later the pause bar is in place and just needs
    // enabling.
    if (CurrentRound > 0) return pauseBar->enable();
    pauseBar->setText(strokeText());
    pauseBar->show();
    // Inserted at the index of PowerupDarken, which pushes that one up, so the bar lies right
    // below it and is dimmed with the cards.
    CardStage->addChildAt(pauseBar, CardStage->getChildIndex(PowerupDarken));
    if (TolvanePelmo::TriggerRatingDialog) showRatingPrompt();
}

// All conditions must hold, among them a second session or later and a rating prize not yet
// claimed. Items that cannot be found don't stand in the way, as isPast lets them through.
bool GameBoard::shouldShowRatePrompt() const {
    if (LocalStorage::getRateOptOut() || !isPast(PremiumItems::getItem(GameSettings::RatingIncentiveBonusItem))) {
        return false;
    }
    return TolvanePelmo::TriggerRatingDialog && !TolvanePelmo::RatingDialogShownThisSession && !TutorialHole &&
           PlayerItems::getCurrentHoleID() > GameSettings::StoreUnlockHole &&
           LocalStorage::Data()["SessionCount"].asInt() > 1 &&
           isPast(PremiumItems::getPowerupUnlockAtHole(Hole->id())) && PlayerItems::hasUnclaimedRatePrize();
}

void GameBoard::showRatingPrompt() {
    if (shouldShowRatePrompt()) {
        HoleScreens::port().showRatingDialog();
        TolvanePelmo::RatingDialogShownThisSession = true;
    }
    // Cleared even if no dialog came up, so a trigger that was turned down doesn't carry over to a
    // later hole.
    TolvanePelmo::TriggerRatingDialog = false;
}
