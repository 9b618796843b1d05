// The course catalogue and the lookup of layouts.
#include "pelmo/core/GameAssets.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/HoleLayout.h"
#include "pelmo/model/courses/HoleLayouts.h"
#include "pelmo/model/courses/MapCourses.h"
#include "support/CoreFixture.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

using namespace MapCourses;
using testing::ElementsAre;

using CourseCatalogueTest = CoreFixture;

// The packaged numbers agree with each other: 71 courses of 18 holes give 71 × 18 = 1278, the
// highest progression hole. Changing the packaged courses means changing these figures together.
TEST_F(CourseCatalogueTest, ThePackagedCoursesRunWithoutAGap) {
    init();
    EXPECT_EQ(getSortedCourses().size(), 71u);
    EXPECT_EQ(MaxHoleID, 1278);
    EXPECT_EQ(MaxCourseID, 2000001);
    EXPECT_EQ(getCourseByID(1)->name(), "Maple Towers");
    EXPECT_EQ(getCourseForHoleID(19)->mapBackground(), "textures/maps/Map_emerald.jpg");
    EXPECT_GT(getHoleByID(19)->y, 0);
    // Tournament holes are found by id although they lie far above MaxHoleID, which covers the
    // progression alone.
    EXPECT_TRUE(getHoleByID(1000028)->isTournament());
    EXPECT_FALSE(getCourseForHoleID(1000028)->hasMap());
    // A number past the end falls back to the last hole, while nothing lies before hole 0 and the
    // result is empty.
    EXPECT_EQ(getHighestReleasedHoleBefore(5000)->id(), 1278);
    EXPECT_FALSE(getHighestReleasedHoleBefore(0));
}

// The parameter is the whole text of the downloaded course file.
class BadCourseFileTest : public CoreFixture, public testing::WithParamInterface<const char*> {};

TEST_P(BadCourseFileTest, GivesWayToThePackagedOne) {
    // The capture must exist before init, which is where the bad file is reported. The cached file
    // must be in place by then too.
    const LogCapture log;
    putCachedFile("courses.json", GetParam());
    init();
    EXPECT_EQ(getProgressionCourseCount(), 71);
    // What is no JSON at all is set aside before it is read; the rest is refused as it is read.
    EXPECT_TRUE(log.contains("invalid course JSON courses.json") || log.contains("the cached courses.json is damaged"));
}

// From no text at all to valid JSON with an impossible hole count: each must leave the packaged 71
// courses in force.
INSTANTIATE_TEST_SUITE_P(, BadCourseFileTest,
                         testing::Values("", "{\"a\":", "{}", R"({"a": {"id": 1}})",
                                         R"({"a": {"id": 1, "name": "Endless", "firstHoleID": 1, "numHoles": 1e9}})"));

TEST_F(CourseCatalogueTest, ADownloadedFileIsSortedAndCutAtItsFirstGap) {
    // New Links covers holes 1 to 18 and Second 19 to 36. Unreleased would cover 37 to 54 but is
    // left out, so Beyond, starting at 55, lies behind a gap.
    putCachedFile("courses.json", R"({
        "a": {"id": 1, "name": "Second", "firstHoleID": 19, "numHoles": 18},
        "b": {"id": 5, "name": "New Links", "firstHoleID": 1, "numHoles": 18, "map": {"sortval": "0.5"},
              "strings": {"en-US": {"NEW_LINKS": "XXX to do"}}},
        "c": {"id": 3, "name": "Beyond", "firstHoleID": 55, "numHoles": 18},
        "d": {"id": 4, "name": "Empty", "numHoles": 0},
        "e": {"id": 72, "name": "Unreleased", "firstHoleID": 37, "numHoles": 18}})");
    init();
    // Read before the courses are sorted, this still counts Beyond: 55 + 18 - 1 = 72. Asking for
    // the sorted courses makes the cut, so this check has to come first.
    EXPECT_EQ(MaxHoleID, 72);
    // Course 2 is not in the download, so its absence shows that packaged courses are not mixed
    // in.
    EXPECT_FALSE(getCourseByID(4) || getCourseByID(72) || getCourseByID(2));
    EXPECT_THAT(getSortedCourses(), ElementsAre(getCourseByID(5), getCourseByID(1)));
    // The cut leaves 36 as the last hole. MaxCourseID becomes 1, the id of the last course in
    // order, although course 5 has a higher id.
    EXPECT_EQ(MaxHoleID, 36);
    EXPECT_EQ(MaxCourseID, 1);
    EXPECT_EQ(getCourseByID(5)->name(), "New Links");
}

TEST_F(CourseCatalogueTest, ANewHoleReplacesTheOneThatABoardStillHolds) {
    init();
    // The shared pointer keeps the old hole alive after the catalogue has let it go, as a board in
    // play would.
    const auto held = getHoleByID(5);
    // Making the descriptor is enough to register it; no separate call puts it in the catalogue.
    const auto sweeper = make<HoleDescriptor>(1, 5, 5, 0, 0, GameMode::SWEEPER);
    EXPECT_EQ(getHoleByID(5), sweeper);
    // The index counts from zero, so hole 5 sits at 4. The stars stay at 18 × 3 = 54, which shows
    // a replacement and not a nineteenth hole.
    EXPECT_EQ(getCourseByID(1)->getHoleByIndex(4), sweeper);
    EXPECT_EQ(getCourseByID(1)->getNumStars(), 54);
    EXPECT_FALSE(held->isTimed());
}

TEST_F(CourseCatalogueTest, ADownloadedLayoutWinsUnlessItIsBad) {
    const auto download = [](const char* json) { putCachedFile("layouts/Pelmo000_layout.json", json); };
    for (const char* bad : {"", R"({"hole": {}})", R"({"hole": {"cards": [{"id": "1", "covers": ["2"]}]}})",
                            R"({"hole": {"cards": [{"id": "1", "x": "left"}]}})"}) {
        download(bad);
        // Without this the layout kept in memory would answer and the bad file would not be read.
        HoleLayoutsMobile::clearCache();
        EXPECT_EQ(HoleLayouts::getLayout(0)->getBaseScore(), 6800) << bad;
        // Set aside, so that a new download comes.
        const char* name = "layouts/Pelmo000_layout.json";
        EXPECT_EQ(GameAssets::locate(name), GameAssets::locatePackaged(name)) << bad;
    }

    download(R"({"hole": {"cards": [{"id": "1", "covers": ["-1", "2"]}]}})");
    // The cache is not cleared this time, so the packaged layout with its 45 cards still answers.
    // Setting the courses below is what brings in the download.
    EXPECT_EQ(HoleLayouts::getLayout(0)->Cards.size(), 45u);
    HoleLayouts::setCourses({0, 5000});
    // The download has one card, and layout 5000 cannot be found and counts as 0.
    EXPECT_THAT(HoleLayouts::getCourseCardCounts(), ElementsAre(1, 0));
    // The calls go round the list: layout 0, then nothing for 5000, then layout 0 again. An empty
    // result therefore does not mean the end.
    const auto first = HoleLayouts::getNextLayout();
    EXPECT_FALSE(HoleLayouts::getNextLayout());
    EXPECT_EQ(HoleLayouts::getNextLayout(), first);
}
