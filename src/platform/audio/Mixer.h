// Adds up the voices that are sounding. The game's thread changes them while the device's thread mixes.
#pragma once

#include "base/Bytes.h"

#include <map>
#include <memory>
#include <mutex>

namespace platform {

class Mixer {
public:
    static constexpr int RATE = 44100;

    struct Gain {
        float left = 1;
        float right = 1;
    };

    Mixer();
    ~Mixer();

    // `start` is in milliseconds; negative passes never end. Gives the voice's number, or 0 when it cannot be decoded.
    int start(std::shared_ptr<const Bytes> ogg, double start, int passes, Gain gain);
    // Both glide over the next block, so that nothing clicks. A voice that has ended is ignored.
    void setGain(int voice, Gain gain);
    void stop(int voice);

    // Fills a block with left and right samples in turn.
    void mix(std::span<float> block);

private:
    class Voice;

    std::mutex _mutex;
    std::map<int, std::unique_ptr<Voice>> _voices;
    std::vector<float> _scratch;
    int _lastVoice = 0;
};

} // namespace platform
