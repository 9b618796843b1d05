// Where helper cards are dealt, and what each one clears.
#include "base/SeededRand.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/elements/GlimMovie.h"
#include "glimmet/text/GlimTextRendered.h"
#include "glimmet/texture/GlimTexture.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Platform.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/effects/FloatingScore.h"
#include "pelmo/table/helpers/BonusCard.h"
#include "pelmo/table/helpers/Powerups.h"
#include "pelmo/table/modes/LongDrive.h"
#include "pelmo/table/objectives/ChallengeUI.h"
#include "pelmo/table/objectives/HoleChallenge.h"
#include "table/HandLaidTable.h"
#include "zeph/AppBase.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <iterator>

using HelperCards = HandLaidTable;

TEST_F(HelperCards, AreDealtIntoTheMiddleOfStacksAndGiveBackWhatTheyReplace) {
    std::vector<Slot> stack{{1, 300, 100}};
    for (size_t slot = 1; slot < 8; ++slot) stack.push_back({static_cast<int>(slot + 1), 300, 100, {slot - 1}});
    stack[3].hazard = HazardKind::Rough;
    lay(1, stack);

    GameSettings::BonusCardProbs = {1, 1, 1, 1, 1, 0};
    SeededRand generator(7);
    std::vector<int> ranks;
    for (const auto& card : BonusCard::addBonusCards(cards, false, 0, generator, std::vector(9, BONUS_WORM), 1))
        ranks.push_back(card.Value);
    std::ranges::sort(ranks);
    EXPECT_EQ(ranks, (std::vector{2, 3, 5, 6, 7}));
    EXPECT_EQ(std::ranges::count(cards, SUIT_BONUS, &GameCard::Suit), 5);
}

TEST_F(HelperCards, TheExplosiveClearsOneLayerOfADiscAndOnlyMowsRough) {
    lay(1, {{5, 300, 260},
            {5, 300, 280, {0}},
            helper(BONUS_EXPLOSIVE, 300, 300, {1}),
            {5, 500, 300, {}, HazardKind::Rough},
            {5, 700, 300},
            {5, 200, 300, {}, {}, Slots{6}},
            {5, 100, 300, {}, HazardKind::Water},
            {5, 300, 580, {}, {}, Slots{6}}});
    const Ref<GameCard> discard = board->CurrentDiscard;
    play(2, 0.1);
    EXPECT_EQ(SoundEffects::countPlaying(SoundEffects::Explosion), 1);
    advanceSeconds(1);
    EXPECT_EQ(left(), (Slots{0, 3, 4, 5}));
    EXPECT_FALSE(cards[3]->hasHazard());
    EXPECT_EQ(board->CurrentDiscard, discard);
    EXPECT_EQ(board->Minilog->NumCardsClearedByExplosiveShot, 3);
}

TEST_F(HelperCards, TheSkyballClearsItsColumnAndSetsOffAWormThatClearsOneLayerOfItsRow) {
    lay(1, {{5, 300, 350},
            {5, 340, 400, {0}},
            helper(BONUS_SKYBALL, 300, 500),
            helper(BONUS_WORM, 300, 100),
            {5, 800, 100},
            {5, 800, 140, {4}},
            {5, 400, 400}});
    play(2, 2);
    EXPECT_GT(board->PowerupPauser->getPowerupCount(), 0);
    advanceSeconds(3);
    EXPECT_EQ(left(), (Slots{4, 6}));
    EXPECT_EQ(board->Minilog->NumCardsClearedBySkyball, 3);
    EXPECT_EQ(board->Minilog->NumCardsClearedByWorm, 1);
    EXPECT_EQ(board->PowerupPauser->getPowerupCount(), 0);
}

// Given up while the worm crawls towards its cards: it clears none, and the score stays what it was.
TEST_F(HelperCards, AHoleGivenUpWhileAHelperRunsCountsNothingAfter) {
    lay(1, {helper(BONUS_WORM, 300, 100), {5, 800, 100}, {5, 1000, 100}});
    play(0, 0.05);
    const int score = board->TotalScore();
    board->abandonGame();
    advanceSeconds(3);
    EXPECT_EQ(left(), (Slots{1, 2}));
    EXPECT_EQ(board->Minilog->NumCardsClearedByWorm, 0);
    EXPECT_EQ(board->TotalScore(), score);
    EXPECT_EQ(board->NumStarsEarned(), 0);
}

