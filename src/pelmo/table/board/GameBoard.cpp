// Builds the board and its display tree, and starts the hole on it.
#include "pelmo/table/board/GameBoard.h"

#include "base/Numbers.h"
#include "base/SeededRand.h"
#include "glimmet/GlimStage.h"
#include "glimmet/elements/GlimRect.h"
#include "glimmet/elements/GlimTarget.h"
#include "glimmet/particle/GlimEmitter.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "pelmo/assets/Music.h"
#include "pelmo/assets/PlacardImages.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/core/GameEvents.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/Platform.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/effects/Background.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/model/achievements/LogWatcher.h"
#include "pelmo/model/boosts/PerkBuffEvent.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/HoleLayout.h"
#include "pelmo/model/courses/HoleLayouts.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/rules/MagicDeal.h"
#include "pelmo/rules/MiniLog.h"
#include "pelmo/table/board/ScoreDisplay.h"
#include "pelmo/table/board/TableauFit.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/cards/TimerDisplay.h"
#include "pelmo/table/carousel/StoreInHoleBottom_v2.h"
#include "pelmo/table/helpers/Powerups.h"
#include "pelmo/table/hud/CardFrame.h"
#include "pelmo/table/hud/HUDContainer.h"
#include "pelmo/table/modes/FlawlessMode.h"
#include "pelmo/table/modes/GameBoardEffects.h"
#include "pelmo/table/modes/GreatShotMeter.h"
#include "pelmo/table/modes/LongDrive.h"
#include "pelmo/table/objectives/HoleChallenge.h"
#include "pelmo/table/tutorials/Tutorial.h"
#include "platform/Random.h"
#include "platform/Timer.h"
#include "zeph/AppBase.h"

#include <algorithm>

namespace {

// The smaller piles of a wide screen sink a little, their feet still behind the tray's front board.
constexpr double LARGE_DECK_DROP = 5;
constexpr double LARGE_DECK_SCALE = 0.9;
// Above the bottom edge, the same at every size, so that the front board stands whole.
constexpr double FRAME_RISE = 50;
constexpr Rect DRAW_HIT_AREA{GameBoard::DRAW_X_BASE - 75, 620, 150, 140};

// The fan of backs that stands for the draw pile.
constexpr int NUM_PILE_BACKS = 7;
constexpr Point FIRST_BACK{-13, 12};
constexpr Point BACK_STEP{2.7, -2};
constexpr double BACK_ROTATION = -7;

constexpr Point SCREEN_MIDDLE{AppBase::ScreenWidth / 2.0, AppBase::ScreenHeight / 2.0};

bool isLargeLayout() {
    return Platform::current().layoutScale() > 1;
}

void fitLayout() {
    const Point offset = layoutOffsetAt(Platform::current().layoutScale());
    GameBoard::LayoutOffsetX = offset.x;
    GameBoard::LayoutOffsetY = offset.y;
    const auto inLayers = [](double x) { return GameBoard::toTableLayers({x, 0}).x; };
    GameBoard::DRAW_X = inLayers(GameBoard::DRAW_X_BASE);
    GameBoard::DISCARD_X = inLayers(GameBoard::DISCARD_X_BASE);
    GameBoard::DOUBLEDRAW_X = inLayers(GameBoard::DOUBLEDRAW_X_BASE);
    GameBoard::DOUBLEDISCARD1_X = inLayers(GameBoard::DOUBLEDISCARD1_X_BASE);
    GameBoard::DOUBLEDISCARD2_X = inLayers(GameBoard::DOUBLEDISCARD2_X_BASE);
    GameBoard::DECK_Y =
        GameBoard::toTableLayers({0, GameBoard::DECK_Y_BASE + (isLargeLayout() ? LARGE_DECK_DROP : 0)}).y;
    // Of the art as the layers grow it.
    GameBoard::DECK_SCALE = isLargeLayout() ? LARGE_DECK_SCALE : 1;
}

// The one draw of the table from the platform: the hole's seed, from which all its generators follow.
std::shared_ptr<SeededRand> freshGenerator() {
    return std::make_shared<SeededRand>(toUint(platform::Random::nextForCards() * UINT32_MAX));
}

// Another stream from the same seed, which costs the hole's generator no draw.
std::shared_ptr<SeededRand> playGeneratorOf(const SeededRand& master) {
    constexpr uint32_t PLAY_STREAM = 0x9E3779B9;
    return std::make_shared<SeededRand>(master.getSeed() ^ PLAY_STREAM);
}

Ref<GlimElementContainer> makeLayer(std::string name, bool takesTaps = true) {
    const auto layer = make<GlimElementContainer>();
    layer->setName(std::move(name));
    layer->setInteractive(takesTaps);
    return layer;
}

// Across the visible band, as wide as it is now.
void fitDarkening(GlimRect& rect) {
    rect.setX(AppBase::VisibleOffset);
    rect.setScaleX(static_cast<double>(AppBase::VisibleWidth) / rect.width());
}

Ref<GlimRect> makeDarkening(double alpha) {
    const auto rect = make<GlimRect>(AppBase::VisibleWidth, AppBase::ScreenHeight, 0x000000);
    rect->setX(AppBase::VisibleOffset);
    rect->setAlpha(alpha);
    rect->setVisible(false);
    return rect;
}

} // namespace

