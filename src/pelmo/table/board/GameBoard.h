// The engine of one hole: its state, its display tree and its flow. Each section has a source file of its own.
#pragma once

#include "base/EventDispatcher.h"
#include "base/Subscription.h"
#include "base/Value.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/model/tournaments/TournamentResult.h"
#include "pelmo/table/board/TableauFit.h"
#include "pelmo/ui/widgets/HUDState.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace msg {
class GameStart;
class GameStartReply;
} // namespace msg

class CardFrame;
class ChallengeEvent;
class DrawDeck;
class GameBoardEffects;
class GameCard;
class GenericEaser;
class GlimElementContainer;
class GlimEmitter;
class GlimRect;
class GlimTarget;
class GreatShotMeter;
class HUDContainer;
class HoleChallenge;
class HoleDescriptor;
class HoleLayout;
class LongDrive;
class MagicDeal;
class MiniLog;
class PerkBuffEvent;
class Powerups;
class ScoreDisplay;
class SeededRand;
class StoreInHoleBase;
class TimerDisplay;
struct ActiveModes;
struct DeckCard;
struct ServerError;

namespace Scoring {
struct Situation;
}
namespace platform {
class Timer;
}

using CardList = std::vector<Ref<GameCard>>;

// A board plays one hole and is never reused; it may still be read after `cleanup`. Wherever an operation takes
// `leftDiscard` it means the second pile of a double deal, which lies to the right of the main one.
class GameBoard : public EventDispatcher, public IHUDController {
public:
    // The newest board. TolvanePelmo::CurrentBoard owns it.
    static inline WeakRef<GameBoard> Singleton;

    // Seconds.
    static constexpr double PELMO_MODE_DELAY = 1.5;
    static constexpr double ReadyTime = 1.4;
    static constexpr double PlayTime = 1.4;
    static constexpr double TimeOverLeeway = 1.4;

    // The middles of the piles on the screen.
    static constexpr double DRAW_X_BASE = 375;
    static constexpr double DISCARD_X_BASE = 512;
    static constexpr double DOUBLEDRAW_X_BASE = 280;
    static constexpr double DOUBLEDISCARD1_X_BASE = 583;
    static constexpr double DOUBLEDISCARD2_X_BASE = 465;
    static constexpr double DECK_Y_BASE = 695;
    // The same in the table's layers (tableScale), which a large layout lowers: each board sets them as it is built and
    // again when the stage takes another size.
    static inline double DRAW_X = DRAW_X_BASE;
    static inline double DISCARD_X = DISCARD_X_BASE;
    static inline double DOUBLEDRAW_X = DOUBLEDRAW_X_BASE;
    static inline double DOUBLEDISCARD1_X = DOUBLEDISCARD1_X_BASE;
    static inline double DOUBLEDISCARD2_X = DOUBLEDISCARD2_X_BASE;
    static inline double DECK_Y = DECK_Y_BASE;
    static inline double DECK_SCALE = 1;
    // On the screen: where the layout's space lands once grown by the layout scale about the screen's middle, and
    // raised as far as keeps its lowest cards clear of the piles (layoutOffsetAt).
    static inline double LayoutOffsetX = 0;
    static inline double LayoutOffsetY = 0;

    // The tableau, the piles and the cards' effects lie in layers that draw the cards' art, loaded at the launch's
    // scale, grown to the present one about the screen's middle: 1 until the stage takes a shape of another scale.
    static double tableScale();
    // A point of the screen in the space of those layers.
    static Point toTableLayers(Point onScreen);
    // Where a point of the layout's space lies on the screen, as the layers that are not grown have it.
    static Point layoutOnScreen(Point laid);
    // Where a card of the layout's space lies in the tableau's layer.
    static Point tableauPlace(Point laid);

    // A discard index that setVisibleDiscard never finds too old.
    static constexpr int NEWEST_DISCARD = std::numeric_limits<int>::max();

