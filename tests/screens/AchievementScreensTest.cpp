// The achievements on the screen: their cards, the drop-downs' turns, the claim of a reward and the introduction.
#include "base/Json.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/elements/GlimMovieLayered.h"
#include "glimmet/text/GlimText.h"
#include "messages/JsonRecords.h"
#include "messages/proto/achievements.pb.h"
#include "messages/proto/prizes.pb.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/core/GameEvents.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/achievements/Achievements.h"
#include "pelmo/model/achievements/PlayerAchievement.h"
#include "pelmo/screens/achievements/AchievementListItem.h"
#include "pelmo/screens/achievements/AchievementModule.h"
#include "pelmo/screens/achievements/AchievementNotification.h"
#include "pelmo/screens/achievements/AchievementScreensPort.h"
#include "pelmo/ui/scroll/ScrollContainer.h"
#include "pelmo/ui/widgets/TopBarMessageQueue.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/TextField.h"
#include "support/TableFixture.h"
#include "zeph/TimeMan.h"

#include <cmath>
#include <fmt/format.h>
#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

// Builds the model from an achievement message written as JSON, so that each test states the
// fields it depends on; a field left out of the text, such as the level in some records below, is
// simply not set in the message.
Ref<PlayerAchievement> record(std::string_view json) {
    return make<PlayerAchievement>(msg::fromJson<msg::Achievement>(json));
}

// The text in `more` is spliced in straight after the level and before the closing brace, so it
// has to start with a comma. A caller may name the level again there: the key then stands twice in
// the object, and the tests count on the later value winning over the 1. Doubled braces are fmt's
// way of writing a literal one.
Ref<PlayerAchievement> cards(int progress, std::string_view more = "") {
    return record(fmt::format(R"({{"id": 3, "objective": 3, "progress": {}, "time_completed": 0,
                                   "tier_targets": [10, 50, 100], "level": 1{}}})",
                              progress, more));
}

// Precondition: the part exists and is a movie clip, since the cast's result is used without a
// check.
int frameOf(const Ref<clips::MovieClip>& clip, std::string_view part) {
    return clip->part(part).as<clips::MovieClip>()->currentFrame();
}

class AchievementViews : public TableFixture {
protected:
    // The port is a member, so it is already built when this body plugs it in, and it outlives the
    // destructor's body, which still clears drop-downs.
    AchievementViews() {
        AchievementScreens::plug(port);
        TopBarMessageQueue::init();
    }
    // The showing and the waiting drop-downs are reached through static methods, not through the
    // fixture, so one left over from a test would still be current when the next test asks. This
    // runs before the base fixture is taken down.
    ~AchievementViews() override { AchievementNotification::clearAll(); }

    // Tells whether an element of that name is on the stage at all, not whether it is visible.
    bool shows(std::string_view name) { return static_cast<bool>(stage->findChildByName(name)); }

    AchievementScreensPort port;
};

using DrawnAchievements = DrawnUiFixture;

// The colour at the middle of the drop-down's meter, its fill taken out when `empty`.
uint32_t meterOfDropDown(const PlayerAchievement& record, bool empty) {
    const auto clip = AchievementModule::draw(record, AchievementModule::BANNER_FRAME);
    // Moved left by its own whole width, the fill leaves the well bare, as at no progress.
    if (empty) clip->part("inst_bar.inst_fill")->setX(-AchievementModule::FILL_WIDTH);
    const auto picture = make<GlimImage>(GlimUtils::displayObjectToTexture(clip));
    const auto& layer = GlimStage::current()->getDefaultUILayer();
    layer->addChild(picture)->setPosition(100, 100);
    // The pixel is read off a drawn frame, so one has to be drawn after the picture joins the
    // layer. The sample lands at (403, 188): half of 230 along the fill, and 18 of its 24 down,
    // which is below the gloss.
    PlatformFixture::drawFrame();
    // The meter stands at (188, 70) in the drop-down, and its fill is 230 by 24, glossed along its upper half.
    const uint32_t colour = GpuFixture::pixelAt(100 + 188 + 115, 100 + 70 + 18);
    // Both calls of a comparison read the same point of the screen, so the picture must go before
    // the next one is laid there.
    picture->removeFromParent();
    return colour;
}