Ref<GameBoard> GameBoard::setupBoard(const Ref<HoleDescriptor>& hole) {
    clearBoard();
    const auto board = make<GameBoard>();
    TolvanePelmo::CurrentBoard = board;
    board->init(hole);
    board->reset();
    return board;
}

void GameBoard::clearBoard() {
    const Ref<GameBoard> board = TolvanePelmo::CurrentBoard;
    if (!board) return;
    if (board->Store) board->cleanup();
    if (board->CardStage) board->CardStage->removeFromParent();
    TolvanePelmo::CurrentBoard.reset();
}

GameBoard::GameBoard()
    : MasterRand(freshGenerator())
    , Rand(std::make_shared<SeededRand>(MasterRand->rand()))
    , PlayRand(playGeneratorOf(*MasterRand))
    , Draw(std::make_unique<DrawDeck>(Rand))
    , PowerupPauser(make<Powerups>())
    , Minilog(std::make_unique<MiniLog>(&Achievements::logWatcher()))
    , _magicDeal(std::make_unique<MagicDeal>()) {
    Singleton = this;
    IdleTimer = make<platform::Timer>(GameSettings::IdleTimeoutMillis, Callback<>(this, &GameBoard::onIdleTimer));
    _hudState = HUDState::createHiddenState(this);
}

GameBoard::~GameBoard() = default;

void GameBoard::init(const Ref<HoleDescriptor>& hole) {
    CardStage = TolvanePelmo::GameStage->getLayerBase()->addChild(makeLayer("table"));
    Textures::Cards->bind(TolvanePelmo::GameStage.get());
    fitLayout();
    buildLayers(hole);
    buildDrawPile();
    buildMeters();

    GophersWildParticles = DrawArea->addChild(make<GlimEmitter>(Particles::JokerWildConfig));
    GophersWildParticles->setPosition(DISCARD_X, DECK_Y);
    // On a stage that has changed its scale since the launch.
    if (tableScale() != 1) {
        fitLayers();
        placePiles();
    }
    // After the HUD's own refit, whose scale the tableau's fit reads.
    _refits = TolvanePelmo::Singleton().addEventListener(GameEvents::STAGE_REFITTED, {this, &GameBoard::refitTable});
}

double GameBoard::tableScale() {
    return Platform::current().layoutScale() / Platform::current().cardArtScale();
}

Point GameBoard::toTableLayers(Point onScreen) {
    const double scale = tableScale();
    return scale == 1 ? onScreen : SCREEN_MIDDLE + (onScreen - SCREEN_MIDDLE) / scale;
}

void GameBoard::refitTable() {
    if (!CardStage) return;
    fitLayout();
    fitLayers();
    for (const auto& rect : {PowerupDarken, DoubleDealDarken, EndGameDarken}) fitDarkening(*rect);
    placePiles();
    placeTableau();
}

// Grown about the screen's middle through the pivot, so that the slides of the piles, which move the draw area, keep
// their places.
void GameBoard::fitLayers() {
    const double scale = tableScale();
    if (scale == 1 && CardHolder->scaleX() == 1) return;
    const Point pivot = SCREEN_MIDDLE * (1 - 1 / scale);
    for (const auto& layer : {CardHolder, DrawArea, ClearedCards, HelperEffects, CardEffects}) {
        layer->setScale(scale);
        layer->setOffsetX(pivot.x);
        layer->setOffsetY(pivot.y);
    }
}

