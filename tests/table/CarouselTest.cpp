// The power-up carousel on a running table: its row, its item panel and the cards that fly into it.
#include "glimmet/elements/GlimImage.h"
#include "glimmet/elements/GlimMovie.h"
#include "glimmet/elements/GlimTarget.h"
#include "glimmet/text/GlimTextRendered.h"
#include "messages/proto/settings.pb.h"
#include "pelmo/assets/CardImages.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/core/GameEvents.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Platform.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/HoleScreens.h"
#include "pelmo/model/courses/HoleLayout.h"
#include "pelmo/model/courses/HoleLayouts.h"
#include "pelmo/model/player/Inventory.h"
#include "pelmo/model/products/InAppPurchase.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/table/board/TableauFit.h"
#include "pelmo/table/carousel/StoreInHoleBottom_v2.h"
#include "pelmo/table/carousel/StoreInHoleItemBase.h"
#include "pelmo/table/carousel/StoreInHoleItemDialogBase.h"
#include "pelmo/table/modes/GreatShotMeter.h"
#include "pelmo/ui/dialogs/DialogBase.h"
#include "support/LogCapture.h"
#include "support/TableFixture.h"
#include "support/UiFixture.h"
#include "zeph/AppBase.h"
#include "zeph/Util.h"

#include <fmt/format.h>

using namespace PremiumItems;