// Straight-line distance between two colours over their three low bytes; the top byte is left out.
// Black to white gives the square root of 3 × 255², about 441, which is the scale that the meter
// test's limit refers to.
double distance(uint32_t left, uint32_t right) {
    double sum = 0;
    for (const int shift : {0, 8, 16}) {
        // The left channel is made a double before the subtraction: both operands are unsigned,
        // and 10 - 20 would otherwise wrap to a huge number instead of giving -10.
        const double apart = static_cast<double>((left >> shift) & 0xFF) - ((right >> shift) & 0xFF);
        sum += apart * apart;
    }
    return std::sqrt(sum);
}

} // namespace

TEST_F(AchievementViews, ACardShowsItsTiersMeterAndRibbon) {
    // A progress of 10 exactly meets the first target, so the first lamp is lit (frame 2), the
    // second is not (frame 1), and the goal shown is already the next target, 50.
    const auto under = AchievementModule::draw(*cards(10), AchievementModule::CARD_FRAME);
    EXPECT_EQ(under->field("inst_meterProgress_txt")->text(), "10/");
    EXPECT_EQ(under->field("inst_meterGoal_txt")->text(), "50");
    EXPECT_FALSE(under->field("inst_complete_txt")->visible());
    // The fill is 230 wide and slides in from the left: at 10 of 50 a fifth of it shows, so it
    // stands at -230 × (1 - 0.2) = -184.
    EXPECT_DOUBLE_EQ(under->part("inst_bar.inst_fill")->x(), -184);
    EXPECT_EQ(frameOf(under, "inst_check1"), 2);
    EXPECT_EQ(frameOf(under, "inst_check2"), 1);
    EXPECT_EQ(frameOf(under, "inst_ribbon"), 1);

    // Level 7 still gives ribbon frame 5, because frame 6 is kept for a completed achievement.
    // This record has reached its last target but has a completion time of 0, so progress alone
    // does not earn the completed ribbon; the next record, with its time set, gets it at level 2.
    const auto done = AchievementModule::draw(*cards(100, R"(, "level": 7)"), AchievementModule::CARD_FRAME);
    EXPECT_EQ(frameOf(done, "inst_ribbon"), 5);
    const auto complete = record(R"({"id": 3, "objective": 3, "progress": 100, "time_completed": 1,
                                     "tier_targets": [10, 50, 100], "level": 2})");
    const auto shown = AchievementModule::draw(*complete, AchievementModule::CARD_FRAME);
    EXPECT_EQ(frameOf(shown, "inst_ribbon"), 6);
    EXPECT_EQ(shown->field("inst_complete_txt")->text(), "COMPLETE!");
    EXPECT_FALSE(shown->field("inst_meterGoal_txt")->visible());
    for (const char* lamp : {"inst_check1", "inst_check2", "inst_check3"}) EXPECT_EQ(frameOf(shown, lamp), 2);

    // With one target just one lamp stays visible. The progress here is 0, yet the banner reads as
    // complete: the drop-down's frame announces a tier as reached and does not go by the record's
    // count.
    const auto single = AchievementModule::draw(
        *record(R"({"id": 36, "objective": 36, "progress": 0, "time_completed": 0, "tier_targets": [1]})"),
        AchievementModule::BANNER_FRAME);
    EXPECT_TRUE(single->part("inst_check1")->visible());
    EXPECT_FALSE(single->part("inst_check2")->visible());
    EXPECT_FALSE(single->part("inst_check3")->visible());
    EXPECT_EQ(single->field("inst_meterProgress_txt")->text(), "COMPLETE!");
}

