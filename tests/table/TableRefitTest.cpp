// A hole in play on a stage that takes another shape: its table as a hole begun at that shape lays it out.
#include "glimmet/elements/GlimImage.h"
#include "glimmet/elements/GlimRect.h"
#include "glimmet/particle/GlimEmitter.h"
#include "pelmo/assets/CardImages.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/core/GameEvents.h"
#include "pelmo/core/Platform.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/hud/HUDContainer.h"
#include "pelmo/table/hud/HudStarMeter.h"
#include "pelmo/table/hud/PauseHUD.h"
#include "pelmo/table/modes/GameBoardEffects.h"
#include "pelmo/table/objectives/ChallengeUI.h"
#include "pelmo/table/objectives/HoleChallenge.h"
#include "pelmo/table/tutorials/Spotlight.h"
#include "support/TableFixture.h"
#include "zeph/AppBase.h"

#include <fmt/format.h>

using TableRefit = TableFixture;

namespace {

constexpr int NARROW = 1024;
constexpr int WIDE = 1365;
// 32:9, where the HUD keeps to the table's band.
constexpr int SUPER_WIDE = 2730;

// Two rows, and a card lying on another.
const TestHole HOLE{.tableaux = {"2H 3S 4D 5C 6H 7S 8D 9C 10H JS QD KC AH 2S 3D 4C>3 5H 6S", "9H 10S JD"},
                    .pile = "QC 10S 8H 7C 6D"};

// Where a card stands on the screen and how large its art is drawn there, as a launch at that size would draw it.
struct Shown {
    std::string name;
    Point middle;
    double size;
};

Shown shownOf(const std::string& name, const Ref<GlimElement>& card) {
    const Matrix transform = card->localToGlobalTransform();
    const double scale = std::hypot(transform.a, transform.b) / Platform::current().cardPDAdjust();
    return {name, card->localToGlobal(), scale};
}

std::vector<Shown> tableOf(const GameBoard& board) {
    std::vector<Shown> shown;
    for (const auto& card : board.tableauCards()) shown.push_back(shownOf(Table::nameOf(card), card));
    shown.push_back(shownOf("draw pile", board.DrawButton));
    if (board.VisibleDiscard) shown.push_back(shownOf("discard", board.VisibleDiscard));
    // Not the cards' art: drawn at its own size.
    const Ref<ChallengeUI> objective = board.Holechallenge->ui();
    const Matrix transform = objective->localToGlobalTransform();
    shown.push_back({"objective", objective->localToGlobal(), std::hypot(transform.a, transform.b)});
    shown.push_back({"star meter", board.NewHUD->starMeter()->localToGlobal(), 1});
    shown.push_back({"pause bar", PauseHUD::instance()->localToGlobal(), 1});
    return shown;
}

void launchAt(int width) {
    TolvanePelmo::StageWidth = width;
    AppBase::fitVisibleBand(width, AppBase::ScreenHeight);
    Platform::init();
}

// As the shell does on a resize.
void resizeTo(int width) {
    TolvanePelmo::StageWidth = width;
    AppBase::fitVisibleBand(width, AppBase::ScreenHeight);
    Platform::refit();
    Textures::refitCardArt();
    TolvanePelmo::Singleton().dispatchEvent(Event(GameEvents::STAGE_REFITTED));
}

void expectSameTable(const std::vector<Shown>& resized, const std::vector<Shown>& launched) {
    ASSERT_EQ(resized.size(), launched.size());
    for (size_t index = 0; index < resized.size(); ++index) {
        SCOPED_TRACE(launched[index].name);
        EXPECT_EQ(resized[index].name, launched[index].name);
        EXPECT_NEAR(resized[index].middle.x, launched[index].middle.x, 0.01)
            << fmt::format("at ({:.1f}, {:.1f}) for ({:.1f}, {:.1f})", resized[index].middle.x, resized[index].middle.y,
                           launched[index].middle.x, launched[index].middle.y);
        EXPECT_NEAR(resized[index].middle.y, launched[index].middle.y, 0.01);
        EXPECT_NEAR(resized[index].size, launched[index].size, 0.001)
            << fmt::format("drawn at {:.3f} for {:.3f}", resized[index].size, launched[index].size);
    }
}

// Where each picture and emitter of a tree is drawn: its screen transform's scale across and its left.
std::vector<std::string> drawnOf(const Ref<GlimElement>& element, const std::string& path = "table") {
    std::vector<std::string> drawn;
    const Matrix transform = element->localToGlobalTransform();
    if (!element.as<GlimElementContainer>() || element.as<GlimEmitter>())
        drawn.push_back(fmt::format("{} scaled {:.3f} at {:.1f}", path, transform.a, transform.tx));
    if (const auto container = element.as<GlimElementContainer>()) {
        int index = 0;
        for (const auto& child : container->children())
            std::ranges::copy(drawnOf(child, fmt::format("{}/{}", path, index++)), back_inserter(drawn));
    }
    return drawn;
}

} // namespace