namespace {

// Where the images of a tree lie on the stage.
Rect extentOf(const Ref<GlimElement>& element, const Ref<GlimElement>& stage) {
    if (!element->visible()) return {};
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

// The same, of what covers what lies beneath: neither a glow nor what has faded out.
Rect drawnExtentOf(const Ref<GlimElement>& element, const Ref<GlimElement>& stage) {
    if (!element->visible() || element->alpha() <= 0) return {};
    if (const auto image = element.as<GlimImage>()) {
        return image->texture() == Textures::Cards->getTexture("CardGlow") ? Rect{} : image->getBounds(stage);
    }
    if (const auto movie = element.as<GlimMovie>(); movie && movie->currentTexture()) {
        return (stage->globalToLocalTransform() * movie->localToGlobalTransform())
            .transformBounds(movie->currentTexture()->getBounds());
    }
    Rect extent;
    if (const auto container = element.as<GlimElementContainer>()) {
        for (const auto& child : container->children()) {
            const Rect part = drawnExtentOf(child, stage);
            if (part.width > 0) extent = extent.width > 0 ? extent.united(part) : part;
        }
    }
    return extent;
}

class Carousel : public TableFixture {
protected:
    void start(const char* challenge = "clearTab", int parameter = 0) {
        board = Table::startHole(
            {.tableaux = {"2H 7S KD 9C"}, .pile = "4C 4D 4S", .challenge = challenge, .challengeParam = parameter});
        store = board->Store.as<StoreInHoleBottom_v2>();
        advanceSeconds(1);
    }

    // The entries' item ids from left to right, each checked to stand in its place.
    std::vector<int> row() const {
        std::vector<int> ids;
        const auto pole = store->getStoreItemInPolePosition();
        const double scale = store->rowScale();
        const double poleRight = store->globalToLocal(store->getPolePosition()).x + store->iconWidth() * scale / 2;
        for (const auto& child : pole->parent()->children()) {
            const double expected = poleRight + std::ssize(ids) * (store->iconWidth() + store->ITEM_PADDING) * scale;
            EXPECT_NEAR(store->globalToLocal(child->localToGlobal()).x, expected, 0.01);
            EXPECT_TRUE(child->visible());
            ids.push_back(child.as<StoreInHoleItemBase>()->itemID());
        }
        return ids;
    }

    std::string shownCount(int itemID) const { return store->getStoreItem(itemID)->findChildByName("count")->label(); }
    bool drawFreeCard(int itemID) { return store->movePowerupCardToFreeSlot(itemID, board->DRAW_X, board->DECK_Y); }
    bool drawWorks() {
        const int before = board->NumDiscarded;
        Table::draw();
        return board->NumDiscarded > before;
    }
    void tapAndSettle(std::string_view name) {
        tapElement(name);
        advanceSeconds(1.5);
    }

    // As a launch at that size has it: the stage, and the cards' art at its density.
    static void launchAt(int width, int height) {
        TolvanePelmo::StageWidth = width * TolvanePelmo::StageHeight / height;
        AppBase::fitVisibleBand(width, height);
        Platform::init();
        bool loaded = false;
        Textures::createGameTextures([&loaded] { loaded = true; });
        while (!loaded) stepFrames(1);
        CardImages::init();
    }

    Ref<GameBoard> board;
    Ref<StoreInHoleBottom_v2> store;
};

TEST_F(Carousel, TheObjectiveOrdersTheRowWhichTurnsAsARing) {
    start("streak", 3);
    EXPECT_EQ(row(), (std::vector{1002, 1009, 1005, 1010, 1004, 1008, 1007, 1006}));

    for (const int id : {1005, 1006, 1004, 1004}) {
        bool arrived = false;
        store->showPowerup(id, [&] { arrived = true; });
        advanceSeconds(1);
        EXPECT_TRUE(arrived);
        EXPECT_EQ(row().front(), id);
    }
    EXPECT_EQ(row(), (std::vector{1004, 1008, 1007, 1006, 1002, 1009, 1005, 1010}));

    GameSettings::DynamicStoreOrderingMinHole = 1000;
    store->updateStoreOrder();
    advanceSeconds(1.5);
    EXPECT_EQ(row(), (std::vector{1005, 1002, 1010, 1009, 1008, 1007, 1006, 1004})) << "by unlock hole";
}

// Place i of an order searches the row from place i on, so an id that the row lacks costs a later id its match.
// No card of the row, nor its badge, is cut by the screen's edge: those past the row's window fade out before it,
// and a button at the window's end shows that the row turns, and turns it on. The cards are sized to the room beside
// the discard: three whole ones at 4:3, five at 1365x768.
TEST_F(Carousel, EachCardOfTheRowStandsWholeOnScreenAndAButtonTellsThatItTurns) {
    int expectedWhole = 0;
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        const double rightEdge = AppBase::VisibleOffset + AppBase::VisibleWidth;
        const auto& entries = store->getStoreItemInPolePosition()->parent()->children();
        ASSERT_GT(entries.size(), 5U) << "a row that turns";
        int whole = 0;
        for (const auto& child : entries) {
            const auto entry = child.as<StoreInHoleItemBase>();
            const Rect card = entry->icon()->getBounds(stage);
            EXPECT_LE(card.y + card.height, AppBase::ScreenHeight) << entry->name();
            if (entry->alpha() <= 0) continue;
            ++whole;
            EXPECT_LE(extentOf(entry, stage).right(), rightEdge) << entry->name() << " is cut by the edge";
        }
        // The free slot takes the place of one.
        if (std::string_view(when) == "beside the free slot") {
            EXPECT_GE(whole, expectedWhole - 1);
        } else {
            EXPECT_EQ(whole, expectedWhole);
        }
        EXPECT_GE(store->rowScale(), 0.8) << "cards still read as cards";
        const auto more = store->findChildByName("storeMore");
        ASSERT_TRUE(more);
        EXPECT_TRUE(more->visible());
        const Rect button = extentOf(more, stage);
        EXPECT_LE(button.right(), rightEdge);
        EXPECT_GE(button.width, 56);
        EXPECT_GE(button.height, 56);
    };
    for (const auto& [windowWidth, whole] : {std::pair{1024, 3}, std::pair{1365, 5}}) {
        SCOPED_TRACE(windowWidth);
        expectedWhole = whole;
        TolvanePelmo::StageWidth = windowWidth;
        AppBase::fitVisibleBand(windowWidth, AppBase::ScreenHeight);
        Platform::init();
        start();
        check("at rest");
        // Taps reach only as far as the fixture's window, 1024 wide.
        if (windowWidth == 1024) {
            const std::vector<int> before = row();
            tapElement("storeMore");
            advanceSeconds(1.5);
            const std::vector<int> after = row();
            ASSERT_EQ(after.size(), before.size());
            EXPECT_EQ(after.front(), before.at(1)) << "the button turns the row by one";
        }
        check("turned");
        // The free slot pushes the row along.
        ASSERT_TRUE(drawFreeCard(ITEMID_SHUFFLE));
        advanceSeconds(3);
        check("beside the free slot");
        GameBoard::clearBoard();
    }
    TolvanePelmo::StageWidth = AppBase::ScreenWidth;
    AppBase::fitVisibleBand(AppBase::ScreenWidth, AppBase::ScreenHeight);
    Platform::init();
}

// The badge of a power-up's count stands inside its card's top edge, so that it never reaches over the lowest cards of
// the table just above the row.
TEST_F(Carousel, ACountBadgeStandsInsideItsCardsTopEdge) {
    for (const auto& [id, units] : {std::pair{ITEMID_SHUFFLE, 2}, {ITEMID_RUDORODA, 12}, {ITEMID_BULLSEYE, 1}}) {
        if (PlayerItems::getInventoryItemCount(id) == 0) PlayerItems::addItemToInventory(id, units);
    }
    start();
    int counted = 0;
    for (const auto& child : store->getStoreItemInPolePosition()->parent()->children()) {
        const auto entry = child.as<StoreInHoleItemBase>();
        const auto badge = entry->findChildByName("count");
        if (!badge || badge->alpha() <= 0 || !entry->visible()) continue;
        ++counted;
        // The cards of the entry, the top one of its stack highest.
        badge->setVisible(false);
        const Rect cards = extentOf(entry, stage);
        badge->setVisible(true);
        EXPECT_GE(extentOf(badge, stage).y, cards.y) << entry->name() << "'s badge stands over the table";
    }
    EXPECT_GE(counted, 3);
}

// No card that a shipped layout lays, fitted to the table, lies under any part of the row: its entries with their
// stacks, badges and plus signs, the free slot with its card, and the button that turns the row; nor under the piles
// or the super-streak meter beside them. So at every shape of screen that the game is played on; the lowest cards of a
// layout stand at its right end as at its left.
TEST_F(Carousel, NoPartOfTheRowCoversACardOfAnyLayoutAtEverySize) {
    std::vector<Ref<HoleLayout>> layouts;
    for (int id = 0; id <= 999; ++id) {
        if (auto layout = HoleLayouts::getLayout(id)) layouts.push_back(std::move(layout));
    }
    ASSERT_GT(layouts.size(), 900U);
    PlayerItems::addItemToInventory(ITEMID_RUDORODA, 12);
    const struct {
        int width, height;
    } sizes[] = {{1024, 768}, {1280, 720}, {1365, 768}, {1280, 800}, {1920, 1080}, {2560, 1080}, {3840, 1080}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        launchAt(size.width, size.height);
        start();
        ASSERT_TRUE(drawFreeCard(ITEMID_SHUFFLE));
        advanceSeconds(3);
        std::vector<std::pair<std::string, Rect>> parts;
        for (const auto& child : store->getStoreItemInPolePosition()->parent()->children()) {
            if (child->alpha() > 0)
                parts.emplace_back(std::to_string(child.as<StoreInHoleItemBase>()->itemID()),
                                   drawnExtentOf(child, stage));
        }
        // An empty entry's plus stands on its own card, over its rim at most: it reaches no further than half the
        // room between two entries.
        int plusSigns = 0;
        for (const auto& child : store->getStoreItemInPolePosition()->parent()->children()) {
            const auto entry = child.as<StoreInHoleItemBase>();
            const auto plus = entry->findChildByName("plus");
            const Rect sign = plus ? drawnExtentOf(plus, stage) : Rect{};
            if (sign.width <= 0 || sign.top() >= AppBase::ScreenHeight || entry->alpha() <= 0) continue;
            ++plusSigns;
            const double margin = StoreInHoleBottom_v2::ITEM_PADDING / 2 * store->rowScale();
            const Rect slot = entry->icon()->getBounds(stage).inflated(margin, 0);
            EXPECT_TRUE(slot.contains(sign.topLeft()) && slot.contains(sign.bottomRight()))
                << entry->itemID() << "'s plus from " << sign.x << "," << sign.y << " to " << sign.right() << ","
                << sign.bottom() << " leaves its card's place, " << slot.x << "," << slot.y << " to " << slot.right();
        }
        EXPECT_GE(plusSigns, 1);
        for (size_t one = 0; one < parts.size(); ++one) {
            for (size_t other = one + 1; other < parts.size(); ++other)
                EXPECT_FALSE(parts[one].second.intersects(parts[other].second))
                    << parts[one].first << " runs into " << parts[other].first << ": " << parts[one].second.right()
                    << " " << parts[other].second.x;
        }
        parts.emplace_back("the free slot", drawnExtentOf(store->getFreePowerupSlot(), stage));
        if (const auto more = store->findChildByName("storeMore"))
            parts.emplace_back("the turn", drawnExtentOf(more, stage));
        // What else stands at the table's foot keeps clear of the whole of each card's picture.
        const std::vector<std::pair<std::string, Rect>> foot{
            {"the draw pile",
             drawnExtentOf(board->DrawButtonContainer, stage).united(drawnExtentOf(board->DrawButton, stage))},
            {"the discard", drawnExtentOf(board->VisibleDiscard, stage)},
            {"the super-streak meter", drawnExtentOf(board->GreatShot, stage)},
        };
        for (const auto& [name, part] : foot) EXPECT_GT(part.width, 0) << name << " shows";
        // A card of the board stands in for each card of each layout in turn.
        const Ref<GameCard> probe = board->tableauCards().front();
        int covered = 0;
        std::string first;
        for (const auto& layout : layouts) {
            std::vector<LaidCard> laid;
            for (const auto& slot : layout->Cards) laid.push_back({{slot.PosX, slot.PosY}, slot.Rotation, true});
            for (const bool underLesson : {false, true}) {
                const std::vector<Point> places = fitUnderHUD(laid, underLesson);
                for (size_t index = 0; index < places.size(); ++index) {
                    probe->setPosition(GameBoard::tableauPlace(places[index]));
                    probe->setRotation(laid[index].rotation);
                    // The card's face, inside the soft edge of its picture.
                    const Rect picture = drawnExtentOf(probe, stage);
                    const Rect card = picture.inflated(picture.width * -2 / 100, picture.height * -4 / 140);
                    const auto check = [&](const std::string& name, const Rect& part, const Rect& card) {
                        if (part.width <= 0 || !part.intersects(card)) return;
                        if (covered++ == 0)
                            first = fmt::format("{} from y {:.1f} covers a card down to {:.1f}, at x {:.0f} to {:.0f}",
                                                name, part.y, card.bottom(), card.x, card.right());
                    };
                    for (const auto& [name, part] : parts) check(name, part, card);
                    for (const auto& [name, part] : foot) check(name, part, picture);
                }
            }
        }
        EXPECT_EQ(covered, 0) << first;
        GameBoard::clearBoard();
    }
    launchAt(AppBase::ScreenWidth, AppBase::ScreenHeight);
}

// Widened with an item's panel open, the row takes the room of the wider window, its entries as large as a hole begun
// on that window draws them, and the panel's shield spans it; narrowed again, the row is as the launch laid it. (The
// real game's launch at each width is compared in full by drive.resized.)
TEST_F(Carousel, AResizedWindowFitsTheRowAndThePanelsShieldToItsWidth) {
    GameSettings::UseStoreFullScreenPurchase = false;
    const auto resize = [](int width) {
        TolvanePelmo::StageWidth = width;
        AppBase::fitVisibleBand(width, AppBase::ScreenHeight);
        Platform::refit();
        TolvanePelmo::Singleton().dispatchEvent(Event(GameEvents::STAGE_REFITTED));
    };
    // The right edge of the entries that show, and of the button that turns the row.
    const auto rowEnd = [this] {
        double right = 0;
        for (const auto& entry : store->getStoreItemInPolePosition()->parent()->children())
            if (entry->alpha() > 0.5) right = std::max(right, extentOf(entry, stage).right());
        if (const auto more = store->findChildByName("storeMore"))
            right = std::max(right, extentOf(more, stage).right());
        return right;
    };
    start();
    const double launchedScale = store->rowScale();
    const double launchedEnd = rowEnd();
    store->showStoreItemDialog(ITEMID_SHUFFLE);
    advanceSeconds(1.5);
    const Ref<StoreInHoleItemDialogBase> panel = StoreInHoleItemDialogBase::dialog();
    ASSERT_TRUE(panel);
    // The panel's own, and the armed power-up's catcher beneath it.
    std::vector<Ref<GlimTarget>> shields;
    for (const auto& child : panel->parent()->children()) {
        if (const auto target = child.as<GlimTarget>(); target && target->Height == AppBase::ScreenHeight)
            shields.push_back(target);
    }
    ASSERT_EQ(shields.size(), 2u);
    const auto spanTheWindow = [&shields] {
        for (const auto& shield : shields) {
            EXPECT_EQ(shield->x(), AppBase::VisibleOffset);
            EXPECT_EQ(shield->Width, AppBase::VisibleWidth);
        }
    };

    // The height of the entries' cards on the screen.
    const auto entryHeight = [this] { return store->getStoreItemInPolePosition()->icon()->getBounds(stage).height; };
    resize(1365);
    EXPECT_NE(store->rowScale(), launchedScale) << "the entries keep the size that the narrow window gave them";
    const double widenedHeight = entryHeight();
    EXPECT_GT(rowEnd(), launchedEnd + 100) << "the row stops where the narrow window ended";
    EXPECT_LE(rowEnd(), AppBase::VisibleOffset + AppBase::VisibleWidth);
    spanTheWindow();

    resize(AppBase::ScreenWidth);
    EXPECT_EQ(store->rowScale(), launchedScale);
    EXPECT_NEAR(rowEnd(), launchedEnd, 0.5);
    spanTheWindow();
    StoreInHoleItemDialogBase::closeOpenPanel();
    GameBoard::clearBoard();

    // A hole begun on the wide window, with the cards' art drawn for it, has entries of the same size.
    launchAt(1365, AppBase::ScreenHeight);
    start();
    EXPECT_NEAR(entryHeight(), widenedHeight, 0.5) << "the widened row is not the row of a launch at that width";
    GameBoard::clearBoard();
    launchAt(AppBase::ScreenWidth, AppBase::ScreenHeight);
}

// The panel's art and words, each as wide as it is drawn and where it stands on the stage.
std::vector<Rect> panelFace(const Ref<GlimElement>& element, const Ref<GlimElement>& stage) {
    std::vector<Rect> parts;
    if (!element->visible()) return parts;
    if (const auto image = element.as<GlimImage>()) parts.push_back(image->getBounds(stage));
    if (const auto container = element.as<GlimElementContainer>()) {
        for (const auto& child : container->children())
            std::ranges::copy(panelFace(child, stage), back_inserter(parts));
    }
    return parts;
}

// The panel names its power-up at a label's size in every language, the longest names too ("SUPER STREAK REWARD"),
// on the squarest screen, where it is drawn smallest.
TEST_F(Carousel, TheItemPanelNamesEachPowerUpAtALabelsSize) {
    GameSettings::UseStoreFullScreenPurchase = false;
    start();
    for (const char* locale : {"en-US", "de-DE", "fr-FR", "it-IT", "es-ES"}) {
        LocalizedStrings::init(locale);
        for (const int id : {ITEMID_RUDORODA, ITEMID_XRAY, ITEMID_DEFUSER, ITEMID_SHUFFLE, ITEMID_ANTIHAZARD,
                             ITEMID_FLIPSIDE, ITEMID_MEGA, ITEMID_JOKER, ITEMID_BULLSEYE, ITEMID_GREATSHOT}) {
            const std::string name = LocalizedStrings::toUpperCase(PremiumItems::getName(id));
            SCOPED_TRACE(std::string(locale) + " " + name);
            store->showStoreItemDialog(id);
            advanceSeconds(1.5);
            const Ref<StoreInHoleItemDialogBase> panel = StoreInHoleItemDialogBase::dialog();
            ASSERT_TRUE(panel);
            const auto texts = drawnTexts(panel);
            const auto title = std::ranges::find(texts, name, &DrawnText::text);
            ASSERT_NE(title, texts.end()) << "the panel does not name it";
            EXPECT_GE(title->size, 15);
            StoreInHoleItemDialogBase::closeOpenPanel();
            advanceSeconds(1.5);
        }
    }
    LocalizedStrings::init("en-US");
}

TEST_F(Carousel, AResizedWindowGivesTheItemPanelTheArtOfAPanelOpenedOnIt) {
    GameSettings::UseStoreFullScreenPurchase = false;
    const auto resize = [](int width) {
        TolvanePelmo::StageWidth = width;
        AppBase::fitVisibleBand(width, AppBase::ScreenHeight);
        Platform::refit();
        TolvanePelmo::Singleton().dispatchEvent(Event(GameEvents::STAGE_REFITTED));
    };
    const auto openPanel = [this] {
        store->showStoreItemDialog(ITEMID_SHUFFLE);
        advanceSeconds(1.5);
        const Ref<StoreInHoleItemDialogBase> panel = StoreInHoleItemDialogBase::dialog();
        EXPECT_TRUE(panel);
        return panel ? panelFace(panel, stage) : std::vector<Rect>{};
    };
    const auto expectFace = [](const std::vector<Rect>& shown, const std::vector<Rect>& opened, int width) {
        ASSERT_EQ(shown.size(), opened.size()) << width;
        for (size_t index = 0; index < shown.size(); ++index) {
            EXPECT_NEAR(shown[index].x, opened[index].x, 0.5) << width << ": part " << index;
            EXPECT_NEAR(shown[index].width, opened[index].width, 0.5) << width << ": part " << index;
            EXPECT_NEAR(shown[index].y, opened[index].y, 0.5) << width << ": part " << index;
        }
    };
    start();
    const std::vector<Rect> narrow = openPanel();
    for (const int width : {1365, 3840}) {
        resize(width);
        const std::vector<Rect> resized = panelFace(StoreInHoleItemDialogBase::dialog(), stage);
        StoreInHoleItemDialogBase::closeOpenPanel();
        advanceSeconds(1.5);
        expectFace(resized, openPanel(), width);
    }
    resize(AppBase::ScreenWidth);
    expectFace(panelFace(StoreInHoleItemDialogBase::dialog(), stage), narrow, AppBase::ScreenWidth);
    tapAndSettle("close");
    EXPECT_FALSE(StoreInHoleItemDialogBase::dialog()) << "the close button drawn again does not close the panel";
}

TEST_F(Carousel, AnOrderWithAMissingIdLeavesAnEntryThatMovedUpUnmatched) {
    start("streak", 3);
    ASSERT_EQ(row(), (std::vector{1002, 1009, 1005, 1010, 1004, 1008, 1007, 1006}));
    GameSettings::ChallengeStoreOrdering =
        Value(Value::Array{Value::Object{{"challenge", "streak"}, {"order", Value::Array{1009, 9999, 1002, 1006}}}});
    store->updateStoreOrder();
    advanceSeconds(1.5);
    EXPECT_EQ(row(), (std::vector{1009, 1006, 1002, 1005, 1010, 1004, 1008, 1007}));
}

TEST_F(Carousel, ATapArmsAPowerupAndOnlyItsUseSpendsAUnit) {
    PlayerItems::addItemToInventory(ITEMID_JOKER, 2);
    start();
    store->showPowerup(ITEMID_JOKER);
    advanceSeconds(1);

    tapAndSettle("store_joker");
    ASSERT_TRUE(store->isPowerupActive());
    EXPECT_TRUE(store->dropdownDialogShowing());
    tapAndSettle("close");
    EXPECT_FALSE(store->isPowerupActive());
    EXPECT_FALSE(store->dropdownDialogShowing());
    EXPECT_EQ(shownCount(ITEMID_JOKER), "2");

    tapAndSettle("store_joker");
    Table::play("9C");
    advanceSeconds(3);
    EXPECT_FALSE(Table::card("9C"));
    EXPECT_FALSE(store->isStoreItemDialogShowing());
    EXPECT_EQ(PlayerItems::getInventoryItemCount(ITEMID_JOKER), 1);
    EXPECT_EQ(shownCount(ITEMID_JOKER), "1");
    EXPECT_TRUE(store->available());
    EXPECT_TRUE(drawWorks());
}

TEST_F(Carousel, ThePanelShowsATokenPriceAndClosesWhenThePurchaseFails) {
    GameSettings::UseStoreFullScreenPurchase = false;
    start();
    store->showStoreItemDialog(ITEMID_MEGA);
    advanceSeconds(1.5);
    const int price = InAppPurchase::getProductBySKU("mega")->tokenPrice();
    ASSERT_GT(price, 0);
    const auto sign = StoreInHoleItemDialogBase::dialog()->findChildByName("price").as<GlimTextRendered>();
    EXPECT_EQ(sign->text(), Util::numberFormat(price));

    tapAndSettle("itemIcon");
    EXPECT_FALSE(store->isStoreItemDialogShowing());
    EXPECT_FALSE(store->isPowerupActive());
}

TEST_F(Carousel, ALockedPowerupsPanelOnlyTellsWhenItUnlocksUnlessThePlayerHoldsSome) {
    msg::PremiumItem later = *getItem(ITEMID_FLIPSIDE);
    later.set_min_holeid(Table::TEST_HOLE + 10);
    setPremiumItems(std::vector{later});
    const LogCapture log;
    start();

    store->showStoreItemDialog(ITEMID_FLIPSIDE);
    advanceSeconds(1.5);
    ASSERT_TRUE(store->isStoreItemDialogShowing());
    EXPECT_FALSE(store->isPowerupActive());
    Table::play("9C");
    advanceSeconds(3);
    EXPECT_FALSE(log.contains("tried to use item"));
    tapAndSettle("close");
    EXPECT_FALSE(store->isStoreItemDialogShowing());

    PlayerItems::addItemToInventory(ITEMID_FLIPSIDE, 1);
    store->showStoreItemDialog(ITEMID_FLIPSIDE);
    advanceSeconds(1.5);
    EXPECT_TRUE(store->isPowerupActive()) << "one that the player holds is armed all the same";
}

TEST_F(Carousel, TheFreeSlotHoldsOneCardWhichIsSpentBeforeTheStock) {
    PlayerItems::addItemToInventory(ITEMID_JOKER, 1);
    start();
    EXPECT_FALSE(drawFreeCard(ITEMID_DEFUSER)) << "locked";
    EXPECT_FALSE(drawFreeCard(ITEMID_GREATSHOT)) << "never free";
    for (const int id : {ITEMID_JOKER, ITEMID_SHUFFLE}) {
        ASSERT_TRUE(drawFreeCard(id));
        advanceSeconds(2);
    }
    EXPECT_EQ(PlayerItems::getInventoryItemFreeCount(ITEMID_JOKER), 1);
    EXPECT_EQ(PlayerItems::getInventoryItemFreeCount(ITEMID_SHUFFLE), 0);

    tapAndSettle("freePowerup");
    ASSERT_TRUE(store->isPowerupActive());
    Table::play("9C");
    advanceSeconds(3);
    EXPECT_FALSE(Table::card("9C"));
    EXPECT_FALSE(store->hasFreePowerup());
    EXPECT_EQ(PlayerItems::getInventoryItemFreeCount(ITEMID_JOKER), 0);
    EXPECT_EQ(PlayerItems::getInventoryItemPurchasedCount(ITEMID_JOKER), 1);
}

TEST_F(Carousel, AHideWhileTheRowMakesRoomStillEndsTheLockout) {
    start();
    for (const bool closing : {true, false}) {
        store->show();
        advanceSeconds(1);
        ASSERT_TRUE(drawFreeCard(ITEMID_JOKER));
        advanceSeconds(0.1);
        closing ? store->closeStore() : store->hide();
        advanceSeconds(2);
        EXPECT_EQ(store->hasFreePowerup(), !closing);
        EXPECT_TRUE(store->interactive());
        EXPECT_TRUE(drawWorks());
    }
}

TEST_F(Carousel, StreakRewardsShareOneNewEntryWhichLeavesWithTheLast) {
    start();
    const size_t entries = row().size();
    const auto icon = [&] { return board->CardEffects->addChild(make<GlimElementContainer>()); };
    ASSERT_TRUE(store->movePowerupArrayToStore(ITEMID_GREATSHOT, {icon(), icon()}, 0, 0.2));
    advanceSeconds(4);
    EXPECT_EQ(row().size(), entries + 1);
    EXPECT_EQ(row().front(), ITEMID_GREATSHOT);
    EXPECT_EQ(shownCount(ITEMID_GREATSHOT), "2");

    for (int use = 0; use < 2; ++use) EXPECT_TRUE(store->getStoreItem(ITEMID_GREATSHOT)->consumePowerup());
    advanceSeconds(1);
    EXPECT_FALSE(store->hasGreatShotsAvailable());
    EXPECT_EQ(row().size(), entries);
    EXPECT_TRUE(store->interactive());
}

TEST_F(Carousel, NoOfferOpensOverThePauseDialogThatCameUpWhileTheRowTurned) {
    GameSettings::UseStoreFullScreenPurchase = true;
    static struct : HoleScreens {
        std::optional<int> dialogHoleID() override { return open ? std::optional(1) : std::nullopt; }
        bool open = false;
    } screens;
    screens.open = false;
    HoleScreens::plug(screens);
    start();
    bool closed = false;
    store->showFullscreenItemDialog(ITEMID_BULLSEYE, false, false, [&] { closed = true; });
    screens.open = true;
    advanceSeconds(1.5);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(DialogBase::isActive());
    EXPECT_TRUE(store->interactive());

    screens.open = false;
    store->showFullscreenItemDialog(ITEMID_BULLSEYE);
    advanceSeconds(1.5);
    EXPECT_TRUE(DialogBase::isActive()) << "without the pause dialog";
}

TEST_F(Carousel, APowerupArmedWithoutStockSpendsNothingAndLogsNoError) {
    GameSettings::UseStoreFullScreenPurchase = false;
    start();
    store->showPowerup(ITEMID_SHUFFLE);
    advanceSeconds(1);
    const LogCapture log;
    tapAndSettle("store_shuffle");
    ASSERT_TRUE(store->isPowerupActive());
    Table::play("9C");
    advanceSeconds(2);
    EXPECT_FALSE(store->isPowerupActive());
    EXPECT_TRUE(Table::card("9C"));
    EXPECT_TRUE(log.lines(Log::Level::Warning).empty());
    EXPECT_TRUE(drawWorks());
}

TEST_F(Carousel, AWholeTablePowerupTakesTheTapThatUsesIt) {
    PlayerItems::addItemToInventory(ITEMID_ANTIHAZARD, 1);
    board = Table::startHole({.tableaux = {"2H 5S KD 9C"}, .pile = "4C 4D"});
    store = board->Store.as<StoreInHoleBottom_v2>();
    Table::card("9C")->HazardType = HazardKind::Rough;
    advanceSeconds(1);
    store->showPowerup(ITEMID_ANTIHAZARD);
    advanceSeconds(1);

    tapAndSettle("store_antihazard");
    ASSERT_TRUE(store->isPowerupActive());
    Table::play("5S");
    advanceSeconds(2);
    EXPECT_FALSE(Table::card("9C")->hasHazard());
    EXPECT_TRUE(Table::card("5S")) << "the tap was the power-up's, not a play";
    EXPECT_EQ(PlayerItems::getInventoryItemCount(ITEMID_ANTIHAZARD), 0);
}

} // namespace