// Tasks stand beside each other in the list, so they read in one case, capitals, whichever case their strings have
// ("Get a streak of 15 Cards", "Clear 10,000 Cards"), in every language.
TEST_F(AchievementViews, EveryTaskReadsInCapitals) {
    for (const char* locale : {"en-US", "de-DE", "fr-FR", "it-IT", "es-ES"}) {
        LocalizedStrings::init(locale);
        int tasks = 0;
        for (int objective = 1; objective <= 216; ++objective) {
            const auto achievement = record(fmt::format(R"({{"id": {0}, "objective": {0}, "progress": 3,
                "time_completed": 0, "tier_targets": [15, 10000], "level": 1}})",
                                                        objective));
            const std::string task = achievement->task();
            // Not every number up to 216 has a task string. Those without one come back empty or
            // as a bare string key, and are passed over.
            if (task.empty() || task.starts_with("ACHDESC")) continue;
            ++tasks;
            const auto card = AchievementModule::draw(*achievement, AchievementModule::CARD_FRAME);
            EXPECT_EQ(card->field("inst_cheevoTask")->text(), LocalizedStrings::toUpperCase(task))
                << locale << ", " << objective;
        }
        // Guards against a hollow pass: if a language's strings failed to load, every number would
        // be skipped above and no card would be compared.
        EXPECT_GT(tasks, 40) << locale;
    }
    // The language is shared by the whole program, and other tests compare English words such as
    // COMPLETE!, so it is set back. Nothing above can end the test early by a failed check, as
    // they are all EXPECTs.
    LocalizedStrings::init("en-US");
}

// The count and its goal read as one "8,333/10,000", in two colours: the goal begins where the count's slash ends, with
// no more room after the slash than before it.
TEST_F(AchievementViews, ACardsCountRunsOnIntoItsGoal) {
    const auto card = AchievementModule::draw(
        *record(R"({"id": 3, "objective": 3, "progress": 8333, "time_completed": 0, "tier_targets": [10000]})"),
        AchievementModule::CARD_FRAME);
    const auto count = card->field("inst_meterProgress_txt");
    const auto goal = card->field("inst_meterGoal_txt");
    ASSERT_EQ(count->text(), "8,333/");
    ASSERT_EQ(goal->text(), "10,000");
    // The one is set to the right of its box, the other to the left of its own.
    const double countEnd = count->x() + count->boxWidth() - clips::TextField::GUTTER;
    // The gutter is the room between a box's edge and its text. The count, set to the right, ends
    // one gutter inside its right edge, and the goal, set to the left, begins one gutter inside
    // its left edge; comparing the boxes alone would be off by both.
    const double goalStart = goal->x() + clips::TextField::GUTTER;
    EXPECT_NEAR(goalStart, countEnd, 0.5);
}

TEST_F(AchievementViews, DropDownsTakeTurnsAndTheOldestWaitingOneIsDropped) {
    const auto record = cards(9);
    std::vector<Ref<AchievementNotification>> asked;
    // Tier 0 shows at once and tiers 1 to 5 fill the five waiting places. Tier 6 then finds them
    // full and pushes out the oldest waiting one, tier 1, while the one on show is untouched. The
    // tier serves here only to tell the drop-downs apart.
    for (int tier = 0; tier < 7; ++tier) {
        asked.push_back(make<AchievementNotification>(*record, tier));
        asked.back()->show();
    }
    EXPECT_EQ(AchievementNotification::current(), asked[0]);
    EXPECT_EQ(AchievementNotification::numWaiting(), 5u);
    EXPECT_TRUE(shows("achievementDropDown"));

    std::vector<int> played;
    // The turn count bounds the loop, so a drop-down that never left would fail the checks below
    // instead of hanging the test. The second after each hide lets the old one leave and the next
    // take its turn.
    for (int turn = 0; turn < 6 && AchievementNotification::current(); ++turn) {
        played.push_back(AchievementNotification::current()->tier());
        AchievementNotification::current()->hide();
        advanceSeconds(1);
    }
    EXPECT_THAT(played, ElementsAre(0, 2, 3, 4, 5, 6));
    EXPECT_FALSE(AchievementNotification::current());
    EXPECT_FALSE(shows("achievementDropDown"));
}

