// The pause menu of a hole in play.
#include "glimmet/GlimStage.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/elements/GlimMovie.h"
#include "glimmet/text/GlimTextRendered.h"
#include "messages/proto/common.pb.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Platform.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/AppFlows.h"
#include "pelmo/effects/animation/InstanceNamedAnimation.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/screens/hole/EndGameScoreRollup.h"
#include "pelmo/screens/hole/GiveUp.h"
#include "pelmo/screens/hole/HoleScreensPort.h"
#include "pelmo/screens/hole/NewHoleInNOutDialog.h"
#include "pelmo/table/items/DispensePowerupCards.h"
#include "pelmo/table/leaderboard/NewHoleLeaderboard.h"
#include "platform/clips/Library.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/TextField.h"
#include "support/Boosts.h"
#include "support/TableFixture.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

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

// The application's counted pause, as it stops the game clock at its first level, with every depth that it passes.
struct CountedPause : AppFlows {
    CountedPause() { plug(*this); }
    void onGamePause(bool) override {
        if (++depth == 1) TimeMan::pause();
        depths.push_back(depth);
    }
    void onGameResume(bool) override {
        if (--depth == 0) TimeMan::unpause();
        depths.push_back(depth);
    }
    int depth = 0;
    std::vector<int> depths;
};

// Sent to the background, the game takes a pause and the menu opens over the hole; the menu takes its own there, so
// that the return leaves the game clock stopped until the menu closes.
TEST_F(PauseMenu, OnSuspendPausesBeforeTheReturn) {
    Table::startHole({.tableaux = {"2H 5S"}, .pile = "QC"});
    CountedPause pause;
    pause.onGamePause(true);
    screens.pauseOnSuspend({});
    advanceSeconds(1);
    pause.onGameResume(false);
    advanceSeconds(1);
    EXPECT_TRUE(TimeMan::isPaused());
    ASSERT_TRUE(screens.pauseMenuShowing());
    tapElement("inst_btn_2b");
    advanceSeconds(1);
    EXPECT_THAT(pause.depths, testing::ElementsAre(1, 2, 1, 0));
    EXPECT_FALSE(TimeMan::isPaused());
}

// The application's pause as it holds a hole in play too: the game clock stops at its first level, the board at each.
struct HeldPause : CountedPause {
    void onGamePause(bool stopMusic) override {
        CountedPause::onGamePause(stopMusic);
        TolvanePelmo::CurrentBoard->onPause(stopMusic);
    }
    void onGameResume(bool allowInterstitial) override {
        TolvanePelmo::CurrentBoard->onResume();
        CountedPause::onGameResume(allowInterstitial);
    }
};

