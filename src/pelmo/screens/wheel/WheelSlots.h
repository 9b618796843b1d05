// What lies where on the two prize wheels, and where a wheel must stop to show a prize.
#pragma once

#include <optional>
#include <vector>

namespace msg {
class SpinWheel;
}

// Angles are degrees clockwise from the flipper, which is on the wheel's right.
struct WheelSlot {
    double angle = 0;
    double width = 0;
    // The octant that the lights frame.
    int light = 0;
    // A msg::Prize type.
    int type = 0;
    int quantity = 0;
    int itemID = 0;
    int icon = 0;
};

namespace WheelSlots {

const std::vector<WheelSlot>& of(bool freeWheel);
// The prizes and icons change, the geometry never: slots that the server leaves out keep their prize.
void replace(bool freeWheel, const msg::SpinWheel& wheel);

// At random among the slots that show the quantity of that type closest to the prize's, the first of them in slot
// order when two quantities are as close; nothing when the wheel has none of the type.
std::optional<int> chooseSlot(bool freeWheel, int type, int quantity);
// The rotation, three turns on, that brings a random point of the slot under the flipper.
double targetRotation(const WheelSlot& slot, bool clockwise);

} // namespace WheelSlots
