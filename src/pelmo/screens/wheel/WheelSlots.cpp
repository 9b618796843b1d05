// What lies where on the two prize wheels.
#include "pelmo/screens/wheel/WheelSlots.h"

#include "base/Immortal.h"
#include "messages/proto/daily.pb.h"
#include "zeph/Util.h"

#include <cmath>

namespace {

// Keeps the slot tables of both wheels and works out where a wheel has to stop for a prize that is
// already known. The tables start with built-in prizes, and replace overwrites those in place, so
// a reference obtained from of shows the new ones. A spin takes an index from chooseSlot, then
// passes that slot to targetRotation for the angle.
constexpr int TOKENS = msg::Prize::COINS;
constexpr int MULTIPLIER = msg::Prize::MULTIPLIER;
constexpr double THREE_TURNS = 1080;

// Fills 24 slots of 15 degrees with 1000 tokens each, then overwrites six of them. An overwritten
// slot keeps its angle: index 19 stays at 285.
std::vector<WheelSlot> defaultFreeWheel() {
    constexpr int COUNT = 24;
    constexpr double WIDTH = 360.0 / COUNT;
    std::vector<WheelSlot> slots;
    slots.reserve(COUNT);
    for (int index = 0; index < COUNT; ++index) slots.push_back({index * WIDTH, WIDTH, 0, TOKENS, 1000, 0, 1});
    for (const auto& [index, type, quantity, icon] : {std::array{1, MULTIPLIER, 5, 0},
                                                      {7, TOKENS, 3000, 2},
                                                      {19, TOKENS, 3000, 2},
                                                      {13, TOKENS, 8000, 3},
                                                      {16, TOKENS, 1000, 2},
                                                      {22, TOKENS, 1000, 2}}) {
        slots[index] = {slots[index].angle, WIDTH, 0, type, quantity, 0, icon};
    }
    return slots;
}

struct Tables {
    // An angle is the middle of its slot. The three slots of 15 degrees at 30, 45 and 60 thus
    // cover 22.5 to 67.5, one octant, and share light 1.
    std::vector<WheelSlot> paid = {{30, 15, 1, TOKENS, 500, 0, 1},    {45, 15, 1, MULTIPLIER, 5, 0, 0},
                                   {60, 15, 1, TOKENS, 500, 0, 1},    {90, 45, 2, TOKENS, 4500, 0, 5},
                                   {135, 45, 3, TOKENS, 7500, 0, 7},  {180, 45, 4, TOKENS, 2500, 0, 2},
                                   {225, 45, 5, MULTIPLIER, 2, 0, 0}, {270, 45, 6, TOKENS, 4000, 0, 4},
                                   {315, 45, 7, TOKENS, 5000, 0, 6},  {0, 45, 0, TOKENS, 3500, 0, 3}};
    std::vector<WheelSlot> free = defaultFreeWheel();
};

std::vector<WheelSlot>& table(bool freeWheel) {
    return freeWheel ? immortal<Tables>().free : immortal<Tables>().paid;
}

} // namespace

namespace WheelSlots {

const std::vector<WheelSlot>& of(bool freeWheel) {
    return table(freeWheel);
}

void replace(bool freeWheel, const msg::SpinWheel& wheel) {
    std::vector<WheelSlot>& slots = table(freeWheel);
    // Server values are matched by index, so the order of the tables matters. Values beyond the
    // table are ignored, and a value without an icon gets icon 1.
    for (int index = 0; index < std::ssize(slots) && index < wheel.spin_values_size(); ++index) {
        const msg::Prize& prize = wheel.spin_values(index);
        slots[index].type = prize.type();
        slots[index].quantity = prize.quantity();
        slots[index].itemID = prize.item_id();
        slots[index].icon = index < wheel.spin_icons_size() ? wheel.spin_icons(index) : 1;
    }
}

// On the built-in free wheel 5000 tokens are nearest to 3000, 2000 away against 3000 for the 8000
// slot, so the result is 7 or 19.
std::optional<int> chooseSlot(bool freeWheel, int type, int quantity) {
    const std::vector<WheelSlot>& slots = of(freeWheel);
    // The first slot of the type whose quantity is nearest, and a later one only if it is nearer still.
    std::optional<int> nearest;
    for (int index = 0; index < std::ssize(slots); ++index) {
        if (slots[index].type != type) continue;
        // Subtracts in 64 bits, since two ints far apart could overflow an int.
        const auto distance = [&](int slot) { return std::abs(int64_t{slots[slot].quantity} - quantity); };
        if (!nearest || distance(index) < distance(*nearest)) nearest = index;
    }
    if (!nearest) return {};
    // Then any of the slots that show just what that one shows.
    std::vector<int> alike;
    for (int index = 0; index < std::ssize(slots); ++index) {
        if (slots[index].type == type && slots[index].quantity == slots[*nearest].quantity) alike.push_back(index);
    }
    // The list holds at least the nearest slot itself, so it is never empty here.
    return alike[Util::randUint(static_cast<uint32_t>(alike.size()))];
}

double targetRotation(const WheelSlot& slot, bool clockwise) {
    // Clockwise it stops beyond the peg that bends the flipper, and in either direction the recoil must not carry
    // the flipper into the next slot.
    constexpr double PAST_THE_PEG = 10;
    constexpr double NUDGE = 5;
    constexpr double MARGIN = 1;
    // Depth runs from the slot's edge at angle + width / 2. Clockwise in a slot 15 wide, 4 becomes
    // 10, while 12 becomes 17 and is cut to 14; the other way 12 is cut to 10.
    double depth = Util::randNumber(slot.width);
    if (clockwise) depth = depth < PAST_THE_PEG ? PAST_THE_PEG : depth + NUDGE;
    depth = std::min(depth, slot.width - (clockwise ? MARGIN : NUDGE));
    // For the slot at 45, 15 wide, a clockwise depth of 14 gives -45 - 7.5 + 14 + 1080 = 1041.5.
    // Whole turns leave the resting place unchanged.
    return -slot.angle - slot.width / 2 + depth + (clockwise ? THREE_TURNS : -THREE_TURNS);
}

} // namespace WheelSlots