TEST_F(AchievementViews, ADropDownEndsByItselfAndWhenTheHoleIsTornDown) {
    const auto record = cards(9);
    make<AchievementNotification>(*record, 0)->show();
    make<AchievementNotification>(*record, 1)->show();
    // Nobody hides the first drop-down: six seconds are enough for it to end by itself, and short
    // enough that the second is still on show.
    advanceSeconds(6);
    ASSERT_TRUE(AchievementNotification::current());
    EXPECT_EQ(AchievementNotification::current()->tier(), 1);

    // With the scheduled calls wiped, the drop-down can't rely on a timer set earlier to end it.
    // It must still be there after 0.4 seconds and be gone by 0.6.
    TimeMan::clearAllCalls();
    advanceSeconds(0.4);
    EXPECT_TRUE(AchievementNotification::current());
    advanceSeconds(0.2);
    EXPECT_FALSE(AchievementNotification::current());
    EXPECT_FALSE(shows("achievementDropDown"));
}

// A drop-down whose turn on the top bar is taken by a message before it, or dropped with the queue, ends then: it would
// else lie under the message that took its turn, or hold back every drop-down after it for good.
TEST_F(AchievementViews, ADropDownWhoseTurnIsTakenOrDroppedLetsTheNextOneShow) {
    const struct {
        const char* end;
        bool waiting;
        bool cut;
    } ends[] = {
        {"the queue cleared while it waits", true, false},
        {"the queue cleared while it shows", false, false},
        {"a hint takes its turn while it shows", false, true},
    };
    const auto record = cards(9);
    for (const auto& [end, waiting, cut] : ends) {
        // For the waiting case, an empty message of high priority holds the top bar first, so that
        // the drop-down has to queue behind it.
        int hint = waiting ? TopBarMessageQueue::addToQueue([] {}, {}, TopBarMessageQueue::HIGH_PRIORITY)
                           : TopBarMessageQueue::NO_MESSAGE;
        make<AchievementNotification>(*record, 0)->show();
        advanceSeconds(1);
        ASSERT_EQ(shows("achievementDropDown"), !waiting) << end;
        if (cut) {
            hint = TopBarMessageQueue::addToQueue([] {}, {}, TopBarMessageQueue::HIGH_PRIORITY);
        } else {
            TopBarMessageQueue::clearQueue();
        }
        // No time passes between the cut and this check: the drop-down has to leave the stage
        // within the call itself, not after an animation.
        EXPECT_FALSE(shows("achievementDropDown")) << end;
        // Called in all three cases, so it meets a number that the clearing already dropped,
        // NO_MESSAGE, and a hint that still holds the bar. The last must go, or the next drop-down
        // would wait behind it.
        TopBarMessageQueue::removeFromQueue(hint);

        make<AchievementNotification>(*record, 1)->show();
        advanceSeconds(1);
        ASSERT_TRUE(AchievementNotification::current()) << end;
        EXPECT_EQ(AchievementNotification::current()->tier(), 1) << end;
        EXPECT_TRUE(shows("achievementDropDown")) << end;
        AchievementNotification::clearAll();
        advanceSeconds(1);
    }
}

// A game whose banner movie is missing, as from a damaged download, plays no drop-down, and leaves the top bar to the
// messages after it.
TEST_F(AchievementViews, ADropDownWithoutItsMovieEndsItsTurnOnTheTopBar) {
    // Replaces the program's loaded movies with those that the text describes, which is why the
    // real ones have to be put back further down.
    const auto movies = [](std::string_view text) {
        GlimMovieLayered::init("movies.json", Json::parseOrThrow(text), [](const std::string& file) {
            return GameAssets::assetFilenameToURL("movies/" + file);
        });
    };
    // A picture of the movie's name takes the movie's place in the symbols.
    movies(R"({"frameRate": 24, "movies": [], "textureGroups": [{"scaleFactor": 1, "atlases": [
        {"file": "none.png", "size": [4, 4], "textures": [{"symbol": "vedivor_mod6", "rect": [0, 0, 1, 1]}]}]}]})");
    const auto record = cards(9);
    // Run twice, since a failed first drop-down could leave something behind that only the second
    // would stumble on.
    for (int tier = 0; tier < 2; ++tier) {
        make<AchievementNotification>(*record, tier)->show();
        advanceSeconds(1);
        EXPECT_FALSE(AchievementNotification::current()) << tier;
        EXPECT_FALSE(shows("achievementDropDown")) << tier;
        const int hint = TopBarMessageQueue::addToQueue([] {}, {});
        // An ordinary message shows at once only if the failed drop-down has given up its turn on
        // the bar.
        EXPECT_TRUE(TopBarMessageQueue::isQueueObjectShowing(hint)) << tier;
        TopBarMessageQueue::removeFromQueue(hint);
        advanceSeconds(1);
    }
    movies(GameAssets::readText("movies/achievements.json").value_or(""));
    make<AchievementNotification>(*record, 2)->show();
    advanceSeconds(1);
    EXPECT_TRUE(shows("achievementDropDown"));
}

