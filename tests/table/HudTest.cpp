// The star meter, the tournament countdown, the draw pile's frame, the stroke banner and the pause bar.
#include "glimmet/GlimStage.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/elements/GlimRect.h"
#include "glimmet/text/GlimText.h"
#include "messages/proto/game_data.pb.h"
#include "pelmo/assets/PlacardImages.h"
#include "pelmo/core/GameEvents.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/HoleScreens.h"
#include "pelmo/core/ports/TournamentScreens.h"
#include "pelmo/table/hud/CardFrame.h"
#include "pelmo/table/hud/HUDContainer.h"
#include "pelmo/table/hud/HoleProgress_v2.h"
#include "pelmo/table/hud/HudStarMeter.h"
#include "platform/clips/Bitmap.h"
#include "support/TableFixture.h"
#include "zeph/AppBase.h"
#include "zeph/res/ResLoader.h"

#include <functional>

namespace {

// The hole is dealt as the test object is built, so each test begins at a running table with the
// stars at 1000, 2000 and 5000 points.
class HudTest : public TableFixture {
protected:
    Ref<GameBoard> board = Table::startHole(
        {.tableaux = {"2S 3S QH"}, .pile = "AC 9D", .drawPileCount = 12, .starCriteria = {1000, 2000, 5000}});
};

// The bar isn't in proportion to the score over its whole length. 500 is half the way to the first
// star and gives half of its 0.3; 3500, halfway from 2000 to 5000, gives 0.75; 9000 lies past the
// last star and stays at 1.
TEST_F(HudTest, TheBarRunsFromStarToStarAndStarsLandInTurn) {
    const auto meter = board->NewHUD->starMeter();
    const auto bar = meter->getChildByName("scoreBar");
    struct Step {
        int score;
        double fill;
        int stars;
    };
    for (const Step step : {Step{500, 0.15, 0}, {1000, 0.3, 1}, {3500, 0.75, 2}, {9000, 1, 3}}) {
        meter->setScore(step.score);
        EXPECT_NEAR(bar->scaleX(), step.fill, 0.01) << step.score;
        EXPECT_EQ(meter->getEarned(), step.stars) << step.score;
    }

    // Hiding waits for the meter: the jump to 9000 is still being played out after 4 seconds, and
    // the HUD holds its place until that ends. Only then does it leave the stage.
    board->NewHUD->hide();
    advanceSeconds(4);
    EXPECT_TRUE(meter->getAnimating());
    EXPECT_EQ(board->NewHUD->y(), 0);
    advanceSeconds(2);
    EXPECT_FALSE(board->NewHUD->parent());
}

TEST_F(HudTest, AStarWonWhileTheCardBonusIsToldShowsItsBannerAboveIt) {
    // Where the hole's screens lay the roll-up, named so: "ALL CARDS CLEARED!" and the bonus, in the middle.
    constexpr double ROLLUP_TOP = AppBase::ScreenHeight / 2.0 - 50;
    // The banner's place depends on an element of this name, so an empty container is enough to
    // stand for the roll-up here.
    board->CardStage->addChild(make<GlimElementContainer>())->setName("scoreRollup");
    const std::function<void(const GlimElement&, std::vector<Rect>&)> banners = [&](const GlimElement& element,
                                                                                    std::vector<Rect>& found) {
        // What is hidden or fully transparent hides its children as well, so the walk stops there.
        if (!element.visible() || element.alpha() <= 0) return;
        const auto* image = dynamic_cast<const GlimImage*>(&element);
        if (image && image->texture() == PlacardImages::StarMessage) found.push_back(image->getBounds());
        if (const auto* group = dynamic_cast<const GlimElementContainer*>(&element)) {
            for (const auto& child : group->children()) banners(*child, found);
        }
    };

    board->NewHUD->starMeter()->setScore(1000);
    // Without this flag the test would pass if no banner came at all, since the check in the loop
    // runs only for banners found.
    bool seen = false;
    for (int frame = 0; frame < 90; ++frame) {
        stepFrames(1);
        std::vector<Rect> found;
        banners(*stage, found);
        for (const Rect& banner : found) {
            seen = true;
            EXPECT_LE(banner.y + banner.height, ROLLUP_TOP) << "frame " << frame;
        }
    }
    EXPECT_TRUE(seen);
}

TEST_F(HudTest, TheServersIconReplacesTheStarsOfLaterMeters) {
    const std::string url = "http://icons/acorn.png";
    // The bitmap is cached under its address before the reply names it, so that the icon is at
    // hand when the next meter is built.
    ResLoader::cacheResource(url, ResLoader::BITMAP, make<clips::Bitmap>(40, 40, false));
    msg::GetCustomStarsReply reply;
    reply.set_path_icon_progression(url);
    HudStarMeter::loadCustomStars(reply);
    // A meter keeps the stars it was built with; the reply changes only those built after it.
    EXPECT_FALSE(board->NewHUD->starMeter()->usingCustomStars());

    const auto meter = board->HUDStage->addChild(make<HudStarMeter>(board->Hole));
    EXPECT_TRUE(meter->usingCustomStars());
    meter->setScore(2000);
    EXPECT_EQ(meter->getEarned(), 2);
    // The landing of the stars has to come to an end with the server's icon too.
    EXPECT_TRUE(runUntil([&meter] { return !meter->getAnimating(); }));
}

TEST_F(HudTest, TheCountdownGivesWayToTheLights) {
    // Outlives the test, for the hole's teardown; a program run whole may have run this test before.
    static struct : TournamentScreens {
        int getSecondsRemaining() override { return seconds; }
        int seconds = 0;
    } tournament;
    // 299 seconds are 4 minutes and 59 seconds.
    tournament.seconds = 299;
    TournamentScreens::plug(tournament);
    const auto& hud = board->NewHUD;
    const auto text = hud->findChildByName("tournamentCountdown").as<GlimText>();
    hud->enableStars(true, true);
    hud->showTournamentTimer();
    EXPECT_EQ(text->text(), "04:59");

    // The lights of both modes share the countdown's place. With firemode off again flawless is
    // still lit, so the text stays hidden until that goes out too.
    hud->setFiremode(true);
    hud->setFlawless(true);
    hud->setFiremode(false);
    EXPECT_FALSE(text->visible());
    // The time is read again when the text comes back, and a tournament already 3 seconds over
    // reads as zero, not as a negative time.
    tournament.seconds = -3;
    hud->setFlawless(false);
    EXPECT_TRUE(text->visible());
    EXPECT_EQ(text->text(), "00:00");
}

TEST_F(HudTest, ThePileLooksAsDeepAsItIs) {
    // The backs are the cards beneath the one on the button, so a single card left shows the
    // button and no back, and an empty pile shows neither. The number of backs grows more slowly
    // than the pile: 7 cards show 3, 19 show 5 and 20 show 6.
    for (const auto& [cards, backs] : {std::pair{20, 6}, {19, 5}, {7, 3}, {2, 1}, {1, 0}, {0, 0}}) {
        board->cardFrame()->setCardsLeft(cards);
        EXPECT_EQ(std::ranges::count_if(board->DrawButtonContainer->children(), &GlimElement::visible), backs) << cards;
        EXPECT_EQ(board->DrawButton->visible(), cards > 0) << cards;
    }
}

TEST_F(HudTest, TheXRayComesOnInAFlashAndPeeksInCycles) {
    const auto& frame = board->cardFrame();
    const auto peek = frame->front()->getChildByName("xRayPeek");
    bool done = false;
    // The callback comes between 2.8 and 3.6 seconds, once the flash is over and the darkening is
    // gone. From then on the peek comes and goes by itself: at half alpha now, gone 3 seconds
    // later, back after 4 more.
    frame->xRayStart([&done] { done = true; });
    advanceSeconds(2.8);
    EXPECT_FALSE(done);
    advanceSeconds(0.8);
    EXPECT_TRUE(done);
    EXPECT_FALSE(board->PowerupDarken->visible());
    EXPECT_EQ(peek->alpha(), 0.5);
    advanceSeconds(3);
    EXPECT_EQ(peek->alpha(), 0);
    advanceSeconds(4);
    EXPECT_EQ(peek->alpha(), 0.5);

    // Taking the card away ends the x-ray.
    frame->setXRayCard(nullptr);
    EXPECT_FALSE(frame->xRayEnabled());
}

TEST_F(HudTest, ABannersShieldSpansAWindowResizedUnderIt) {
    HoleProgress_v2::show({});
    advanceSeconds(0.2);
    Ref<GlimRect> shield;
    // The shield is told from the layer's other children by being a rectangle of alpha 0.
    for (const auto& child : stage->getLayerBase()->children()) {
        if (const auto rect = child.as<GlimRect>(); rect && rect->alpha() == 0) shield = rect;
    }
    ASSERT_TRUE(shield);
    // The last width is the stage's own, which leaves the visible band as usual for the tests that
    // follow.
    for (const int width : {1365, 3840, AppBase::ScreenWidth}) {
        // The band has to be set before the event, as the shield takes its new place and width
        // from it.
        AppBase::fitVisibleBand(width, AppBase::ScreenHeight);
        TolvanePelmo::Singleton().dispatchEvent(Event(GameEvents::STAGE_REFITTED));
        EXPECT_NEAR(shield->getBounds(stage).x, AppBase::VisibleOffset, 0.5) << width;
        EXPECT_NEAR(shield->getBounds(stage).width, AppBase::VisibleWidth, 0.5) << width;
    }
    HoleProgress_v2::hide(false);
}

TEST_F(HudTest, ABannerShieldsTheTableAndCallsBackUnlessDropped) {
    std::string calls;
    // A second banner replaces the first, whose callback still runs. The shield holds off the tap
    // on 2S, and the second callback waits for its own banner's end, between 1.8 and 2.1 seconds.
    HoleProgress_v2::show([&calls] { calls += "replaced "; });
    HoleProgress_v2::show([&calls] { calls += "full "; });
    Table::play("2S");
    EXPECT_TRUE(Table::card("2S"));
    advanceSeconds(1.8);
    EXPECT_EQ(calls, "replaced ");
    advanceSeconds(0.3);

    // A banner hidden this way never calls back, and its shield goes at once, so the very next tap
    // on 2S is taken.
    HoleProgress_v2::show([&calls] { calls += "dropped"; });
    HoleProgress_v2::hide(false);
    Table::play("2S");
    EXPECT_FALSE(Table::card("2S"));
    advanceSeconds(3);
    EXPECT_EQ(calls, "replaced full ");
}

// A hole left while its stroke banner falls away takes the banner and its shield with it.
TEST_F(HudTest, ABannerLeftAsItFallsAwayGoesWithTheHole) {
    const auto& layer = GlimStage::current()->getLayerBase();
    HoleProgress_v2::show({});
    // Half the exit time past the 2 seconds it stands, the banner is in the middle of its fall.
    // The assertion below proves it, or the last check could pass on a banner long gone.
    advanceSeconds(HoleProgress_v2::ENTER_TIME + 2 + HoleProgress_v2::EXIT_TIME / 2);
    ASSERT_TRUE(layer->getChildByName("strokeBanner"));
    GameBoard::clearBoard();
    advanceSeconds(1);
    EXPECT_FALSE(layer->getChildByName("strokeBanner"));
}

TEST_F(HudTest, ThePauseButtonRestsASecondBetweenPresses) {
    static struct : HoleScreens {
        void pauseByBackKey() override { ++pauses; }
        int pauses = 0;
    } screens;
    // The object is static and keeps its count when the test is run again in the same process.
    screens.pauses = 0;
    HoleScreens::plug(screens);
    advanceSeconds(0.5);
    // The second tap falls within the button's rest and is dropped; 1.2 seconds later the rest is
    // over.
    tapElement("pause");
    tapElement("pause");
    EXPECT_EQ(screens.pauses, 1);
    advanceSeconds(1.2);
    tapElement("pause");
    EXPECT_EQ(screens.pauses, 2);
}

} // namespace
