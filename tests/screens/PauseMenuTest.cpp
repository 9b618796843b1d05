// The pause menu of a hole in play.
#include "glimmet/GlimStage.h"
#include "glimmet/elements/GlimMovie.h"
#include "glimmet/text/GlimTextRendered.h"
#include "messages/proto/common.pb.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/screens/hole/HoleScreensPort.h"
#include "pelmo/screens/hole/NewHoleInNOutDialog.h"
#include "support/Boosts.h"
#include "support/TableFixture.h"

#include <algorithm>

namespace {

class PauseMenu : public TableFixture {
protected:
    PauseMenu() { HoleScreens::plug(screens); }

    // The live texts of the open hole dialog.
    static std::vector<std::string> dialogTexts() {
        std::vector<std::string> texts;
        for (const auto& child : NewHoleInNOutDialog::instance->children()) {
            const auto* text = dynamic_cast<const GlimTextRendered*>(child.get());
            if (text && text->visible()) texts.push_back(text->text());
        }
        return texts;
    }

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

// The menu names the objective that the hole counts, which perks may lower or replace.
TEST_F(PauseMenu, NamesTheObjectiveInForce) {
    struct Case {
        std::vector<msg::PerkBuff> perks;
        std::string objective;
        bool alsoClearing;
    };
    const Case cases[] = {
        {{}, "Play 6 hearts in a row", true},
        {{boost(1, R"("type": 31, "value": 0.5)")}, "Play 3 hearts in a row", true},
        {{boost(2, R"("type": 30)")}, "Clear all cards away", false},
    };
    for (const Case& c : cases) {
        GameBoard::clearBoard();
        grantPerks(c.perks);
        Table::startHole({.tableaux = {"2H 5S KH KC"}, .pile = "QC", .challenge = "onlyHearts", .challengeParam = 6});
        screens.pauseByBackKey();
        advanceSeconds(1);
        ASSERT_TRUE(screens.pauseMenuShowing());
        const auto texts = dialogTexts();
        EXPECT_EQ(std::ranges::count(texts, c.objective), 1) << c.objective;
        EXPECT_EQ(std::ranges::count(texts, "Clear All Cards"), c.alsoClearing ? 1 : 0) << c.objective;
        tapElement("inst_btn_2b");
        advanceSeconds(1);
    }
}

} // namespace

namespace {

using HoleResult = PauseMenu;

// A play that earned no star says so in the sky, where no star stands, whether or not earlier plays won some: no
// star's lights run through the caption.
TEST_F(HoleResult, NoStarsEarnedStandsClearOfTheStars) {
    for (const int earlier : {0, 2}) {
        SCOPED_TRACE(std::to_string(earlier) + " stars before");
        const auto board = Table::startHole({.tableaux = {"2H 5S"}, .pile = "QC"});
        msg::HoleStats held;
        held.set_hole_id(board->Hole->id());
        held.set_score(20000);
        held.set_stars(earlier);
        PlayerItems::setHolesPlayed({held});
        const auto dialog = make<NewHoleInNOutDialog>(NewHoleInNOutDialog::MODE_FAIL, board->Hole);
        dialog->setNoOpeningAnimation(true);
        dialog->show();
        advanceSeconds(1);
        Ref<GlimTextRendered> caption;
        for (const auto& child : dialog->children()) {
            const auto text = child.as<GlimTextRendered>();
            if (text && text->visible() && text->text() == L["HOLE_SCREEN_NO_STARS"]) caption = text;
        }
        ASSERT_TRUE(caption);
        const Point corner = caption->localToGlobal({0, 0});
        const Rect words{corner.x, corner.y, caption->width(), caption->height()};
        int crossed = 0;
        for (const auto& child : dialog->children()) {
            // A bulb is a movie in a container of its own.
            const auto bulb = child.as<GlimElementContainer>();
            const bool isBulb = bulb && !bulb->children().empty() && bulb->children().front().as<GlimMovie>();
            // A bulb is drawn around its origin.
            const Point middle = child->localToGlobal({0, 0});
            if (isBulb && child->visible() && words.contains(middle)) ++crossed;
        }
        EXPECT_EQ(crossed, 0) << "lights of the stars run through the caption";
        dialog->close();
        advanceSeconds(1);
        GameBoard::clearBoard();
    }
}

} // namespace