// A tap answered once the menu had come up over its screen, a purchase's or the fail screen's, begins there what locks
// the stage and waits for the clock that the menu stops; the menu takes taps all the same, and play gets its lock.
TEST_F(PauseMenu, TakesTapsOverAStageLockedUnderIt) {
    struct Case {
        const char* lock;
        std::function<void()> begin;
    };
    const Case cases[] = {
        {"a deal of bought cards",
         [] { make<DispensePowerupCards>(std::vector{PremiumItems::ITEMID_SHUFFLE}, std::vector{3}); }},
        {"a hole given up", [] { GiveUp::begin(GiveUp::Then::Restart, {}); }},
    };
    for (const Case& c : cases) {
        GameBoard::clearBoard();
        const HeldPause pause;
        Table::startHole({.tableaux = {"2H 5S"}, .pile = "QC"});
        screens.pauseByBackKey();
        advanceSeconds(1);
        ASSERT_TRUE(screens.pauseMenuShowing()) << c.lock;
        c.begin();
        advanceSeconds(1);
        tapElement("inst_btn_2b");
        EXPECT_FALSE(GlimStage::current()->interactive()) << c.lock << " holds the stage once play resumes";
        advanceSeconds(6);
        EXPECT_FALSE(screens.pauseMenuShowing()) << c.lock;
        EXPECT_TRUE(GlimStage::current()->interactive()) << c.lock;
    }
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
        EXPECT_EQ(std::ranges::count(texts, LocalizedStrings::toUpperCase(c.objective)), 1) << c.objective;
        EXPECT_EQ(std::ranges::count(texts, "CLEAR ALL CARDS"), c.alsoClearing ? 1 : 0) << c.objective;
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

// The live pictures that the dialog lays over its clip, the bulbs of the frame and of the stars, stand clear of every
// text that it shows, in each of its modes and languages: a text laid under them, where the clip drew none, fails here.
TEST_F(HoleResult, NoTextLiesUnderTheLights) {
    const auto board = Table::startHole({.tableaux = {"2H 5S"}, .pile = "QC"});
    msg::HoleStats held;
    held.set_hole_id(board->Hole->id());
    held.set_score(20000);
    held.set_stars(2);
    PlayerItems::setHolesPlayed({held});
    for (const char* locale : {"en-US", "de-DE", "es-ES", "fr-FR", "it-IT"}) {
        LocalizedStrings::init(locale);
        for (const auto mode :
             {NewHoleInNOutDialog::MODE_BEGIN, NewHoleInNOutDialog::MODE_PAUSE, NewHoleInNOutDialog::MODE_FAIL}) {
            SCOPED_TRACE(fmt::format("{}, mode {}", locale, static_cast<int>(mode)));
            const auto dialog = make<NewHoleInNOutDialog>(mode, board->Hole);
            dialog->setNoOpeningAnimation(true);
            dialog->show();
            advanceSeconds(1);
            std::vector<Point> bulbs;
            for (const auto& child : dialog->children()) {
                // A bulb is a movie in a container of its own, drawn around its origin.
                const auto bulb = child.as<GlimElementContainer>();
                if (child->visible() && bulb && !bulb->children().empty() && bulb->children().front().as<GlimMovie>())
                    bulbs.push_back(child->localToGlobal({0, 0}));
            }
            std::vector<Ref<GlimTextRendered>> texts;
            const std::function<void(const Ref<GlimElement>&)> shownTexts = [&](const Ref<GlimElement>& element) {
                if (!element->visible() || element->alpha() <= 0) return;
                if (const auto text = element.as<GlimTextRendered>(); text && !text->text().empty())
                    texts.push_back(text);
                if (const auto container = element.as<GlimElementContainer>())
                    for (const auto& child : container->children()) shownTexts(child);
            };
            shownTexts(dialog);
            EXPECT_GE(bulbs.size(), 10U);
            EXPECT_FALSE(texts.empty());
            for (const auto& text : texts) {
                const Point corner = text->localToGlobal({0, 0});
                const Rect words{corner.x, corner.y, text->width(), text->height()};
                for (const Point bulb : bulbs)
                    EXPECT_FALSE(words.contains(bulb)) << '"' << text->text() << "\" lies under a light";
            }
            dialog->close();
            advanceSeconds(1);
        }
    }
    LocalizedStrings::init("en-US");
    GameBoard::clearBoard();
}

// A new objective's badge stands at the start of its text and inside its row, clear of the dialog's rim and lights,
// and with room to spare below the score's well and above the next row, however long the objective: the longest of
// each kind, in each language.
TEST_F(HoleResult, TheBadgeOfANewObjectiveStaysInsideItsRow) {
    MapCourses::init();
    const auto layout = clips::Library::create("link_holeInNOut", "inout");
    const Point row = layout->part("inst_objective1")->position();
    const double nextRow = layout->part("inst_objective2")->position().y;
    const double wellBottom = layout->part("inst_scoreWell")->getBounds(*layout).bottom();
    constexpr double ROOM = 4;
    // The badge as drawn, without the margins of its picture, at its size in the dialog.
    const Rect drawing = layout->part("inst_new_badge")->getBounds(*layout);
    for (const char* locale : {"en-US", "de-DE", "es-ES", "fr-FR", "it-IT"}) {
        LocalizedStrings::init(locale);
        std::map<std::string, Ref<HoleDescriptor>> longest;
        for (int id = 1; const auto hole = MapCourses::getHoleByID(id); ++id) {
            auto& kept = longest[hole->getChallengeType()];
            if (!kept || hole->getChallengeDescription(true).size() > kept->getChallengeDescription(true).size())
                kept = hole;
        }
        longest.erase("clearTab");
        ASSERT_GT(longest.size(), 10u);
        for (const auto& [type, hole] : longest) {
            const std::string objective = hole->getChallengeDescription(true);
            SCOPED_TRACE(fmt::format("{} {}: {}", locale, type, objective));
            Settings::ChallengeBits = 0;
            const auto dialog = make<NewHoleInNOutDialog>(NewHoleInNOutDialog::MODE_BEGIN, hole);
            dialog->setNoOpeningAnimation(true);
            dialog->show();
            advanceSeconds(1);
            Ref<GlimElement> badge;
            Ref<GlimTextRendered> words;
            for (const auto& child : dialog->children()) {
                if (child->name() == "newObjective") badge = child;
                const auto text = child.as<GlimTextRendered>();
                if (text && text->visible() && text->text() == LocalizedStrings::toUpperCase(objective)) words = text;
            }
            ASSERT_TRUE(badge && words);
            const Point middle = picturesOf(badge).center();
            const double scale = dialog->localToGlobal({1, 0}).x - dialog->localToGlobal({0, 0}).x;
            const double badgeLeft = middle.x - drawing.width * scale / 2;
            const double badgeRight = middle.x + drawing.width * scale / 2;
            const double textStart = words->localToGlobal({(words->width() - words->textWidth()) / 2, 0}).x;
            EXPECT_GE(badgeLeft, dialog->localToGlobal(row).x) << "past the row's left end";
            EXPECT_LE(badgeRight, textStart + 1) << "over the objective";
            const double badgeTop = middle.y - drawing.height * scale / 2;
            const double badgeBottom = middle.y + drawing.height * scale / 2;
            EXPECT_GE(badgeTop, dialog->localToGlobal({0, wellBottom + ROOM}).y) << "against the score's well";
            EXPECT_LE(badgeBottom, dialog->localToGlobal({0, nextRow - ROOM}).y) << "against the next row";
            dialog->close();
            advanceSeconds(1);
        }
    }
    LocalizedStrings::init("en-US");
}

} // namespace

