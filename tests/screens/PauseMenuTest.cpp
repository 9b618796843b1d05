// The pause menu of a hole in play.
#include "glimmet/GlimStage.h"
#include "pelmo/screens/hole/HoleScreensPort.h"
#include "support/TableFixture.h"

namespace {

class PauseMenu : public TableFixture {
protected:
    PauseMenu() { HoleScreens::plug(screens); }

    HoleScreensPort screens;
};

// A deal of bought cards locks the stage and waits for the game clock, which the landed menu stops.
TEST_F(PauseMenu, TakesTapsOverAStageThatWasLocked) {
    Table::startHole({.tableaux = {"2H 5S"}, .pile = "QC"});
    int closed = 0;
    GlimStage::current()->setInteractive(false);
    screens.pauseOnSuspend([&closed] { ++closed; });
    advanceSeconds(1);
    ASSERT_TRUE(screens.pauseMenuShowing());
    tapElement("inst_btn_2b");
    advanceSeconds(1);
    EXPECT_FALSE(screens.pauseMenuShowing());
    EXPECT_EQ(closed, 1);
}

TEST_F(PauseMenu, OnSuspendClosesAtOnceWhenAnotherHoleDialogIsOpen) {
    Table::startHole({.tableaux = {"2H 5S"}, .pile = "QC"});
    screens.pauseByBackKey();
    int closed = 0;
    screens.pauseOnSuspend([&closed] { ++closed; });
    EXPECT_EQ(closed, 1);
}

} // namespace
