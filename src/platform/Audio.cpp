// Channels keep time by the clock; the mixer and the device only make them heard.
#include "platform/Audio.h"

#include "base/Immortal.h"
#include "base/Log.h"
#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/MediaFiles.h"
#include "platform/Timer.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/OggStream.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {

// About 12 ms of sound.
constexpr Uint16 BLOCK_FRAMES = 512;

struct Output {
    Mixer mixer;
    SDL_AudioDeviceID device = 0;
};

Output& output() {
    return lifelong<Output>();
}

// The channels that play. A renewal of the managers stops them all, as a new process has none, and the device plays
// on for the next.
struct Playing {
    std::vector<Ref<SoundChannel>> channels;

    ~Playing() {
        for (const Ref<SoundChannel>& channel : std::exchange(channels, {})) channel->stop();
    }
};

std::vector<Ref<SoundChannel>>& sounding() {
    return immortal<Playing>().channels;
}

double clamped(double value, double low, double high) {
    return std::isnan(value) ? 0 : std::clamp(value, low, high);
}

Mixer::Gain gainOf(double volume, double pan) {
    return {static_cast<float>(volume * std::min(1.0, 1 - pan)), static_cast<float>(volume * std::min(1.0, 1 + pan))};
}

void fillBlock(void* mixer, Uint8* block, int bytes) {
    static_cast<Mixer*>(mixer)->mix({reinterpret_cast<float*>(block), static_cast<size_t>(bytes) / sizeof(float)});
}

// Without a device the subsystem only keeps a thread that looks for one ten times a second. Closing it waits for
// that thread, up to a tenth of a second, so it is closed once the window is in the background, where that costs no
// picture.
void closeUnusedSubsystem() {
    if (output().device == 0 && SDL_WasInit(SDL_INIT_AUDIO) != 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace

Ref<Sound> Sound::load(const Path& file) {
    std::optional<Bytes> ogg = Files::read(file);
    return ogg ? fromBytes(std::move(*ogg)) : nullptr;
}

Ref<Sound> Sound::fromBytes(Bytes ogg) {
    if (MediaFiles::soundProblem(ogg)) return nullptr;
    const auto shared = std::make_shared<const Bytes>(std::move(ogg));
    const OggStream stream(shared);
    return stream.isOpen() ? make<Sound>(shared, stream.length()) : nullptr;
}

Ref<Sound> Sound::silence(double length) {
    return make<Sound>(nullptr, length);
}

Sound::Sound(std::shared_ptr<const Bytes> ogg, double length)
    : _ogg(std::move(ogg))
    , _length(length) {}

Ref<SoundChannel> Sound::play(double start, int passes, double volume) {
    return make<SoundChannel>(_ogg, _length, clamped(start, 0, _length), passes == 0 ? 1 : passes, volume);
}

SoundChannel::SoundChannel(const std::shared_ptr<const Bytes>& ogg, double length, double start, int passes,
                           double volume)
    : _length(length)
    , _origin(Clock::milliseconds() - start)
    , _duration(passes > 0 ? passes * length : HUGE_VAL)
    , _volume(clamped(volume, 0, 1)) {
    sounding().emplace_back(this);
    if (passes > 0) _end = Timer::after(_duration - start, {this, &SoundChannel::complete});
    if (ogg && output().device != 0) _voice = output().mixer.start(ogg, start, passes, gainOf(_volume, _pan));
}

double SoundChannel::position() const {
    if (_finalPosition) return *_finalPosition;
    const double played = Clock::milliseconds() - _origin;
    return played < _duration && _length > 0 ? std::fmod(played, _length) : _length;
}

void SoundChannel::stop() {
    if (!playing()) return;
    output().mixer.stop(_voice);
    release(position());
}

void SoundChannel::setVolume(double volume) {
    _volume = clamped(volume, 0, 1);
    if (playing()) output().mixer.setGain(_voice, gainOf(_volume, _pan));
}

void SoundChannel::setPan(double pan) {
    _pan = clamped(pan, -1, 1);
    setVolume(_volume);
}

// The voice runs a block or two behind the clock, and is left to play itself out.
void SoundChannel::complete() {
    release(_length);
    dispatchEvent(SOUND_COMPLETE);
}

void SoundChannel::release(double finalPosition) {
    const Ref<SoundChannel> self = this;
    _finalPosition = finalPosition;
    if (_end) _end->stop();
    std::erase(sounding(), self);
}

bool Audio::openDevice() {
    if (output().device != 0) return true;
    SDL_AudioSpec format{};
    format.freq = Mixer::RATE;
    format.format = AUDIO_F32SYS;
    format.channels = 2;
    format.samples = BLOCK_FRAMES;
    format.callback = &fillBlock;
    format.userdata = &output().mixer;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::info(std::string("Playing without sound: ") + SDL_GetError());
        return false;
    }
    output().device = SDL_OpenAudioDevice(nullptr, 0, &format, nullptr, 0);
    if (output().device == 0) {
        Log::info(std::string("Playing without sound: ") + SDL_GetError());
        app().keep(app().addEventListener(DEACTIVATE, &closeUnusedSubsystem));
        return false;
    }
    SDL_PauseAudioDevice(output().device, 0);
    return true;
}

void Audio::closeDevice() {
    if (output().device == 0) return;
    SDL_CloseAudioDevice(std::exchange(output().device, 0));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::vector<Ref<SoundChannel>> Audio::channels() {
    return sounding();
}

} // namespace platform
