// Generators whose numbers are the same with every standard library.
#include "platform/Random.h"

#include "base/Immortal.h"

#include <random>

namespace platform::Random {

namespace {

constexpr uint64_t CARD_STREAM = 0x9E3779B97F4A7C15;
constexpr uint64_t SCENERY_STREAM = 0xD1B54A32D192ED03;

struct Generators {
    std::mt19937_64 general{std::random_device()()};
    std::mt19937_64 cards{std::random_device()()};
    std::mt19937_64 scenery{std::random_device()()};
};

Generators& generators() {
    return immortal<Generators>();
}

// The top 53 bits, which a double holds exactly.
double fraction(uint64_t bits) {
    return static_cast<double>(bits >> 11) * 0x1p-53;
}

} // namespace

void seed(uint64_t value) {
    generators().general.seed(value);
    generators().cards.seed(value ^ CARD_STREAM);
    generators().scenery.seed(value ^ SCENERY_STREAM);
}

double next() {
    return fraction(generators().general());
}

double nextForCards() {
    return fraction(generators().cards());
}

double nextForScenery() {
    return fraction(generators().scenery());
}

} // namespace platform::Random