namespace {

using WonHole = PauseMenu;

// Where the images of a tree that show lie on the stage.
Rect extentOf(const Ref<GlimElement>& element, const Ref<GlimElement>& stage) {
    if (!element->visible() || element->alpha() <= 0) return {};
    if (const auto image = element.as<GlimImage>()) return image->getBounds(stage);
    Rect extent;
    if (const auto container = element.as<GlimElementContainer>()) {
        for (const auto& child : container->children()) {
            const Rect part = extentOf(child, stage);
            if (part.width > 0) extent = extent.width > 0 ? extent.united(part) : part;
        }
    }
    return extent;
}

// The first element of that name in a tree.
Ref<GlimElement> findNamed(const Ref<GlimElement>& element, const std::string& name) {
    if (element->name() == name) return element;
    if (const auto container = element.as<GlimElementContainer>()) {
        for (const auto& child : container->children()) {
            if (auto found = findNamed(child, name)) return found;
        }
    }
    return {};
}

// At every size and in every language, the friends' strip stands below the buttons and the cheering
// gophers, and one small pill tells that the stars are new, clear of the stars' lower halves.
TEST_F(WonHole, TheFriendsStripKeepsClearOfTheButtonsAndTheGophers) {
    struct Size {
        int width, height;
    };
    for (const auto [width, height] : {Size{1024, 768}, Size{1365, 768}, Size{2048, 1536}})
        for (const char* locale : {"en-US", "es-ES", "de-DE", "fr-FR", "it-IT"}) {
            SCOPED_TRACE(fmt::format("{} at {}x{}", locale, width, height));
            TolvanePelmo::StageWidth = double(width) * TolvanePelmo::StageHeight / height;
            AppBase::fitVisibleBand(width, height);
            Platform::init();
            LocalizedStrings::init(locale);
            const auto board = Table::startHoleBesideAFriend();
            ASSERT_TRUE(board->cardClicked(Table::card("2H")));
            for (int second = 0; second < 30 && !NewHoleInNOutDialog::instance; ++second) advanceSeconds(1);
            const auto dialog = NewHoleInNOutDialog::instance.lock();
            ASSERT_TRUE(dialog);
            // Their feet: the balls that they throw fly where they will.
            const auto feetOfTheGophers = [&] {
                std::vector<std::pair<std::string, Rect>> feet;
                for (const auto& child : dialog->parent()->children()) {
                    if (!child.as<InstanceNamedAnimation>() || !child->visible()) continue;
                    std::vector<Ref<GlimElement>> parts{child};
                    while (!parts.empty()) {
                        const auto part = parts.back();
                        parts.pop_back();
                        if (!part->visible() || part->alpha() <= 0) continue;
                        if (part->name().ends_with("Foot")) feet.emplace_back(part->name(), extentOf(part, stage));
                        if (const auto container = part.as<GlimElementContainer>())
                            parts.insert(parts.end(), container->children().begin(), container->children().end());
                    }
                }
                return feet;
            };
            // They run in and leap about, come to rest all together, and leap away before the stars are done: seen
            // where the most of them stand at once.
            std::vector<std::pair<std::string, Rect>> resting;
            for (int tenth = 0; tenth < 60; ++tenth) {
                advanceSeconds(0.1);
                if (auto feet = feetOfTheGophers(); feet.size() > resting.size()) resting = std::move(feet);
            }
            const auto strips = NewHoleLeaderboard::instance.lock();
            ASSERT_TRUE(strips);
            const Rect strip = extentOf(strips, stage);
            for (const char* button : {"inst_btn_2a", "inst_btn_2b"}) {
                const auto found = findNamed(dialog, button);
                ASSERT_TRUE(found) << button;
                EXPECT_LE(extentOf(found, stage).bottom() + 8, strip.y) << button << " runs into the strip";
            }
            // The whole cast of three stars: six gophers.
            EXPECT_EQ(resting.size(), 12u);
            for (const auto& [name, foot] : resting)
                EXPECT_LE(foot.bottom(), strip.y + 12) << "the strip covers " << name;
            std::vector<Rect> news;
            for (const auto& child : dialog->children()) {
                if (child->visible() && child->name() == "newStar") news.push_back(extentOf(child, stage));
                // The words alone, as they were shown before.
                const auto text = child.as<GlimTextRendered>();
                if (text && text->visible() && text->text() == L["NEW_STR"]) news.push_back(extentOf(child, stage));
            }
            ASSERT_EQ(news.size(), 1u) << "one pill for the new stars";
            for (int star = 1; star <= 3; ++star) {
                const auto earned = findNamed(dialog, "earnedStar" + std::to_string(star));
                ASSERT_TRUE(earned);
                const Rect shape = extentOf(earned, stage);
                const Rect lowerHalf{shape.x, shape.center().y, shape.width, shape.height / 2};
                EXPECT_FALSE(lowerHalf.intersects(news.front())) << "the pill lies across star " << star;
            }
            dialog->close();
            advanceSeconds(2);
            GameBoard::clearBoard();
        }
    LocalizedStrings::init("en-US");
    TolvanePelmo::StageWidth = AppBase::ScreenWidth;
    AppBase::fitVisibleBand(AppBase::ScreenWidth, AppBase::ScreenHeight);
    Platform::init();
}

// The pill of the new stars stands beside the last of them, whichever that is, and below the course's plate, which
// the middle star nearly meets, and clear of the lower half of every star.
TEST_F(WonHole, ThePillOfTheNewStarsStandsBelowTheCoursesPlate) {
    const auto layout = clips::Library::create("link_holeInNOut", "inout");
    const auto plateWords = layout->field("inst_courseNum");
    // The pill as drawn, without the margins of its picture.
    const Rect drawing = clips::Library::create("link_new_badge")->bounds();
    const Point pillSize{drawing.width, drawing.height};
    for (const int stars : {1, 2, 3}) {
        SCOPED_TRACE(std::to_string(stars) + " stars");
        PlayerItems::setHolesPlayed({});
        // A hole of its own for each, whose stars are read afresh.
        const std::vector<int> criteria = {1, stars >= 2 ? 2 : 1000000, stars >= 3 ? 3 : 2000000};
        const auto board = Table::startHole(
            {.tableaux = {"2H"}, .pile = "AC 3S", .starCriteria = criteria, .id = Table::TEST_HOLE - stars});
        ASSERT_TRUE(board->cardClicked(Table::card("2H")));
        for (int second = 0; second < 30 && !NewHoleInNOutDialog::instance; ++second) advanceSeconds(1);
        const auto dialog = NewHoleInNOutDialog::instance.lock();
        ASSERT_TRUE(dialog);
        advanceSeconds(6);
        Ref<GlimElement> found;
        for (const auto& child : dialog->children()) {
            if (child->visible() && child->name() == "newStar") found = child;
        }
        ASSERT_TRUE(found);
        const Point middle = extentOf(found, stage).center();
        const Rect pill{middle.x - pillSize.x / 2, middle.y - pillSize.y / 2, pillSize.x, pillSize.y};
        // The dialog lays its parts out in the units of its clip.
        const Point corner = dialog->localToGlobal(plateWords->position());
        const Point far =
            dialog->localToGlobal(plateWords->position() + Point{plateWords->boxWidth(), plateWords->boxHeight()});
        const Rect plate{corner.x, corner.y, far.x - corner.x, far.y - corner.y};
        EXPECT_FALSE(pill.intersects(plate)) << "the pill runs into the plate, whose words end at " << plate.bottom();
        for (int star = 1; star <= stars; ++star) {
            const auto earned = findNamed(dialog, "earnedStar" + std::to_string(star));
            ASSERT_TRUE(earned) << "star " << star;
            const Rect shape = extentOf(earned, stage);
            const Rect lowerHalf{shape.x, shape.center().y, shape.width, shape.height / 2};
            EXPECT_FALSE(lowerHalf.intersects(pill)) << "the pill lies across star " << star;
        }
        dialog->close();
        advanceSeconds(2);
        GameBoard::clearBoard();
    }
}

} // namespace

