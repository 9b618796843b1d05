// The way into a hole from its dialog, with settings that a server or the cache gave.
#include "base/Json.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/HoleSettings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/HoleLayouts.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/screens/hole/HoleScreensPort.h"
#include "pelmo/screens/hole/NewHoleInNOutDialog.h"
#include "pelmo/ui/dialogs/SimpleTextDialogBase.h"
#include "support/LogCapture.h"
#include "support/TableFixture.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace {

class HoleStart : public TableFixture {
protected:
    HoleStart() { HoleScreens::plug(screens); }

    HoleScreensPort screens;
};

// A hole whose settings name layouts that no file holds, at a number's limits or just past the last one, starts with
// those that load, or with one that does in their place, rather than sending the player back to the title.
TEST_F(HoleStart, LayoutsThatCannotBeHadGiveWayToOnesThatLoad) {
    const struct {
        const char* layouts;
        std::vector<int> kept;
    } cases[] = {
        {"[9999]", {}},
        {"[2147483647]", {}},
        {"[1e308, -2147483648]", {}},
        {"[3, 9999, 5]", {3, 5}},
    };
    PlayerItems::updateHole(Table::TEST_HOLE - 1, 1, 1);
    for (const auto& given : cases) {
        SCOPED_TRACE(given.layouts);
        HoleLayoutsMobile::clearCache();
        GameSettings::Holes[Table::TEST_HOLE] = make<HoleSettings>(Table::TEST_HOLE);
        GameSettings::Holes[Table::TEST_HOLE]->updateFromJSONObject(
            *Json::parse(std::string(R"({"layouts": )") + given.layouts + "}"));
        const LogCapture log;
        NewHoleInNOutDialog::startGame(MapCourses::getHoleByID(Table::TEST_HOLE));
        Table::waitUntilRunning();

        EXPECT_FALSE(log.contains("Failed to load card layouts"));
        const std::vector<int> layouts = MapCourses::getHoleByID(Table::TEST_HOLE)->layout();
        ASSERT_FALSE(layouts.empty());
        EXPECT_TRUE(std::ranges::all_of(layouts, [](int id) { return static_cast<bool>(HoleLayouts::getLayout(id)); }));
        if (!given.kept.empty()) {
            EXPECT_EQ(layouts, given.kept);
        }
        ASSERT_TRUE(TolvanePelmo::CurrentBoard);
        EXPECT_TRUE(TolvanePelmo::CurrentBoard->CurrentLayout);
        GameBoard::clearBoard();
    }
}

// A dialog that the map left open as it closed, such as a sticker set whose stickers lead off the table, does not stay
// over the new hole.
TEST_F(HoleStart, NothingLeftOpenStaysOverTheTable) {
    PlayerItems::updateHole(Table::TEST_HOLE - 1, 1, 1);
    SimpleTextDialogBase::showBasic("SPECIAL SET!", "Tap a sticker to see where it is found.");
    advanceSeconds(1);
    NewHoleInNOutDialog::startGame(MapCourses::getHoleByID(Table::TEST_HOLE));
    ASSERT_TRUE(runUntil([] { return TolvanePelmo::CurrentBoard && TolvanePelmo::CurrentBoard->Running; }));
    advanceSeconds(1);
    EXPECT_FALSE(SimpleTextDialogBase::isOpen());
    EXPECT_TRUE(DialogBase::openDialogs().empty());
}

} // namespace