TEST_F(AchievementViews, AClaimEndsWhateverTheReplyAndTheDialogThenCleansUp) {
    struct Case {
        const char* name;
        std::optional<std::string> reply;
        bool claimed;
    };
    const Case cases[] = {
        {"tokens", R"({"reason": 3, "prize": [{"type": 1, "item_id": 1, "quantity": 100}]})", true},
        {"nothing to fly", R"({"reason": 3, "prize": [{"type": 1, "item_id": 1, "quantity": 0}]})", true},
        {"no prize", R"({"reason": 3})", false},
        {"no reply", std::nullopt, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // The store is shared between the cases, so an achievement that one case claimed would
        // otherwise still be there for the next.
        Achievements::clear();
        Achievements::addAchievement(record(R"({"id": 3, "objective": 3, "progress": 100, "time_completed": 1,
                                                "tier_targets": [100], "level": 1, "reward_item_id": 1,
                                                "reward_quantity": 100})"));
        make<AchievementsDialog_v2>()->show({});
        advanceSeconds(3);
        // The row is held by a Ref, so it can still be asked about its animation and its
        // achievement after the dialog has closed and taken it off the stage.
        const auto row = stage->findChildByName("cheevo3").as<AchievementListItem>();
        ASSERT_TRUE(row);
        ASSERT_TRUE(shows("claim"));
        const auto reply = each.reply ? std::optional(msg::fromJson<msg::ClaimPrizeReply>(*each.reply)) : std::nullopt;
        // The reply is handed straight to the row, with a null pointer standing for a request that
        // brought none. The optional must outlive the call, as the pointer refers into it.
        row->onClaimPrizeReply(reply ? &*reply : nullptr);
        advanceSeconds(0.1);
        // Closed while the reward may still fly.
        DialogBase::closeCurrent();
        advanceSeconds(5);
        EXPECT_FALSE(row->isAnimating());
        // A reply that names a prize settles the claim even when its quantity is 0 and nothing
        // flies; without a prize or a reply the reward stays unclaimed.
        EXPECT_EQ(row->achievement()->hasClaimedReward(), each.claimed);
        EXPECT_FALSE(DialogBase::isActive<AchievementsDialog_v2>());
        EXPECT_FALSE(shows("cheevo3"));
    }
}

// The first scrolling list below the element.
const ScrollContainer* listIn(const GlimElement& element) {
    // The element itself is tried first, then its children in order, each to its full depth. The
    // result is a bare pointer into the stage's tree, null if there is no list, and good only
    // while that list stands.
    if (const auto* list = dynamic_cast<const ScrollContainer*>(&element)) return list;
    if (const auto* container = dynamic_cast<const GlimElementContainer*>(&element)) {
        for (const auto& child : container->children()) {
            if (const auto* list = listIn(*child)) return list;
        }
    }
    return nullptr;
}

TEST_F(AchievementViews, NoEmptyBandLiesAboveTheFirstRow) {
    Achievements::clear();
    for (const int id : {3, 4, 5}) {
        Achievements::addAchievement(record(fmt::format(R"({{"id": {}, "objective": {}, "progress": 1,
                                                            "time_completed": 0, "tier_targets": [100],
                                                            "level": 1}})",
                                                        id, id)));
    }
    make<AchievementsDialog_v2>()->show({});
    advanceSeconds(3);
    const ScrollContainer* list = listIn(*stage);
    ASSERT_TRUE(list);
    // Scrolled to its start, the content's corner is the window's.
    const double top = list->getContentPosition().y;
    // Two side by side, and the third in a row of its own, in whatever order the list sorts them; the cards' pictures
    // hold the room between the rows.
    std::vector<Rect> cards;
    for (const char* name : {"cheevo3", "cheevo4", "cheevo5"})
        cards.push_back(picturesOf(stage->findChildByName(name)));
    // Sorted from the top down, the front is a card of the first row and the back is the one alone
    // in the second.
    std::ranges::sort(cards, {}, &Rect::y);
    const Rect first = cards.front();
    EXPECT_EQ(cards.back().y, first.bottom());
    // A tenth of a card's height is allowed above the first row: 20 units for a card 200 high.
    EXPECT_LE(first.y - top, first.height / 10);
    DialogBase::closeCurrent();
    advanceSeconds(2);
}