void GameBoard::placePiles() {
    const double pileX = drawPileX();
    // The fan of backs is as wide on the screen at every scale of the layers.
    const double fan = 1 / tableScale();
    DrawButtonContainer->setPosition(pileX, DECK_Y);
    const auto backs = DrawButtonContainer->children();
    for (size_t index = 0; index < backs.size(); ++index) {
        backs[index]->setPosition((FIRST_BACK + BACK_STEP * static_cast<double>(index)) * fan);
        backs[index]->setScale(DECK_SCALE);
    }
    // Unless a lesson holds it up to the light meanwhile.
    if (DrawButton->parent() == DrawArea.get()) {
        const Point top = (FIRST_BACK + BACK_STEP * (NUM_PILE_BACKS - 1)) * fan;
        DrawButton->setPosition(pileX + top.x, DECK_Y + top.y);
        DrawButton->setScale(DECK_SCALE);
    }
    GophersWildParticles->setPosition(DISCARD_X, DECK_Y);
    for (const bool left : {false, true}) {
        const Ref<GameCard>& shown = left ? VisibleDiscard2 : VisibleDiscard;
        if (!shown || shown->parent() != DrawArea.get()) continue;
        shown->setPosition(discardX(left), DECK_Y);
        shown->setScale(DECK_SCALE);
    }
}

void GameBoard::placeTableau() {
    std::vector<LaidCard> laid;
    laid.reserve(_strokeCards.size());
    for (const StrokeCard& entry : _strokeCards) laid.push_back(entry.laid);
    const std::vector<Point> places = fitUnderHUD(laid, Tutorial::dropsPanelOver(*this));
    for (size_t index = 0; index < _strokeCards.size(); ++index) {
        StrokeCard& entry = _strokeCards[index];
        entry.fitted = places[index];
        const Ref<GameCard> card = entry.card.lock();
        if (!card || card->IsPlayed) continue;
        if (std::ranges::find(CardsToDeal, card) != CardsToDeal.end()) {
            // Dealt later from its place in the layout's space.
            card->setY(entry.fitted.y);
        } else if (card->parent() == CardHolder.get()) {
            card->setPosition(tableauPlace(entry.fitted));
        }
    }
}

std::optional<Point> GameBoard::fittedPlaceOf(const GameCard& card) const {
    for (const StrokeCard& entry : _strokeCards) {
        if (entry.card.get() == &card) return entry.fitted;
    }
    return std::nullopt;
}

void GameBoard::buildLayers(const Ref<HoleDescriptor>& hole) {
    UnderCards = CardStage->addChild(makeLayer("underCards"));
    GameEffects = make<GameBoardEffects>(this);

    _cardFrameY = AppBase::ScreenHeight - FRAME_RISE;
    _cardFrame = UnderCards->addChild(make<CardFrame>());
    _cardFrame->setY(_cardFrameY);
    _cardFrame->setCardCount(2);
    _cardFrame->setVisible(false);

    CardHolder = CardStage->addChild(makeLayer("tableau"));
    DrawArea = CardStage->addChild(makeLayer("piles"));
    _drawPileY = DrawArea->y();
    ClearedCards = CardStage->addChild(makeLayer("clearedCards", false));
    HelperEffects = CardStage->addChild(makeLayer("helperEffects", false));

    HUDStage = CardStage->addChild(makeLayer("hud"));
    NewHUD = HUDStage->addChild(make<HUDContainer>(hole));
    NewHUD->setPosition(AppBase::tableBandOffset(), HUDContainer::HIDDEN_Y);

    CardEffects = CardStage->addChild(makeLayer("cardEffects", false));
    CardStage->addChild(_cardFrame->front());
    Background::reparentForeground(CardStage);

    PowerupDarken = CardStage->addChild(makeDarkening(0.5));
    DoubleDealDarken = CardStage->addChild(makeDarkening(0.5));
    EndGameDarken = CardStage->addChild(makeDarkening(0.6));
    EndGameDarken->setInteractive(false);

    StageEffects = CardStage->addChild(makeLayer("stageEffects", false));
    PlacardImages::setEffectsLayer(StageEffects);
}

void GameBoard::buildDrawPile() {
    DrawButtonContainer = DrawArea->addChild(makeLayer("drawStack", false));
    DrawButtonContainer->setPosition(DRAW_X, DECK_Y);
    for (int index = 0; index < NUM_PILE_BACKS; ++index) {
        DrawButton = DrawButtonContainer->addChild(make<GameCard>(0, 0));
        DrawButton->setPosition(FIRST_BACK.x + BACK_STEP.x * index, FIRST_BACK.y + BACK_STEP.y * index);
        DrawButton->setScale(DECK_SCALE);
        DrawButton->setRotation(BACK_ROTATION);
    }
    DrawArea->addChild(DrawButton);
    DrawButton->setPosition(DRAW_X + DrawButton->x(), DECK_Y + DrawButton->y());
    DrawButton->MyBoard = this;
    DrawButton->setClickable();

    DrawHitArea = CardStage->addChild(make<GlimTarget>(DRAW_HIT_AREA.width, DRAW_HIT_AREA.height));
    DrawHitArea->setName("drawPile");
    DrawHitArea->setPosition(DRAW_HIT_AREA.x, DRAW_HIT_AREA.y);
    _drawTaps = DrawHitArea->addEventListener(MouseEvent::MOUSE_DOWN, {this, &GameBoard::onDrawAreaTapped});
    setDrawClickable(true);
}