namespace {

// The menu's two buttons say their words at half the buttons' height, as every button of the game does, in every
// language and at the 4:3 and the wide screen, both before the first move (back to the map) and after it (abandon).
TEST_F(PauseMenu, ItsButtonsSpeakAtHalfTheirHeight) {
    constexpr double SMALLEST_SHARE = 0.45;
    atEveryScreenInEveryLanguage([&](const std::string& where) {
        for (const bool started : {false, true}) {
            SCOPED_TRACE(where + (started ? ", started" : ", not started"));
            GameBoard::clearBoard();
            Table::startHole({.tableaux = {"KH 5S"}, .pile = "QC"});
            if (started) Table::play("KH");
            screens.pauseByBackKey();
            advanceSeconds(1);
            const auto dialog = NewHoleInNOutDialog::instance.lock();
            ASSERT_TRUE(dialog);
            for (const char* name : {"inst_btn_2a", "inst_btn_2b"}) {
                const auto button = findNamed(dialog, name);
                ASSERT_TRUE(button) << name;
                const double tall = picturesOf(button).height;
                const auto words = drawnTexts(button);
                ASSERT_EQ(words.size(), 1U) << name;
                EXPECT_GE(words.front().size, SMALLEST_SHARE * tall)
                    << name << " says \"" << words.front().text << "\" at " << words.front().size << " on " << tall;
            }
            tapElement("inst_btn_2b");
            advanceSeconds(1);
        }
    });
}

} // namespace

