// A random generator whose whole sequence follows from one seed.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <utility>

// The 32-bit Mersenne Twister. Unlike Util's draws, the real-valued ones here can reach their upper bound.
class SeededRand {
public:
    explicit SeededRand(uint32_t seed)
        : _seed(seed)
        , _twister(seed) {}

    uint32_t getSeed() const { return _seed; }

    uint32_t rand() { return static_cast<uint32_t>(_twister()); }
    double random() { return rand() / static_cast<double>(UINT32_MAX); }
    double randNumber(double max) { return random() * max; }
    double randRange(double min, double max) { return random() * (max - min) + min; }
    double randSpread(double max) { return random() * max * 2 - max; }

    // Below max. For 0 it gives 0, and still uses up a draw.
    uint32_t randUint(uint32_t max) {
        const uint32_t draw = rand();
        return max == 0 ? 0 : draw % max;
    }

    std::string randomHex(int numChars) {
        std::string digits;
        for (int count = 0; count < numChars; ++count) digits += "0123456789abcdef"[randUint(16)];
        return digits;
    }

    // A single cycle: of two or more elements none stays in its place. Deals depend on this exact order of draws.
    template <class List>
    void arrayShuffle(List& list) {
        for (auto index = static_cast<uint32_t>(list.size()); index-- > 0;)
            std::swap(list[index], list[randUint(index)]);
    }

private:
    uint32_t _seed;
    std::mt19937 _twister;
};
