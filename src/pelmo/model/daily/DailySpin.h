// The slots of the two prize wheels.
#pragma once

namespace msg {
class SpinWheel;
}

namespace DailySpin {

void setSpinWheel(const msg::SpinWheel& wheel);
void setFreeSpinWheel(const msg::SpinWheel& wheel);

} // namespace DailySpin