// Each way, and with the resize in the middle of the deal, whose cards land where the new layout puts them; a card
// drawn afterwards lands on the pile where the new layout has it.
TEST_F(TableRefit, AHoleInPlayIsLaidOutAsAHoleBegunAtTheNewSize) {
    const struct {
        int from, to;
        bool whileDealing;
    } cases[] = {{NARROW, WIDE, false}, {WIDE, NARROW, false}, {NARROW, WIDE, true}, {WIDE, SUPER_WIDE, false}};
    for (const auto& [from, to, whileDealing] : cases) {
        SCOPED_TRACE(fmt::format("{} to {}{}", from, to, whileDealing ? ", while dealing" : ""));
        launchAt(to);
        Table::startHole(HOLE);
        const std::vector<Shown> launched = tableOf(*TolvanePelmo::CurrentBoard);
        Table::draw();
        const std::vector<Shown> launchedAfterAPlay = tableOf(*TolvanePelmo::CurrentBoard);
        GameBoard::clearBoard();

        launchAt(from);
        if (whileDealing) {
            Table::dealHole(HOLE);
            advanceSeconds(0.2);
            resizeTo(to);
            Table::waitUntilRunning();
        } else {
            Table::startHole(HOLE);
            resizeTo(to);
        }
        expectSameTable(tableOf(*TolvanePelmo::CurrentBoard), launched);
        Table::draw();
        expectSameTable(tableOf(*TolvanePelmo::CurrentBoard), launchedAfterAPlay);
        GameBoard::clearBoard();
    }
    launchAt(NARROW);
}

// A lesson holds a card up to the light as the window widens: the darkness spans the new width, and the card stands,
// lifted and once put back, where the resized table has it.
TEST_F(TableRefit, ACardHeldUpByALessonStandsWhereTheResizedTableHasIt) {
    launchAt(WIDE);
    Table::startHole(HOLE);
    const Shown launched = shownOf("KC", Table::card("KC"));
    GameBoard::clearBoard();

    launchAt(NARROW);
    Table::startHole(HOLE);
    const Ref<GameCard> king = Table::card("KC");
    Spotlight spotlight({king});
    spotlight.turnOn();
    resizeTo(WIDE);
    const Shown lifted = shownOf("KC", king);
    const auto darkness = TolvanePelmo::CurrentBoard->CardStage->getChildByName("darkening").as<GlimRect>();
    ASSERT_TRUE(darkness);
    EXPECT_NEAR(darkness->getBounds(stage).width, WIDE, 1);
    spotlight.turnOff();
    expectSameTable({lifted, shownOf("KC", king)}, {launched, launched});
    GameBoard::clearBoard();
    launchAt(NARROW);
}

// The flames along the screen's foot and the flawless frame round its edges span the resized screen as they span one
// launched at its size, and so do flames lit again after the resize.
TEST_F(TableRefit, TheModesLooksSpanTheResizedScreen) {
    const auto withModes = [] {
        const auto& effects = TolvanePelmo::CurrentBoard->GameEffects;
        effects->startVaveMode();
        effects->startFlawlessMode();
        effects->showFlawlessVignette(1);
    };
    const auto looks = [] { return drawnOf(TolvanePelmo::CurrentBoard->UnderCards); };
    launchAt(WIDE);
    Table::startHole(HOLE);
    withModes();
    advanceSeconds(1);
    const std::vector<std::string> launched = looks();
    GameBoard::clearBoard();

    launchAt(NARROW);
    Table::startHole(HOLE);
    withModes();
    advanceSeconds(0.5);
    TolvanePelmo::CurrentBoard->GameEffects->endVaveMode();
    resizeTo(WIDE);
    TolvanePelmo::CurrentBoard->GameEffects->startVaveMode();
    advanceSeconds(1);
    EXPECT_EQ(looks(), launched);
    GameBoard::clearBoard();
    launchAt(NARROW);
}

// The cards' pictures are denser than this screen, so that a launch draws a texel to each pixel of a card; a resized
// table, which grows or shrinks the cards, gets its pictures again at that density, faces and back alike, while a
// card keeps its size.
TEST_F(TableRefit, AResizedTableDrawsATexelToEachPixelOfACard) {
    launchAt(NARROW);
    Table::startHole(HOLE);
    advanceSeconds(0.5);
    const auto pictureOf = [](const std::string& name) {
        for (const auto& part : Table::card(name)->children()) {
            if (const auto picture = part.as<GlimImage>(); picture && picture->visible()) return picture;
        }
        return Ref<GlimImage>();
    };
    const auto texelsAcross = [&](const std::string& name) {
        const Ref<GlimImage> picture = pictureOf(name);
        return picture ? picture->texture()->region().PixelWidth / picture->getBounds(stage).width : 0;
    };
    ASSERT_EQ(pictureOf("5C")->texture(), CardImages::CardBackTexture);
    const double launchedSize = pictureOf("KC")->texture()->width();
    for (const int width : {WIDE, 3840, NARROW}) {
        SCOPED_TRACE(width);
        resizeTo(width);
        advanceSeconds(0.5);
        EXPECT_NEAR(texelsAcross("KC"), 1, 0.01) << "the face";
        EXPECT_NEAR(texelsAcross("5C"), 1, 0.01) << "the back";
        EXPECT_EQ(pictureOf("KC")->texture()->width(), launchedSize) << "the card's size in the table";
    }
    GameBoard::clearBoard();
}