    // For developers: holes are played as sweeper holes.
    static inline bool SweeperMode = false;

    // ---- Set-up (GameBoard.cpp)

    // Puts a new board, built and reset, in the place of TolvanePelmo::CurrentBoard. `startMapGame` comes next.
    static Ref<GameBoard> setupBoard(const Ref<HoleDescriptor>& hole);
    // Takes the current board off the stage and drops it, tearing it down first if its hole still runs.
    static void clearBoard();

    GameBoard();
    ~GameBoard() override;

    void init(const Ref<HoleDescriptor>& hole);
    void reset();
    void startMapGame(const Ref<HoleDescriptor>& holeData);
    uint32_t getMasterSeed() const;
    Ref<HUDState> getHUDState() override { return _hudState; }

    // ---- Perks and buffs (BoardPerks.cpp)

    // Null for a type without entries, and without a snapshot.
    const PerkBuffList* getActivePerkBuff(int type) const;
    // The sum. Without a snapshot, of those running now.
    PerkBuffValue getPerkBuffValue(int type) const;
    std::vector<int> getActivePerkBuffIDs(bool includeBuffs = true, bool includePerks = false) const;
    // Each tells whether its perk is active.
    bool applyStartingCardTotal();
    bool applyFlawlessHoleStart();
    bool applySuperStreakStart();

    // ---- The start of a stroke (BoardDeal.cpp)

    void gameBeginSequence();
    void gameBegin();
    bool shouldShowRatePrompt() const;
    void showRatingPrompt();

    // ---- Taps and plays (BoardPlays.cpp)

    // Whether the tap was acted on.
    bool cardClicked(Ref<GameCard> card);
    void playCard(Ref<GameCard> card, bool leftDiscard);
    // Clears and scores a card that a helper card or a power-up has hit; taking its picture away is up to them.
    void helperPlayCard(Ref<GameCard> card);
    void playBonusCard(Ref<GameCard> card);
    // Scores the card, and gives the points.
    int applyCardHit(Ref<GameCard> card);
    void sendToDiscard(Ref<GameCard> card, bool leftDiscard = false, bool applyHit = true);
    void sendToDiscardHazard(Ref<GameCard> card, bool leftDiscard = false);
    void playRandomCardHit();
    ActiveModes activeModes() const;
    Scoring::Situation scoringSituation() const;

    // ---- The tableau (BoardTableau.cpp)

    // The cards in CardHolder, from the bottom up.
    CardList tableauCards() const;
    void addCard(Ref<GameCard> card);
    void setCardClickable(Ref<GameCard> card, bool clickable = true);
    void removeCard(Ref<GameCard> card);
    void checkBoardClear();
    void replaceCard(Ref<GameCard> card);
    void addCrabgrassCard(Ref<GameCard> card);
    void removeCrabgrassCard(Ref<GameCard> card);
    void explodeCrabgrassCard(Ref<GameCard> card);
    // A clickable card that is neither a hazard nor a helper card, or empty.
    Ref<GameCard> getRandomUncoveredCard() const;
    // With the cards of the strokes to come.
    int getNumberRemainingCardsInHole() const;

    // ---- The piles (BoardDraws.cpp)

    bool isLimitedDeck() const;
    bool shouldUse52CardDeckRules() const;
    // Whether a card was drawn; handing out a power-up does not count.
    bool drawDiscard(bool forceDraw = false, bool allowPowerupDraw = true, Callback<> onComplete = {});
    // Empty when a limited pile has run out.
    Ref<GameCard> drawNextCard(bool leftDiscard = false);
    // Whether the card's first power-up went to the store.
    bool drawPowerup(DeckCard& card);
    void drawLeftDiscard(bool doubleInit = false);
    void onDrawComplete();
    void setDrawClickable(bool clickable);
    // Gives the card's discard index.
    int setDiscard(Ref<GameCard> card, bool leftDiscard = false);
    // Whether the card is shown: one that lands after a newer one is not.
    bool setVisibleDiscard(Ref<GameCard> card, int indexPos, bool leftDiscard = false, bool doubleInit = false);
    void setXRayCard();
    // They go to the bottom, the given cards first. A negative count takes cards off the top.
    void addCardsToDrawPile(int howmany);
    void addCardsToDrawPile(int howmany, std::vector<DeckCard> cards, bool animate = false);
    // After cards were bought: the drops that the hole in the map's catalogue gives them.
    void insertPlusFivePowerups();
    void hideDrawPile(bool hide, bool remove = false);
    void resetDrive();

