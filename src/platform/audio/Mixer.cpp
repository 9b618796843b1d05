// Decodes, resamples and adds up the voices.
#include "platform/audio/Mixer.h"

#include "platform/audio/OggStream.h"

#include <SDL_audio.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

namespace {

// Keeps numbered voices and, block by block, decodes each through its OggStream, converts it to
// stereo floats at RATE in an SDL audio stream and adds it to the sum. The other calls only add a
// voice or change its target, under the lock that mix holds, so a change is heard from the next
// block mixed. mix alone removes voices, once addTo says that they are done.
constexpr size_t DECODE_SAMPLES = 4096;
// Above this level the sum is bent towards 1, in place of being cut off.
constexpr float LIMITER_KNEE = 0.8f;

// The curve leaves the knee with a slope of 1, so no corner is heard. A sample of 1.2 has an
// excess of 0.4 and gives 0.8 + 0.2 * tanh(2), about 0.993; negative ones mirror this.
float limited(float sample) {
    const float excess = std::abs(sample) - LIMITER_KNEE;
    if (excess <= 0) return sample;
    constexpr float ROOM = 1 - LIMITER_KNEE;
    return std::copysign(LIMITER_KNEE + ROOM * std::tanh(excess / ROOM), sample);
}

} // namespace

class Mixer::Voice {
public:
    // Taken up part-way, the sound glides in over its first block, as a change of gain does, so that it does not click.
    Voice(std::shared_ptr<const Bytes> ogg, double start, int passes, Gain gain)
        : target(gain)
        , _stream(std::move(ogg))
        , _passesLeft(passes)
        , _gain(start > 0 ? Gain{0, 0} : gain) {
        if (!_stream.isOpen()) return;
        if (start > 0) _stream.seek(start);
        _converter.reset(SDL_NewAudioStream(AUDIO_F32SYS, 2, _stream.rate(), AUDIO_F32SYS, 2, RATE));
    }

    bool isOpen() const { return _converter != nullptr; }

    // False once the voice has nothing more to add.
    bool addTo(std::span<float> block, std::span<float> scratch) {
        const int wanted = static_cast<int>(block.size_bytes());
        while (_passesLeft != 0 && SDL_AudioStreamAvailable(_converter.get()) < wanted) decodeMore();
        // An error gives -1, taken here as no bytes, which ends the voice.
        const int bytes = std::max(0, SDL_AudioStreamGet(_converter.get(), scratch.data(), wanted));
        const size_t samples = static_cast<size_t>(bytes) / sizeof(float);
        for (size_t index = 0; index < samples; index += 2) {
            // In a block of 1024 samples, index 512 gives 0.5, halfway from the old gain to the
            // target. Both sides of a frame share one value.
            const float progress = static_cast<float>(index) / static_cast<float>(block.size());
            block[index] += scratch[index] * std::lerp(_gain.left, target.left, progress);
            block[index + 1] += scratch[index + 1] * std::lerp(_gain.right, target.right, progress);
        }
        _gain = target;
        // A short block means that the passes are used up. A stopping voice is dropped only after
        // this block has faded it to silence.
        return bytes == wanted && !stopping;
    }

    Gain target;
    bool stopping = false;

private:
    void decodeMore() {
        std::array<float, DECODE_SAMPLES> samples;
        size_t count = _stream.read(samples);
        // With two passes, the first end leaves 1 and rewinds, the second leaves 0 and does not.
        // Negative passes are not counted down.
        if (count == 0 && (_passesLeft < 0 || --_passesLeft > 0)) {
            _stream.seek(0);
            count = _stream.read(samples);
        }
        // Still nothing after a rewind means a file without samples; ending even an endless voice
        // here keeps addTo from looping forever. The flush releases what the converter holds back
        // for resampling.
        if (count == 0 ||
            SDL_AudioStreamPut(_converter.get(), samples.data(), static_cast<int>(count * sizeof(float))) != 0) {
            _passesLeft = 0;
            SDL_AudioStreamFlush(_converter.get());
        }
    }

    OggStream _stream;
    int _passesLeft;
    // The gain reached at the end of the last block, where the next glide begins.
    Gain _gain;
    std::unique_ptr<SDL_AudioStream, decltype(&SDL_FreeAudioStream)> _converter{nullptr, &SDL_FreeAudioStream};
};

Mixer::Mixer() = default;
Mixer::~Mixer() = default;

int Mixer::start(std::shared_ptr<const Bytes> ogg, double start, int passes, Gain gain) {
    // Opened before the lock is taken, so that mixing does not wait for it.
    auto voice = std::make_unique<Voice>(std::move(ogg), start, passes, gain);
    if (!voice->isOpen()) return 0;
    const std::lock_guard lock(_mutex);
    _voices[++_lastVoice] = std::move(voice);
    return _lastVoice;
}

void Mixer::setGain(int voice, Gain gain) {
    const std::lock_guard lock(_mutex);
    if (const auto found = _voices.find(voice); found != _voices.end()) found->second->target = gain;
}

void Mixer::stop(int voice) {
    const std::lock_guard lock(_mutex);
    const auto found = _voices.find(voice);
    if (found == _voices.end()) return;
    found->second->target = {0, 0};
    found->second->stopping = true;
}

void Mixer::mix(std::span<float> block) {
    std::ranges::fill(block, 0.0f);
    const std::lock_guard lock(_mutex);
    // One buffer serves the voices in turn; addTo needs it as large as the block.
    _scratch.resize(block.size());
    std::erase_if(_voices, [&](const auto& entry) { return !entry.second->addTo(block, _scratch); });
    for (float& sample : block) sample = limited(sample);
}

} // namespace platform
