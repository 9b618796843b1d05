// The register of the managers' states, for their renewal.
#include "base/Immortal.h"

#include <cstddef>
#include <vector>

namespace Immortals {

namespace {

// In the order of first use. Never destroyed, as the states themselves.
std::vector<void (*)()>& enrolled() {
    static auto* drops = new std::vector<void (*)()>();
    return *drops;
}

std::vector<void (*)()>& anchored() {
    static auto* resets = new std::vector<void (*)()>();
    return *resets;
}

// A call may enroll a state for the first time, behind those already counted; it is new, and is kept.
void runLatestFirst(const std::vector<void (*)()>& calls) {
    for (std::size_t left = calls.size(); left > 0; --left) calls[left - 1]();
}

} // namespace

void enroll(void (*drop)()) {
    enrolled().push_back(drop);
}

void enrollAnchored(void (*reset)()) {
    anchored().push_back(reset);
}

void renewAll() {
    runLatestFirst(anchored());
    runLatestFirst(enrolled());
}

} // namespace Immortals
