// Stickers on the client: their places, their pictures, the pickup and the album.
#include "messages/JsonRecords.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/DailyScreens.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/model/daily/Daily.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/screens/collections/CollectionScreensPort.h"
#include "pelmo/screens/collections/NewQuestableDialog.h"
#include "pelmo/screens/collections/QuestableNotificationPopUp.h"
#include "pelmo/screens/collections/StickerTextures.h"
#include "pelmo/ui/widgets/TopBarMessageQueue.h"
#include "support/LogCapture.h"
#include "support/TableFixture.h"
#include "zeph/TimeMan.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

// Fields that the JSON leaves out stay unset in the message, and the tests lean on that: "{}"
// gives a sticker with no place at all.
Collectable sticker(const std::string& json) {
    return Collectable(msg::fromJson<msg::CollectionItem>(json));
}

// Builds a set of four stickers whose pictures are cap, gopher, flag and ball, in that order. Each
// call makes a fresh message, so setOf(1).items(0) names the same sticker as an earlier call by
// its ids, not by its address.
msg::CollectionSet setOf(int id, int quantity = 1) {
    msg::CollectionSet set;
    set.set_id(id);
    set.set_ends_in(1e9);
    for (const std::string name : {"cap", "gopher", "flag", "ball"}) {
        msg::CollectionItem& item = *set.add_items();
        // The new item already counts in the size, so ids start at 1: items(0) has id 1 and
        // items(3) has id 4. An id such as 9 therefore matches no sticker of the set.
        item.set_id(set.items_size());
        item.set_collection_id(id);
        item.set_quantity(quantity);
        item.set_image("stickers/" + name + ".png");
    }
    return set;
}

class StickerScreens : public TableFixture {
protected:
    // Stands in for the map and the daily screens and writes down each trip as text. One list
    // serves both ports, so a test can check the order of trips across them.
    struct Trips : MapView, DailyScreens {
        void centerMapOnHole(int holeID, const Callback<>& onDone, bool) override {
            made.push_back("centre " + std::to_string(holeID));
            // Runs the callback at once, with no scrolling to wait for. Whatever the caller does
            // after centring, such as opening the summary, is thus recorded right behind it.
            onDone();
        }
        void showHoleSummary(int holeID) override { made.push_back("summary " + std::to_string(holeID)); }
        void play() override { made.emplace_back("daily"); }

        std::vector<std::string> made;
    };

    // The members are built before this body runs, so the ports are plugged as whole objects. They
    // live as long as the fixture does.
    StickerScreens() {
        CollectionScreens::plug(port);
        MapView::plug(trips);
        DailyScreens::plug(trips);
        TopBarMessageQueue::init();
    }

    bool shows(std::string_view name) { return static_cast<bool>(stage->findChildByName(name)); }

    CollectionScreensPort port;
    Trips trips;
};

TEST_F(StickerScreens, MarksDecideTheQuestAndItsHoles) {
    // Each row gives the marks, the expected type and the first and last hole that count. A course
    // has 18 holes: course 2 starts at 1 * 18 + 1 = 19 and ends at 36, and with max_course 4 the
    // range ends at 4 * 18 = 72. A mark of -1 means where the player is now, here hole 1 of course
    // 1, and max_course is then ignored. The pair 0, 0 matches no hole, since the loop below
    // begins at 1.
    const std::tuple<std::string, std::string, int, int> cases[] = {
        {R"({"daily": 1, "course": 4})", "Daily", 0, 0},
        {R"({"course": -1, "max_course": 6})", "Current Course", 1, 18},
        {R"({"course": 2, "max_course": 4})", "Course Range", 19, 72},
        {R"({"course": 2})", "Course", 19, 36},
        {R"({"min_hole": -1})", "Current Hole", 1, 1},
        {R"({"min_hole": 40})", "Single Hole", 40, 40},
        {R"({"min_hole": 40, "max_hole": 45})", "Hole Range", 40, 45},
        {"{}", "None", 0, 0},
    };
    for (const auto& [json, type, first, last] : cases) {
        const Collectable item = sticker(json);
        EXPECT_EQ(item.questableType(), type);
        // A percent sign left in the text would be a placeholder that no value has replaced.
        EXPECT_EQ(item.description().find('%'), std::string::npos) << type;
        // Runs past 72, the highest last hole in the table, so that the far edge of each range is
        // tested as well.
        for (int hole = 1; hole < 80; ++hole) {
            EXPECT_EQ(item.isQuestableForHole(MapCourses::getHoleByID(hole).get()), hole >= first && hole <= last)
                << type << ' ' << hole;
        }
    }
}