TEST_F(HelperCards, TheLuckyBounceTakesItsCardsAndMayLeaveAPlainHelperOnTheLast) {
    GameSettings::LuckyBounceMin = GameSettings::LuckyBounceMax = 3;
    GameSettings::LUCKY_STICKY_CARD_CHANCE = 1;
    const auto water = HazardKind::Water;
    lay(1, {helper(BONUS_LUCKYBOUNCE, 500, 500),
            {5, 200, 300, {}, water},
            {5, 400, 300, {}, water},
            {5, 600, 300, {}, water},
            {5, 800, 300, {}, water}});
    cards.back()->CoverCount = 1;
    play(0, 4);
    EXPECT_EQ(board->Minilog->NumCardsClearedByLucky, 2);
    EXPECT_EQ(board->PowerupPauser->getPowerupCount(), 0);
    EXPECT_EQ(std::ranges::count_if(board->tableauCards(),
                                    [](const auto& card) { return card->Suit == SUIT_BONUS && !card->hasHazard(); }),
              1);
}

TEST_F(HelperCards, TheVaveCardStartsVaveMode) {
    lay(1, {helper(BONUS_VAVE, 500, 300)});
    play(0, 0.7);
    EXPECT_TRUE(board->vaveMode());
    EXPECT_FALSE(cards[0]->parent());
}

// The pictures that an element shows, images and movies, each with its box in the space of another.
void collectPictures(const Ref<GlimElement>& element, const Ref<GlimElement>& space,
                     const std::function<void(const Ref<GlimElement>&, const Rect&)>& each) {
    if (!element->visible() || element->alpha() == 0) return;
    const Matrix toSpace = space->globalToLocalTransform() * element->localToGlobalTransform();
    if (const auto image = element.as<GlimImage>(); image && image->texture()) {
        each(element, toSpace.transformBounds(image->texture()->getBounds()));
    } else if (const auto movie = element.as<GlimMovie>(); movie && movie->currentTexture()) {
        each(element, toSpace.transformBounds(movie->currentTexture()->getBounds()));
    } else if (const auto container = element.as<GlimElementContainer>()) {
        for (const auto& child : container->children()) collectPictures(child, space, each);
    }
}

Rect picturesOf(const Ref<GlimElement>& element, const Ref<GlimElement>& space) {
    Rect box;
    collectPictures(element, space, [&](const Ref<GlimElement>&, const Rect& one) { box = box.united(one); });
    return box;
}