    // ---- Stuck, idle or away (BoardIdle.cpp)

    // On either discard.
    bool isPlayable(const Ref<GameCard>& card) const;
    HoleInPlay::CardCounts cardCounts() const;
    // Gives the number of playable cards that were shaken.
    int shakeAvailableCards(bool includePowerups = false, bool endFlawlessOnFail = true);
    void shakeCard(const Ref<GameCard>& card);
    void showHoleFailUpsell();
    void showHoleFailMini();
    // Closes the out-of-cards screen for good; `closeHoleFailMini` keeps it for next time.
    void hideHoleFailMini();
    void closeHoleFailMini();
    void triggerChallengeFail();
    void resetIdleness();
    void clearSuggested();
    // A playable card, else the draw button.
    Ref<GameCard> findSuggestedMove() const;
    void highlightSuggested();
    void playNextPlayable();
    // Pauses nest.
    void onPause(bool stopMusic = true);
    void onResume();

    // ---- Modes and the objective's reward (BoardModes.cpp)

    bool flawlessMode() const;
    bool vaveMode() const;
    bool pelmoMode() const { return PelmoMode; }
    void setFlawless(bool on);
    void setVaveMode(bool on);
    void enableDoubleDeal();
    void endDoubleDeal();
    void triggerSuperStreak(bool bonus);
    void convertRandomCardsToHelper(int numToTurn, bool replaceInDraw = false, double interval = 0,
                                    const Callback<>& onConvertStarted = {}, const Callback<>& onConvertCompleted = {});
    void triggerChallengeComplete();

    // ---- Undo (BoardUndo.cpp)

    bool canRudorodaLastCard() const;
    // The card that an undo would uncover on that pile, or empty.
    Ref<GameCard> getNextPlayedCard(bool leftDraw) const;
    void rudorodaLastCard();
    // Of that pile in a double deal, otherwise of all; empty when there is none.
    Ref<GameCard> newestPlayedCard(bool leftDiscard, const Ref<GameCard>& except = {}) const;
    // For a played card that has become the top one again; it may still be in flight.
    void showDiscardAgain(const Ref<GameCard>& card, int indexPos, bool leftDiscard);

    // ---- The end of a stroke, and the score (BoardStrokes.cpp)

    void cleared();
    void nextBoard();
    bool MetChallenge() const;
    int ScoreBase() const;
    // For the seconds or the draw cards left after the last stroke. The roll-up moves it into ScoreBase.
    int ScoreBonus() const;
    int TotalScore() const;
    int NumStarsEarned() const;
    int NumBonusStars() const;
    // All strokes were played, with a star and the objective met.
    bool holeSucceeded() const;
    // The player abandoned the hole. From that moment nothing on the table counts: helpers still running clear no
    // card and score no point.
    bool givenUp() const { return _quit; }
    void triggerPointsRollup(const Callback<>& onComplete = {});
    void hidePlayedCards(bool animate = false);

    // ---- The end of the hole (BoardEnd.cpp, BoardResult.cpp)

    void gameOver(bool quit = false);
    void gameReallyOver(bool quit = false);
    // Seconds gained during the leeway bring play back.
    void addTime(int seconds);
    void keepGoing();
    // Drops every timed call of the application, and every frame listener of the game clock.
    void cleanup();
    void sendStreakMessage(const std::string& endStatus);

