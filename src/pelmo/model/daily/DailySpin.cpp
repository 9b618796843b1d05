// The slots of the two prize wheels.
#include "pelmo/model/daily/DailySpin.h"

#include "base/Log.h"

void DailySpin::setSpinWheel(const msg::SpinWheel&) {
    notYetBuilt("DailySpin::setSpinWheel");
}

void DailySpin::setFreeSpinWheel(const msg::SpinWheel&) {
    notYetBuilt("DailySpin::setFreeSpinWheel");
}