// Each helper at work where the table's cards lie beneath the objective's open description and in its column below,
// at 4:3 and 16:9, in English and in Italian, whose objective runs longest: at no frame of its play, from the tap
// until the last card it clears has gone, does a picture on the table's effect layers above the HUD stand over the
// objective's panel. Its cards, the worm, the fireball and the cards that they clear pass beneath it; the points that
// rise from those cards stay below it, and the first star's placard beside it.
TEST_F(HelperCards, NothingThatTheyDoPassesOverTheObjective) {
    const std::pair<const char*, int> kinds[] = {{"skyball", BONUS_SKYBALL},
                                                 {"worm", BONUS_WORM},
                                                 {"explosive", BONUS_EXPLOSIVE},
                                                 {"lucky bounce", BONUS_LUCKYBOUNCE},
                                                 {"vave", BONUS_VAVE}};
    int starsEarned = 0;
    for (const auto& [width, height] : {std::pair{1024, 768}, {1365, 768}}) {
        TolvanePelmo::StageWidth = width * TolvanePelmo::StageHeight / height;
        AppBase::fitVisibleBand(width, height);
        Platform::init();
        for (const char* locale : {"en-US", "it-IT"}) {
            LocalizedStrings::init(locale);
            for (const bool below : {false, true}) {
                for (const auto& [name, kind] : kinds) {
                    SCOPED_TRACE(fmt::format("{} at {}x{}, {} {}", locale, width, height, name,
                                             below ? "below the objective" : "beneath its description"));
                    board.reset();
                    GameBoard::clearBoard();
                    board = Table::startHole(TestHole{{"KS"}});
                    // The description that the deal shows has gone up; a tap on the panel brings it down again.
                    advanceSeconds(4);
                    const Ref<ChallengeUI> objective = board->Holechallenge->ui();
                    ASSERT_TRUE(objective);
                    objective->showShade();
                    advanceSeconds(1);
                    const Rect screen{1.0 * AppBase::VisibleOffset, 0, 1.0 * AppBase::VisibleWidth,
                                      1.0 * AppBase::ScreenHeight};
                    const Rect open = picturesOf(objective, board->CardHolder);
                    // A row of cards beneath the description, one beneath the panel's column further down, and the
                    // helper in the column at the panel's middle.
                    std::vector<Slot> slots;
                    for (int column = 0; column < 6; ++column) {
                        const double x = open.x + 40 + 110 * column;
                        slots.push_back({5, x, open.bottom() - 40});
                        slots.push_back({5, x, open.bottom() + 200});
                    }
                    const size_t helperSlot = below ? 3 : 2;
                    slots[helperSlot] = helper(kind, slots[helperSlot].x, slots[helperSlot].y);
                    lay(1, slots);

                    const auto& stage = board->CardStage;
                    std::string fault;
                    play(helperSlot, 0);
                    for (int frame = 0; frame < 5 * 60 && fault.empty(); ++frame) {
                        stepFrames();
                        const Rect panel = picturesOf(objective, stage).intersection(screen);
                        // With them, the points and the praise that rise from each card cleared, as from any play,
                        // and the placard of the first star, earned on the way, which rises from the screen's middle.
                        std::vector<Ref<GlimElement>> layers{board->CardEffects, board->StageEffects};
                        for (const auto& child : stage->children()) {
                            if (child->name() == FloatingScore::NAME) layers.push_back(child);
                        }
                        for (const auto& layer : layers) {
                            collectPictures(layer, stage, [&](const Ref<GlimElement>& part, const Rect& box) {
                                const auto image = part.as<GlimImage>();
                                const Ref<GlimTexture> picture = image ? image->texture() : nullptr;
                                const Rect shown = box.intersection(screen);
                                if (!fault.empty() || shown.isEmpty() || shown.intersection(panel).isEmpty()) return;
                                fault =
                                    fmt::format("at frame {}, {} at {:.0f} to {:.0f}, {:.0f} to {:.0f} over the "
                                                "panel, which ends at {:.0f} and {:.0f}",
                                                frame, picture ? picture->name() : part->toString(), shown.x,
                                                shown.right(), shown.y, shown.bottom(), panel.right(), panel.bottom());
                            });
                        }
                    }
                    EXPECT_EQ(fault, "");
                    starsEarned += board->NumStarsEarned();
                }
            }
        }
    }
    EXPECT_GT(starsEarned, 0) << "no star's placard rose";
    board.reset();
    GameBoard::clearBoard();
    LocalizedStrings::init("en-US");
    TolvanePelmo::StageWidth = AppBase::ScreenWidth;
    AppBase::fitVisibleBand(AppBase::ScreenWidth, AppBase::ScreenHeight);
    Platform::init();
}

// The box around the letters of each text that an element shows, in the space of another.
std::vector<Rect> wordsOf(const Ref<GlimElement>& element, const Ref<GlimElement>& space) {
    if (!element->visible() || element->alpha() == 0) return {};
    if (const auto text = element.as<GlimTextRendered>()) {
        text->drawLetters();
        const Rect pixels = text->getPixelBounds();
        if (text->text().empty() || pixels.isEmpty()) return {};
        const double density = GlimUtils::ScreenPixelDensity;
        const Matrix toSpace = space->globalToLocalTransform() * element->localToGlobalTransform();
        return {toSpace.transformBounds(
            {pixels.x / density, pixels.y / density, pixels.width / density, pixels.height / density})};
    }
    std::vector<Rect> words;
    if (const auto container = element.as<GlimElementContainer>()) {
        for (const auto& child : container->children())
            std::ranges::copy(wordsOf(child, space), std::back_inserter(words));
    }
    return words;
}

