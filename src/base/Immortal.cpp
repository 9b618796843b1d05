// The register of the managers' states, for their renewal.
#include "base/Immortal.h"

#include <vector>

namespace Immortals {

namespace {

// In the order of first use. Never destroyed, as the states themselves.
std::vector<void (*)()>& enrolled() {
    static auto* drops = new std::vector<void (*)()>();
    return *drops;
}

} // namespace

void enroll(void (*drop)()) {
    enrolled().push_back(drop);
}

void renewAll() {
    // A destructor may make a state for the first time, which enrolls it behind those already counted; it is new, and
    // is kept.
    for (size_t left = enrolled().size(); left > 0; --left) enrolled()[left - 1]();
}

} // namespace Immortals
