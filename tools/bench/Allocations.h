// Counts the allocations of the whole program, by standing in for the global operator new.
#pragma once

#include <cstdint>

namespace bench::Allocations {

uint64_t count();

} // namespace bench::Allocations
