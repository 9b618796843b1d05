// Where the prize wheel makes for, so that it shows what the server chose.
#include "pelmo/screens/wheel/WheelSlots.h"
#include "glimmet/elements/GlimImage.h"
#include "messages/proto/daily.pb.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/screens/wheel/SpinSigns.h"
#include "pelmo/screens/wheel/Wheel.h"
#include "pelmo/screens/wheel/WheelArt.h"
#include "support/PlatformFixture.h"
#include "support/UiFixture.h"
#include "zeph/Util.h"

#include <cmath>
#include <limits>
#include <set>

#include <fmt/format.h>

namespace {

using WheelSlotsTest = PlatformFixture;

// As the flipper reads it: the slot whose span holds the point at the flipper.
std::vector<int> slotsAtFlipper(bool freeWheel, double rotation) {
    std::vector<int> found;
    const auto& slots = WheelSlots::of(freeWheel);
    for (int index = 0; index < std::ssize(slots); ++index) {
        if (std::abs(Util::normalizeAngle(rotation + slots[index].angle)) < slots[index].width / 2)
            found.push_back(index);
    }
    return found;
}

TEST_F(WheelSlotsTest, ThePrizeIsOnTheSlotThatTheWheelMakesFor) {
    struct Case {
        int type;
        int quantity;
        std::set<int> slots;
    };
    // 3000 is as near to 2500 as to 3500: the slot that comes first wins.
    const std::vector<Case> paid{{msg::Prize::COINS, 500, {0, 2}},
                                 {msg::Prize::COINS, 3000, {5}},
                                 {msg::Prize::COINS, 100000, {4}},
                                 {msg::Prize::MULTIPLIER, 2, {6}},
                                 {msg::Prize::MULTIPLIER, 5, {1}}};
    for (const Case& prize : paid) {
        std::set<int> chosen;
        for (int draw = 0; draw < 100; ++draw)
            chosen.insert(*WheelSlots::chooseSlot(false, prize.type, prize.quantity));
        EXPECT_EQ(chosen, prize.slots) << prize.quantity;
    }
    EXPECT_EQ(WheelSlots::chooseSlot(false, msg::Prize::TEES, 5), std::nullopt);
    EXPECT_EQ(WheelSlots::chooseSlot(true, msg::Prize::COINS, 8000), 13);
}

// Three turns on, inside the slot, and still inside it once the wheel has recoiled against its travel.
TEST_F(WheelSlotsTest, EveryStopLiesInsideItsSlotAfterTheRecoil) {
    constexpr double RECOIL = 1;
    for (const bool freeWheel : {false, true}) {
        const auto& slots = WheelSlots::of(freeWheel);
        for (int index = 0; index < std::ssize(slots); ++index) {
            for (const bool clockwise : {true, false}) {
                for (int draw = 0; draw < 200; ++draw) {
                    const double target = WheelSlots::targetRotation(slots[index], clockwise);
                    EXPECT_GE(std::abs(target), 1080 - 360);
                    const double settled = target + (clockwise ? -RECOIL : RECOIL);
                    ASSERT_EQ(slotsAtFlipper(freeWheel, target), std::vector{index}) << freeWheel << clockwise;
                    ASSERT_EQ(slotsAtFlipper(freeWheel, settled), std::vector{index}) << freeWheel << clockwise;
                }
            }
        }
    }
}

using WheelLook = UiFixture;

// Whether every corner of the icon of the slot lies within the slot's wedge.
void expectInsideItsWedge(const Wheel& wheel, const std::vector<WheelSlot>& slots, int index) {
    // The icons come last, in the order of their slots.
    const int first = wheel.numChildren() - static_cast<int>(slots.size());
    const auto icon = wheel.getChildAt(first + index).as<GlimImage>();
    ASSERT_TRUE(icon);
    const Rect box = icon->getBounds(icon);
    for (const Point corner :
         {box.topLeft(), box.bottomRight(), Point{box.x, box.bottom()}, Point{box.right(), box.y}}) {
        const Point place = icon->getLocalTransform().transform(corner);
        const double angle = std::atan2(place.y, place.x) * 180 / M_PI;
        EXPECT_LT(std::abs(Util::normalizeAngle(angle - slots[index].angle)), slots[index].width / 2);
    }
}

// A multiplier's words lie within their wedge, every corner of them, on both wheels.
TEST_F(WheelLook, AMultiplierStaysInsideItsWedge) {
    for (const bool freeWheel : {true, false}) {
        const auto art = make<WheelArt>();
        const auto wheel = make<Wheel>(*art, freeWheel);
        const auto& slots = WheelSlots::of(freeWheel);
        for (int index = 0; index < std::ssize(slots); ++index) {
            if (slots[index].type != msg::Prize::MULTIPLIER) continue;
            SCOPED_TRACE(std::to_string(slots[index].quantity) + "x on the " + (freeWheel ? "free" : "paid") +
                         " wheel");
            expectInsideItsWedge(*wheel, slots, index);
        }
    }
}

// A multiplier has a picture of its own only for x2 and x5; any other factor, x10 among them, shows its slot's token
// icon, as a server's wheel may have them.
TEST_F(WheelLook, AMultiplierWithoutAPictureShowsItsSlotsIcon) {
    msg::SpinWheel served;
    for (const auto& [quantity, icon] : {std::pair{2, 0}, {5, 0}, {10, 3}, {1, 4}}) {
        msg::Prize& prize = *served.add_spin_values();
        prize.set_type(msg::Prize::MULTIPLIER);
        prize.set_quantity(quantity);
        served.add_spin_icons(icon);
    }
    WheelSlots::replace(false, served);
    const auto art = make<WheelArt>();
    const auto wheel = make<Wheel>(*art, false);
    const auto& slots = WheelSlots::of(false);
    const int first = wheel->numChildren() - static_cast<int>(slots.size());
    const char* pictures[] = {"multiplier_2x", "multiplier_5x", "wheelToken_3", "wheelToken_4"};
    for (int index = 0; index < std::ssize(pictures); ++index) {
        EXPECT_EQ(wheel->getChildAt(first + index).as<GlimImage>()->texture(), art->texture(pictures[index]))
            << pictures[index];
    }
}

// Each face shows a slot's prize by its own rule: the paid wheel has pictures for spins and items, the free wheel
// shows the slot's icon for them, and its wedge takes its colour from the icon, purple for any number past 2.
TEST_F(WheelLook, EachFaceShowsASlotsPrizeByItsOwnRule) {
    constexpr int ITEM = 1005;
    ASSERT_TRUE(Textures::getPremiumItemIconSmallTexture(ITEM));
    msg::SpinWheel served;
    for (const auto& [type, quantity, icon] : {std::array<int, 3>{msg::Prize::MULTIPLIER, 2, 0},
                                               {msg::Prize::SPINS, 1, 3},
                                               {msg::Prize::ITEM, 1, 4},
                                               {msg::Prize::COINS, 500, 4}}) {
        msg::Prize& prize = *served.add_spin_values();
        prize.set_type(type);
        prize.set_quantity(quantity);
        if (type == msg::Prize::ITEM) prize.set_item_id(ITEM);
        served.add_spin_icons(icon);
    }
    const auto art = make<WheelArt>();
    const auto item = Textures::getPremiumItemIconSmallTexture(ITEM);
    for (const bool freeWheel : {false, true}) {
        SCOPED_TRACE(freeWheel ? "free" : "paid");
        WheelSlots::replace(freeWheel, served);
        const auto wheel = make<Wheel>(*art, freeWheel);
        const int first = wheel->numChildren() - static_cast<int>(WheelSlots::of(freeWheel).size());
        const std::vector<Ref<GlimTexture>> pictures =
            freeWheel ? std::vector{art->texture("multiplier_2x"), art->texture("wheelToken_3"),
                                    art->texture("wheelToken_4"), art->texture("wheelToken_4")}
                      : std::vector{art->texture("multiplier_2x"), art->texture("spinToken_1"), item,
                                    art->texture("wheelToken_4")};
        for (int index = 0; index < std::ssize(pictures); ++index)
            EXPECT_EQ(wheel->getChildAt(first + index).as<GlimImage>()->texture(), pictures[index]) << index;
        if (freeWheel) {
            EXPECT_EQ(wheel->getChildAt(3).as<GlimImage>()->texture(), art->texture("pplWedge"));
        }
    }
}

// A number too wide for its sign is shrunk onto the middle of its line, where a narrower one stands, rather than up
// off its plate.
TEST_F(WheelLook, ANumberTooWideForItsSignStaysOnItsLine) {
    const auto art = make<WheelArt>();
    const auto signs = layer->addChild(make<SpinSigns>(*art));
    const auto box = [&](const char* name) { return picturesOf(signs->findChildByName(name)); };
    const Rect multiplier = box("inst_multiplier");
    const Rect total = box("inst_total");
    signs->setMultiplier(9'999'999);
    signs->setTotalSpinScore(std::numeric_limits<int>::max());
    runUntil([] { return false; }, 1);
    for (const auto& [name, before] : {std::pair{"inst_multiplier", multiplier}, {"inst_total", total}}) {
        EXPECT_LT(box(name).height, before.height) << name << " is not shrunk";
        EXPECT_NEAR(box(name).center().y, before.center().y, 1) << name;
    }
}

// The free wheel's wedges are narrow: its coins, single or piled, keep off their borders and the spokes, wherever the
// jitter puts them.
TEST_F(WheelLook, TheFreeWheelsCoinsStayInsideTheirWedges) {
    const auto art = make<WheelArt>();
    for (int wheels = 0; wheels < 5; ++wheels) {
        const auto wheel = make<Wheel>(*art, true);
        const auto& slots = WheelSlots::of(true);
        for (int index = 0; index < std::ssize(slots); ++index) {
            SCOPED_TRACE(fmt::format("slot {} of {} tokens", index, slots[index].quantity));
            expectInsideItsWedge(*wheel, slots, index);
        }
    }
}

// A multiplier's words, which shrink to fit their wedge, stand at a label's size on both wheels, however far the wheel
// has turned them.
TEST_F(WheelLook, AMultipliersWordsReadAtALabelsSize) {
    constexpr double LABEL = 15;
    const auto art = make<WheelArt>();
    for (const bool freeWheel : {true, false}) {
        const auto wheel = make<Wheel>(*art, freeWheel);
        for (const double rotation : {0.0, 33.0, 90.0, 147.0, 200.0}) {
            wheel->setRotation(rotation);
            int multipliers = 0;
            for (const auto& [text, size] : drawnTexts(wheel)) {
                if (text.ends_with('x')) ++multipliers;
                EXPECT_GE(size, LABEL) << text << " on the " << (freeWheel ? "free" : "paid") << " wheel, turned "
                                       << rotation;
            }
            EXPECT_GE(multipliers, 1) << "the wheel shows its multipliers";
        }
    }
}

} // namespace