    // ---- Paying, leaving and playing again (BoardSession.cpp)

    // The first move has been made, and the hole paid for.
    bool hasStartedPlaying() const { return HasStartedPlaying; }
    void sendStartGameMessage();
    void exitGame(bool showTitleScreen = true, const Callback<>& onComplete = {});
    void abandonGame();
    void restartGame();

    // ---- The flow

    Ref<HoleDescriptor> Hole;
    Ref<HoleChallenge> Holechallenge;
    Ref<HoleLayout> CurrentLayout;
    // From 0; the par once the last stroke is done.
    int CurrentRound = 0;
    // Taps are taken.
    bool Running = false;
    bool BetweenRounds = true;
    bool InLeewayPeriod = false;
    bool GameOver = true;
    // The result is being shown.
    bool GameFinishing = false;
    // Told to exit, and the table not yet cleared: its clearing drops every timed call of the game's clock.
    bool Leaving = false;
    int PauseDepth = 0;
    uint32_t CurrentFrameNumber = 0;
    // The frame of the last tap taken; none before the hole's first.
    std::optional<uint32_t> LastMoveFrameNumber;
    Ref<platform::Timer> IdleTimer;
    bool HoleFailUpsellShown = false;
    // The objective-failed dialog has had its turn; an undo may give it another.
    bool ChallengeFailedDialogShown = false;
    // For developers: every card fits.
    bool AllPlayable = false;

    // ---- The cards

    // Seeds each stroke's Rand, and places the helper cards.
    std::shared_ptr<SeededRand> MasterRand;
    // The stroke's draw pile and the rules that deal from it.
    std::shared_ptr<SeededRand> Rand;
    // What plays do to the table: power-ups, helper cards, hazards, cards made up. Seeded from the hole's seed and
    // drawn from by nothing else, so that these draws leave the deals alone. Nothing that decides how a hole goes draws
    // from the general stream, which particles share (tools/lint/draws).
    std::shared_ptr<SeededRand> PlayRand;
    std::unique_ptr<DrawDeck> Draw;
    CardList CardsToDeal;
    int CardsOnBoard = 0;
    // In the order in which they became clickable.
    CardList ClickableCards;
    CardList CrabgrassCards;

    // Every discard, the oldest first.
    CardList PlayedPile;
    int NumDiscarded = 0;
    // What plays are matched against. The cards shown follow once they have landed.
    Ref<GameCard> CurrentDiscard;
    Ref<GameCard> CurrentDiscard2;
    Ref<GameCard> VisibleDiscard;
    Ref<GameCard> VisibleDiscard2;
    int VisibleDiscardIndex = 0;
    int VisibleDiscard2Index = 0;
    bool DoubleDeal = false;

    bool CanDraw = true;
    // The next draw neither ends the drive nor counts as a mistake.
    bool NextDiscardIsFree = false;
    // Since the last play.
    int DrawCount = 0;
    // Draws left under the kinder magic deal that comes with bought cards.
    int GuaranteedPlayableLeft = 0;
    Callback<> OnCardDrawComplete;

    // What an undo takes back: the card played, or the draw button.
    Ref<GameCard> LastCard;
    Ref<GameCard> LastCardClone;
    std::optional<CardList> LastCardHazardUnlocks;

    // ---- The meters

    Ref<TimerDisplay> TimeKeeper;
    Ref<ScoreDisplay> Score;
    Ref<LongDrive> Longdrive;
    Ref<GreatShotMeter> GreatShot;
    // Holds the end of a stroke while helper cards and power-ups are at work.
    Ref<Powerups> PowerupPauser;
    std::unique_ptr<MiniLog> Minilog;
    bool PelmoMode = false;

    // Taken at the start of the hole, and gone after `cleanup`.
    std::optional<PerkBuffMap> CurrentActivePerksBuffs;
    int PerkBuffBonusDrawCards = 0;

    // ---- The result