TEST_F(StickerScreens, PicturesAreSharedAndStayInsideTheirFolder) {
    msg::CollectionItem item = setOf(1).items(0);
    const auto first = Collections::getCollectionItemTexture(item);
    ASSERT_TRUE(first);
    EXPECT_EQ(Collections::getCollectionItemTexture(item), first);
    // Two requests were made above, so two disposals give both back. Only then does the next
    // request have to make a new texture.
    Collections::disposeCollectionItemTexture(item);
    Collections::disposeCollectionItemTexture(item);
    EXPECT_NE(Collections::getCollectionItemTexture(item), first);

    // A path that climbs out of the folder, one that starts at the root and an empty name must
    // each give no texture.
    for (const char* name : {"../icon.png", "/stickers/cap.png", ""}) {
        item.set_image(name);
        EXPECT_FALSE(Collections::getCollectionItemTexture(item)) << name;
    }
}

TEST_F(StickerScreens, EveryRunEndsAndCallsBackOnce) {
    msg::CollectionItem stray = setOf(1).items(0);
    stray.set_id(9);
    // Each cause strikes in the middle of a run, while the strip is up. The stray has an id that
    // its set lacks, the second cause removes the sets under a waiting sticker, and the last adds
    // stickers to sets that are already being shown.
    const std::pair<const char*, std::function<void()>> upsets[] = {
        {"none", [] {}},
        {"a sticker without a slot", [&] { port.addItems({stray}); }},
        {"a set that has gone",
         [&] {
             port.addItems({setOf(3).items(0)});
             Collections::clear();
         }},
        {"a latecomer",
         [&] {
             advanceSeconds(1);
             port.addItems({setOf(1).items(2), setOf(2).items(2)});
         }},
    };
    for (const auto& [upset, cause] : upsets) {
        // Set anew for each row, because one of the causes clears the collections.
        Collections::setCollections({setOf(1), setOf(2), setOf(3)});
        port.addItems({setOf(1).items(0), setOf(2).items(1), setOf(1).items(3)});
        advanceSeconds(5.1);
        // If the timing of the run changes and the strip is not up yet, this stops the test before
        // the upset strikes at the wrong moment.
        ASSERT_TRUE(shows("stickerStrip")) << upset;
        cause();
        // A counter and not a flag, so that a second call would show. It must still be 0 right
        // after registering, as the run is under way.
        int calls = 0;
        port.callAfterCollectingDone([&calls] { ++calls; });
        EXPECT_EQ(calls, 0) << upset;
        advanceSeconds(12);
        EXPECT_EQ(calls, 1) << upset;
        EXPECT_FALSE(shows("stickerStrip") || shows("wonSticker")) << upset;
    }
}

TEST_F(StickerScreens, ClearingTheSchedulerEndsARunAtOnce) {
    Collections::setCollections({setOf(1)});
    port.addItems({setOf(1).items(0), setOf(1).items(1)});
    advanceSeconds(5.3);
    bool done = false;
    port.callAfterCollectingDone([&done] { done = true; });
    // No time passes between this and the check, so the callback has to come from the clearing
    // itself and not from a later step of the run.
    TimeMan::clearAllCalls();
    EXPECT_TRUE(done);
    advanceSeconds(2);
    EXPECT_FALSE(shows("stickerStrip") || shows("wonSticker"));
}

// Stickers waiting for the top bar take no taps: a turn that never comes must not leave them over the screen.
TEST_F(StickerScreens, StickersWhoseTurnNeverComesFlyWithoutIt) {
    for (const bool cleared : {false, true}) {
        const char* cause = cleared ? "the top bar's queue cleared" : "a hint that keeps the top bar";
        Collections::setCollections({setOf(1)});
        // The hint does nothing when its turn comes and stays in the queue, ahead of the stickers
        // by its priority, so their turn does not come.
        const int hint = TopBarMessageQueue::addToQueue([] {}, {}, TopBarMessageQueue::HIGH_PRIORITY);
        port.addItems({setOf(1).items(0), setOf(1).items(1)});
        advanceSeconds(5.1);
        ASSERT_TRUE(shows("wonSticker")) << cause;
        if (cleared) TopBarMessageQueue::clearQueue();
        advanceSeconds(20);
        EXPECT_FALSE(shows("stickerStrip") || shows("wonSticker")) << cause;
        // Keeps the hint of the first round from holding the bar in the second.
        TopBarMessageQueue::removeFromQueue(hint);
    }
}

TEST_F(StickerScreens, GetItLeadsToTheStickersPlace) {
    for (const char* json :
         {R"({"min_hole": 40})", R"({"min_hole": 41, "max_hole": 45})", R"({"course": 2})", R"({"daily": 1})"}) {
        make<NewQuestableDialog>(sticker(json))->show();
        advanceSeconds(1);
        tapElement("inst_button");
        advanceSeconds(1);
    }
    // Hole 40 is centred and its summary opened. The range 41 to 45 leads to its first hole and
    // course 2 to hole 19, both without a summary. The daily sticker adds nothing, and its dialog
    // stays open.
    EXPECT_THAT(trips.made, ElementsAre("centre 40", "summary 40", "centre 41", "centre 19"));
    EXPECT_TRUE(DialogBase::isActive<NewQuestableDialog>()) << "there is no daily hole";
}