// A play that meets the objective lets its description down while the play's points rise: from a card beneath the
// panel's column, at its left, middle and right, at 4:3 and 16:9, in English and in Italian, the points and the praise
// cross none of the objective's words, its panel's or its description's, at any frame as it comes down and as the
// panel celebrates and turns into its reminder.
TEST_F(HelperCards, PointsOfAPlayThatMeetsTheObjectiveRiseBelowTheDescriptionThatItLetsDown) {
    for (const auto& [width, height] : {std::pair{1024, 768}, {1365, 768}}) {
        TolvanePelmo::StageWidth = width * TolvanePelmo::StageHeight / height;
        AppBase::fitVisibleBand(width, height);
        Platform::init();
        for (const char* locale : {"en-US", "it-IT"}) {
            LocalizedStrings::init(locale);
            for (const double across : {0.2, 0.5, 0.8}) {
                SCOPED_TRACE(fmt::format("{} at {}x{}, a card at {} of the panel", locale, width, height, across));
                board.reset();
                GameBoard::clearBoard();
                // A run of one card meets it.
                board = Table::startHole(TestHole{.tableaux = {"KS"}, .challenge = "streak", .challengeParam = 1});
                // The description that the deal shows has gone up.
                advanceSeconds(4);
                const Ref<ChallengeUI> objective = board->Holechallenge->ui();
                ASSERT_TRUE(objective);
                const Rect screen{1.0 * AppBase::VisibleOffset, 0, 1.0 * AppBase::VisibleWidth,
                                  1.0 * AppBase::ScreenHeight};
                const Rect closed = picturesOf(objective, board->CardHolder).intersection(screen);
                // Where the points would rise over the description once it is down, had they only the panel to keep
                // below.
                lay(4, {{5, closed.x + across * closed.width, closed.bottom() + 60}});

                const auto& stage = board->CardStage;
                std::string fault;
                play(0, 0);
                for (int frame = 0; frame < 4 * 60 && fault.empty(); ++frame) {
                    stepFrames();
                    const std::vector<Rect> words = wordsOf(objective, stage);
                    for (const auto& child : stage->children()) {
                        if (child->name() != FloatingScore::NAME) continue;
                        const Rect shown = picturesOf(child, stage).intersection(screen);
                        for (const Rect& word : words) {
                            const Rect crossed = shown.intersection(word.intersection(screen));
                            if (!fault.empty() || crossed.isEmpty()) continue;
                            fault = fmt::format("at frame {}, points at {:.0f} to {:.0f}, {:.0f} to {:.0f} over words "
                                                "at {:.0f} to {:.0f}, {:.0f} to {:.0f}",
                                                frame, shown.x, shown.right(), shown.y, shown.bottom(), word.x,
                                                word.right(), word.y, word.bottom());
                        }
                    }
                }
                EXPECT_TRUE(board->Holechallenge->isMet());
                EXPECT_EQ(fault, "");
            }
        }
    }
    board.reset();
    GameBoard::clearBoard();
    LocalizedStrings::init("en-US");
    TolvanePelmo::StageWidth = AppBase::ScreenWidth;
    AppBase::fitVisibleBand(AppBase::ScreenWidth, AppBase::ScreenHeight);
    Platform::init();
}

TEST(RoundEndHold, ReleasesInOrderAndWaitsAgainForAHoldTakenMeanwhile) {
    const auto hold = make<Powerups>();
    std::string calls;
    hold->increment();
    hold->setCallback([&] {
        calls += 'a';
        hold->increment();
    });
    hold->setCallback([&] { calls += 'b'; });
    hold->decrement();
    EXPECT_EQ(calls, "a");
    hold->decrement();
    hold->decrement();
    hold->setCallback([&] { calls += 'c'; });
    EXPECT_EQ(calls, "abc");
}