    bool PlayerUnlockedNextHole = false;
    bool PlayerUnlockedNextCourse = false;
    // The tournament's free hole as it was before the result made the next one free, for a refused win to give back.
    int FreeHoleBeforeResult = 0;
    // Over the best result before; negative for a worse one.
    int NewStarsEarned = 0;
    // The event, and its tournament when the hole began.
    int TournamentID = -1;
    int LastTournamentID = -1;

    // ---- The display tree: CardStage and its children, from the bottom up

    Ref<GlimElementContainer> CardStage;
    Ref<GlimElementContainer> UnderCards;
    Ref<GlimElementContainer> CardHolder;
    Ref<GlimElementContainer> DrawArea;
    // What the helper cards' actions show, in the tableau's units: the cards that they clear, flying off the table,
    // and above those their own cards, the worm and the fireball. Beneath the HUD, so that none of it passes over the
    // objective's words or the score.
    Ref<GlimElementContainer> ClearedCards;
    Ref<GlimElementContainer> HelperEffects;
    Ref<GlimElementContainer> HUDStage;
    Ref<GlimElementContainer> CardEffects;
    Ref<GlimRect> PowerupDarken;
    Ref<GlimRect> DoubleDealDarken;
    Ref<GlimRect> EndGameDarken;
    Ref<GlimElementContainer> StageEffects;
    Ref<GlimTarget> DrawHitArea;

    // The top back of the draw pile, and the six beneath it.
    Ref<GameCard> DrawButton;
    Ref<GlimElementContainer> DrawButtonContainer;
    Ref<HUDContainer> NewHUD;
    Ref<GameBoardEffects> GameEffects;
    // Empty before `startMapGame` and after `cleanup`.
    Ref<StoreInHoleBase> Store;

    const Ref<CardFrame>& cardFrame() const { return _cardFrame; }
    double cardFrameY() const { return _cardFrameY; }

    // Lays out the table as a hole begun at the stage's present size does: the tableau, the piles, the darkenings.
    // Cards keep their state; a card that is being dealt lands in its new place.
    void refitTable();

private:
    // Seconds.
    static constexpr double DEAL_FLIGHT_TIME = 0.5;
    static constexpr double DARKEN_TIME = 0.3;
    // Between two looks at a star meter that is still celebrating.
    static constexpr double STAR_WAIT = 1.5;
    // Takes the piles off the screen.
    static constexpr double SLIDE_DISTANCE = 300;

    // Set-up
    void buildLayers(const Ref<HoleDescriptor>& hole);
    void buildDrawPile();
    void buildMeters();
    void chooseHole(const Ref<HoleDescriptor>& holeData);
    void onDrawAreaTapped(Event& event);
    void onFrameUpdate() { ++CurrentFrameNumber; }
    void challengeMet(const ChallengeEvent& event);

    // Perks and buffs
    const PerkBuffMap* perkSnapshot() const;
    void applyStartingPerkBuffs();
    void onPerkBuffStarted(const PerkBuffEvent& event);

    // The start of a stroke
    void slidePilesIn();
    void prepareStroke();
    void makeFirstPile();
    void makeLaterPile();
    void layOutTableau(DrawDeck& deck);
    void addCritterCardsToTableau(DrawDeck& deck);
    void insertPerkPowerups();
    void showChallengeInfo(const Callback<>& onComplete = {});
    void showStrokeAndDeal();
    void darken(double alpha);
    double startDeal();
    void dealCard();
    void postIntroContinue(double delay);
    void showBuffsRow(bool show);
    void startTutorial();
    void readyPlayBegin();
    void showReady();
    void showPlay();
    void openStroke();
    std::string strokeText() const;

    // Taps and plays
    bool takesTap(const GameCard& card) const;
    void onDrawTapped();
    void onWrongTap(const Ref<GameCard>& card);
    bool playRankedCard(const Ref<GameCard>& card, bool leftDiscard);
    void showPoints(const GameCard& card, int shotPoints, int stackPoints);
    void tickCrabgrass();
    int discardPlayed(const Ref<GameCard>& card, bool leftDiscard);
    void setLastCard(const Ref<GameCard>& card);
    double discardX(bool leftDiscard) const;
    double drawPileX() const;