TEST_F(AchievementViews, TheIntroductionAnnouncesTheFeaturesAchievementOnce) {
    Achievements::clear();
    Achievements::addAchievement(
        record(R"({"id": 36, "objective": 36, "progress": 1, "time_completed": 1, "tier_targets": [1]})"));
    int updates = 0;
    TolvanePelmo::Singleton().keep(
        TolvanePelmo::Singleton().addEventListener(GameEvents::ACHIEVEMENT_UPDATED, [&updates] { ++updates; }));
    bool closed = false;
    make<NewFeatureAchievements>([&closed] { closed = true; })->show();
    advanceSeconds(1.5);
    tapElement("inst_button");
    // The second tap comes with no time in between, while the button may still be there. It must
    // add neither another drop-down to the queue nor another update event.
    tapElement("inst_button");
    ASSERT_TRUE(AchievementNotification::current());
    EXPECT_EQ(AchievementNotification::numWaiting(), 0u);
    EXPECT_EQ(updates, 1);
    advanceSeconds(4);
    EXPECT_TRUE(closed);
}

// However many the server says a reward brings, its count keeps to the reward's badge, clear of the row's text.
TEST_F(AchievementViews, ARewardsCountKeepsToItsBadgeHoweverLarge) {
    for (const int quantity : {5, 9999999}) {
        SCOPED_TRACE(quantity);
        Achievements::clear();
        Achievements::addAchievement(record(fmt::format(R"({{"id": 3, "objective": 3, "progress": 100,
                                                            "time_completed": 1, "tier_targets": [100], "level": 1,
                                                            "reward_item_id": 1, "reward_quantity": {}}})",
                                                        quantity)));
        make<AchievementsDialog_v2>()->show({});
        advanceSeconds(3);
        const auto row = stage->findChildByName("cheevo3").as<AchievementListItem>();
        ASSERT_TRUE(row);
        Ref<GlimText> count;
        // Looks only at the row's direct children and keeps the last text among them, so a text
        // added to the row after the count would be measured in its place.
        for (const auto& child : row->children()) {
            if (const auto text = child.as<GlimText>()) count = text;
        }
        ASSERT_TRUE(count);
        const Rect badge = picturesOf(stage->findChildByName("claim"));
        const Rect drawn = picturesOf(count);
        // A count that drew nothing could slip through the two bounds below, so it is ruled out
        // first.
        ASSERT_FALSE(drawn.isEmpty());
        EXPECT_GE(drawn.left(), badge.left() - 1);
        EXPECT_LE(drawn.right(), badge.right() + 1);
        DialogBase::closeCurrent();
        advanceSeconds(2);
    }
}

// The drop-down tells of a tier reached, under a full meter: at every level that meter must stand apart from the empty
// well, by more than 80 of the 441 that lie between black and white.
TEST_F(DrawnAchievements, TheDropDownsFullMeterStandsApartFromItsEmptyWell) {
    for (const int level : {1, 2, 3, 4, 5}) {
        const auto under = cards(9, fmt::format(R"(, "level": {})", level));
        // Both pictures come from the same record and differ only in the fill, so the distance
        // measures the fill against its well and nothing else. The level given above overrides the
        // 1 that the record starts with.
        const uint32_t full = meterOfDropDown(*under, false);
        const uint32_t empty = meterOfDropDown(*under, true);
        EXPECT_GT(distance(full, empty), 80) << "level " << level << std::hex << ": " << full << " on " << empty;
    }
}