// Each place lies off the table: with a hole on it, the button only closes its dialog, whatever the sticker's place.
TEST_F(StickerScreens, WithAHoleOnTheTableGetItLeadsNowhere) {
    for (int hole = 1; hole < GameSettings::DailyUnlockHole; ++hole) PlayerItems::updateHole(hole, 100, 3);
    // With the daily unlocked and its hole set, the hole on the table is the one thing left that
    // can hold the daily sticker back.
    Daily::setDaily(R"({"id": 2000000, "layouts": [0]})", 0);
    Table::startHole(Table::TEST_HOLE);
    for (const char* json : {R"({"min_hole": 40})", R"({"course": 2})", R"({"daily": 1})"}) {
        SCOPED_TRACE(json);
        make<NewQuestableDialog>(sticker(json))->show();
        advanceSeconds(1);
        tapElement("inst_button");
        advanceSeconds(1);
        EXPECT_FALSE(DialogBase::isActive<NewQuestableDialog>());
    }
    EXPECT_THAT(trips.made, ElementsAre());
    EXPECT_TRUE(TolvanePelmo::CurrentBoard->Running);
}

TEST_F(StickerScreens, ADailyStickerOpensTheDailyOnceItsHoleIsThere) {
    for (int hole = 1; hole < GameSettings::DailyUnlockHole; ++hole) PlayerItems::updateHole(hole, 100, 3);
    // Unlocking the daily is not enough: it can be played by progress while its hole has yet to
    // arrive.
    ASSERT_TRUE(Daily::canPlay());
    make<NewQuestableDialog>(sticker(R"({"daily": 1})"))->show();
    advanceSeconds(1);
    tapElement("inst_button");
    advanceSeconds(1);
    EXPECT_TRUE(DialogBase::isActive<NewQuestableDialog>()) << "there is no daily hole yet";
    EXPECT_THAT(trips.made, ElementsAre());

    Daily::setDaily(R"({"id": 2000000, "layouts": [0]})", 0);
    ASSERT_TRUE(Daily::dailyHole());
    // The same dialog is tapped again, so the button must look for the daily hole at each tap and
    // not once when the dialog opens.
    tapElement("inst_button");
    advanceSeconds(1);
    EXPECT_FALSE(DialogBase::isActive<NewQuestableDialog>());
    EXPECT_THAT(trips.made, ElementsAre("daily"));
}

TEST_F(StickerScreens, APopUpLeavesAStickerThatIsNotOnTheDeviceOut) {
    msg::CollectionSet set = setOf(1);
    set.mutable_items(2)->set_image("stickers/notYetDownloaded.png");
    // This sticker has a place to lead to, so only its absent picture can explain why it is left
    // out.
    set.mutable_items(2)->set_min_hole(40);
    Collections::setCollections({set});
    make<QuestableNotificationPopUp>(Collections::getCollection(1))->show();
    advanceSeconds(1);
    EXPECT_TRUE(shows("stickers/cap.png") && shows("stickers/ball.png"));
    EXPECT_FALSE(shows("stickers/notYetDownloaded.png"));
    tapElement("stickers/gopher.png");
    advanceSeconds(1);
    EXPECT_TRUE(DialogBase::isActive<NewQuestableDialog>());
}

TEST_F(StickerScreens, TheAlbumTakesAllPicturesThatArriveTogether) {
    LogCapture log;
    msg::CollectionSet set = setOf(1);
    set.mutable_items(0)->set_image("late1.png");
    set.mutable_items(1)->set_image("late2.png");
    // The mark gives this sticker a quest, and the list of seen ones below does not hold it, so it
    // counts as unseen until the album opens.
    set.mutable_items(1)->set_course(1);
    Collections::setCollections({set});
    Settings::setQuestablesSeen({"info"});
    EXPECT_TRUE(Collections::hasUnseenQuestables());
    make<CollectionsDialog>()->show();
    advanceSeconds(3);
    EXPECT_TRUE(shows("questables"));
    EXPECT_FALSE(Collections::hasUnseenQuestables());
    EXPECT_FALSE(shows("late1.png"));

    const auto picture = GameAssets::readText("textures/stickers/cap.png");
    // Both files are in the cache before the single notice below, so that one notice has to bring
    // in both pictures, and within the call, as no time passes before the check.
    putCachedFile("textures/late1.png", *picture);
    putCachedFile("textures/late2.png", *picture);
    port.onDownloadComplete();
    EXPECT_TRUE(shows("late1.png") && shows("late2.png"));
}

} // namespace