void GameBoard::buildMeters() {
    TimeKeeper = make<TimerDisplay>(Callback<>(this, [this] { gameOver(); }));
    Score = make<ScoreDisplay>(Callback<int>(NewHUD, &HUDContainer::updateStarMeter));
    Longdrive = make<LongDrive>();
    GreatShot = make<GreatShotMeter>();
    FlawlessMode::init();
}

void GameBoard::reset() {
    HoleLayouts::resetLayoutIndex();
    MasterRand = freshGenerator();
    Rand = std::make_shared<SeededRand>(MasterRand->rand());
    PlayRand = playGeneratorOf(*MasterRand);
    CardStage->setVisible(true);
    GameOver = false;
    InLeewayPeriod = false;
    CurrentRound = 0;
    CurrentFrameNumber = 0;
    LastMoveFrameNumber.reset();

    DrawArea->removeChild(VisibleDiscard);
    DrawArea->removeChild(VisibleDiscard2);
    forgetDiscards();
    CardHolder->removeChildren();
    forgetTableau();

    TimeKeeper->reset();
    Score->reset();
    Longdrive->reset();
    FlawlessMode::setActive(false, true);
    Minilog->reset();
    _cardFrame->setVisible(true);
    DrawArea->setVisible(true);
}

void GameBoard::startMapGame(const Ref<HoleDescriptor>& holeData) {
    chooseHole(holeData);
    applyStartingPerkBuffs();
    _perkBuffs = TolvanePelmo::Singleton().addEventListener(GameEvents::PERK_BUFF_STARTED,
                                                            {this, &GameBoard::onPerkBuffStarted});
    NewHUD->enableStars(Hole->hasStars(), Hole->isTournament());
    HoleLayouts::setCourses(holeData->layout());
    HoleLayouts::resetLayoutIndex();
    if (Holechallenge) {
        _challengeMet =
            Holechallenge->addEventListener(ChallengeEvent::CHALLENGE_COMPLETE, {this, &GameBoard::challengeMet});
    }

    if (Hole->isTimed()) {
        TimerDisplay::GAME_TIME =
            TimerDisplay::DEBUG_GAME_TIME > 0 ? TimerDisplay::DEBUG_GAME_TIME : Hole->getChallengeTime();
        TimeKeeper->reset();
    }
    if (Hole->drawPileCount() > 0) _cardFrame->showCardCount();

    const auto event = Hole->isTournament() ? TournamentEvent::getCurrentEvent() : nullptr;
    TournamentID = event ? event->id() : -1;
    if (event) LastTournamentID = TournamentEvent::getCurrentTournamentID();

    CurrentLayout = HoleLayouts::getNextLayout();
    Store = make<StoreInHoleBottom_v2>();
    CardStage->setVisible(true);
    GameOver = false;
    GameFinishing = false;

    Music::stop();
    Music::play(Music::Game);
    gameBeginSequence();
    EventUtils::logLevelStart(std::to_string(Hole->id()));
}

void GameBoard::chooseHole(const Ref<HoleDescriptor>& holeData) {
    if (SweeperMode) {
        Hole = make<HoleDescriptor>(holeData->courseID(), holeData->id(), holeData->number(), 0, 0, GameMode::SWEEPER);
        // A new descriptor takes its id's place on the map; the map's own hole must keep it.
        MapCourses::addHole(holeData);
        Holechallenge = HoleChallenge::buildChallenge("sweeper", {5, 10});
        return;
    }
    GameSettings::verifyHoleData(holeData->id());
    Hole = holeData;
    const BoardCustomization wishes = Hole->customizeBoard();
    TimeKeeper->Untimed = wishes.untimed;
    if (wishes.lockFlawless) FlawlessMode::setFlawlessThresholds(FlawlessMode::LOCKED, FlawlessMode::LOCKED);
    if (wishes.lockVave) Longdrive->setVaveTriggerThreshold(FlawlessMode::LOCKED);
    Holechallenge = HoleChallenge::buildChallenge(wishes.challenge.type, wishes.challenge.parameters);
}

uint32_t GameBoard::getMasterSeed() const {
    return MasterRand->getSeed();
}

void GameBoard::onDrawAreaTapped(Event& event) {
    event.stopPropagation();
    cardClicked(DrawButton);
}

void GameBoard::challengeMet(const ChallengeEvent& event) {
    if (GameOver || InLeewayPeriod || !Hole->getEndAfterChallenge() || !event.Success) return;
    TimeKeeper->stop();
    gameOver();
}