namespace {

using ScoreRollup = TableFixture;

// The card bonus of a cleared board writes its points as every other number of the game is written in the player's
// language, a thousand points and the cards alike.
TEST_F(ScoreRollup, TheCardBonusWritesItsPointsInTheLanguagesForm) {
    struct Case {
        const char* locale;
        std::string line;
    };
    for (const Case& want : {Case{"en-US", "CARD BONUS: 1,000 x 7"}, Case{"de-DE", "KARTENBONUS: 1.000 x 7"},
                             Case{"fr-FR", "BONUS DE CARTES\u00a0: 1\u00a0000 x 7"}}) {
        LocalizedStrings::init(want.locale);
        const auto board = Table::startHole({.tableaux = {"2H"}, .pile = "AC", .drawPileCount = 8});
        Table::play("2H");
        ASSERT_GT(board->ScoreBonus(), 0) << "a cleared board with cards left in its pile";
        const auto rollup = board->CardStage->addChild(make<EndGameScoreRollup>());
        rollup->start({});
        std::vector<std::string> lines;
        for (const auto& child : rollup->children()) {
            if (const auto* text = dynamic_cast<const GlimTextRendered*>(child.get())) lines.push_back(text->text());
        }
        EXPECT_THAT(lines, testing::ElementsAre(want.line)) << want.locale;
        rollup->cleanup();
    }
    LocalizedStrings::init("en-US");
}

} // namespace