    // The tableau
    void forgetTableau();
    void explodeLastHelperCard();

    // The piles
    DeckCard* nextInPile(bool withProxy) const;
    bool nextCarriesRider(bool withProxy) const;
    bool handOutRider(bool allowPowerupDraw);
    void payStreakBeforeDraw(bool flawlessJustEnded);
    void drawAfterPayout();
    void flyDrawnCard(const Ref<GameCard>& card, int index);
    void showJokerState(const GameCard& shown);
    void forgetDiscards();
    DeckCard makeExtraCard();

    // Stuck, idle or away
    void onEmptyDraw(bool streakPaysOut);
    void offerWayOut();
    void checkStuck();
    void onIdleTimer();

    // Undo
    void undoDraw();
    void undoPlay(const Ref<GameCard>& played, const Ref<GameCard>& copy);
    void takeOffPile(const Ref<GameCard>& card, bool leftDiscard);
    void flyBackToTableau(const Ref<GameCard>& card, const GameCard& from);

    // The end of a stroke
    bool isLastStroke() const;
    void closeStroke();
    void dropDiscards();
    void clearAwayDeck();
    void tossCards();

    // The end of the hole
    void slidePilesOut();
    void endLeeway();
    void gameOverCleanup();
    void blowAwayCards();
    void stopListening();
    void stopMeters();
    void settleTournament(bool quit);
    void settleUnlocks();
    void showResult();
    void postScoreContinue(bool showBanner);
    void reportResult();
    void submitTournamentScore(int score, int stars);
    void triggerSummary();
    void showSummary(const ServerError* neterror);

    // Paying and leaving
    void chargePlayerForHole();
    void onStartGameReply(const ServerError* error, const msg::GameStartReply* reply, const msg::GameStart& start);
    void onStartAnswered();

    Ref<HUDState> _hudState;
    Ref<CardFrame> _cardFrame;
    double _cardFrameY = 0;
    double _drawPileY = 0;
    Ref<GlimEmitter> GophersWildParticles;
    // The slides of the card frame and the draw area at the end of the hole.
    WeakRef<GenericEaser> CardEaser1;
    WeakRef<GenericEaser> CardEaser2;

    std::unique_ptr<MagicDeal> _magicDeal;
    Ref<GameCard> SuggestedMove;

    bool ChallengeInfoShown = false;
    bool TutorialHole = false;
    bool HasSentGameStart = false;
    bool HasStartedPlaying = false;
    // Starts that have gone, or wait behind held results, and are not answered yet; the hole's report waits for them.
    int _startsUnanswered = 0;
    bool _reportAwaitsStart = false;
    // The report sends a start that never went, or failed, once: one that fails again is held with the end.
    bool _startSentByReport = false;
    // From the start of play until the table is cleared.
    bool _strokeOpen = false;
    bool _pausedMusic = false;
    // Set by an abandon, and by the ending that it decides.
    bool _quit = false;

    // The summary opens when the last of these has ended.
    int _summaryWaits = 0;
    std::shared_ptr<const ServerError> _reportError;
    std::optional<TournamentResult> _tournamentResult;
    Subscription _frames;
    Subscription _drawTaps;
    Subscription _perkBuffs;
    Subscription _challengeMet;
    Subscription _refits;

    // The cards of the stroke as its layout placed them, before they were fitted under the HUD, and their fitted
    // places; a refit fits them again.
    struct StrokeCard {
        WeakRef<GameCard> card;
        LaidCard laid;
        Point fitted;
    };
    std::vector<StrokeCard> _strokeCards;
    std::optional<Point> fittedPlaceOf(const GameCard& card) const;
    void fitLayers();
    void placePiles();
    void placeTableau();
};
