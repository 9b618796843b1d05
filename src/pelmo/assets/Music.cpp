// The music player: one current track and, beside it, the game loop that follows a course's tune.
#include "pelmo/assets/Music.h"

#include "base/Immortal.h"
#include "pelmo/assets/SoundFiles.h"
#include "pelmo/core/Settings.h"
#include "platform/Audio.h"
#include "platform/Timer.h"
#include "zeph/console/Console.h"

#include <algorithm>
#include <map>

namespace Music {

namespace {

constexpr double HAND_OVER_OVERLAP_MS = 2000;

// A channel stays remembered, though stopped, while the music is paused.
struct Voice {
    Ref<platform::SoundChannel> channel;
    double pausePosition = 0;

    void pause() {
        if (!channel) return;
        pausePosition = channel->position();
        channel->stop();
    }

    void release() {
        if (channel) std::exchange(channel, {})->stop();
    }
};

struct State {
    std::map<std::string, Ref<platform::Sound>, std::less<>> sounds;
    Voice track;
    Voice gameLoop;
    std::string currentId;
    bool looping = false;
    Callback<> onComplete;
    Ref<platform::Timer> handOver;
    // Milliseconds into the course's tune at which the game loop starts.
    double handOverTime = 0;
    int pauseDepth = 0;
    bool background = false;
};

State& state() {
    return immortal<State>();
}

Ref<platform::Sound> soundOf(std::string_view id) {
    const auto found = state().sounds.find(id);
    return found == state().sounds.end() ? nullptr : found->second;
}

double foregroundVolume() {
    return Settings::Mute() ? 0 : Settings::MusicVolume();
}

double currentVolume() {
    return state().background ? 0 : foregroundVolume();
}

void setVolume(double volume) {
    for (const Voice* voice : {&state().track, &state().gameLoop}) {
        if (voice->channel) voice->channel->setVolume(volume);
    }
}

// Empty when the sound cannot start. The platform does the looping, which leaves no gap between passes.
Ref<platform::SoundChannel> startChannel(std::string_view id, double position, bool loop, double volume) {
    const auto sound = soundOf(id);
    return sound ? sound->play(position, loop ? platform::Sound::FOREVER : 1, volume) : nullptr;
}

void onTrackEnded() {
    state().currentId.clear();
    state().track.release();
    state().onComplete.callOnce();
}

void startTrack(double position, double volume) {
    State& music = state();
    music.track.release();
    music.track.channel = startChannel(music.currentId, position, music.looping, volume);
    if (music.track.channel)
        music.track.channel->keep(music.track.channel->addEventListener(platform::SOUND_COMPLETE, &onTrackEnded));
}

void startGameLoop(double position, double volume) {
    stopGameLoop();
    state().gameLoop.channel = startChannel(GameLoop, position, true, volume);
}

void scheduleHandOver(double trackPosition) {
    stopGameLoop();
    state().handOver = platform::Timer::after(std::max(0.0, state().handOverTime - trackPosition), &playGameLoop);
}

} // namespace

void init() {
    state().sounds[GameLoop] = SoundFiles::load("gameplay_loop");
    state().sounds[Title] = SoundFiles::load("title_loop");
    state().sounds[Score] = SoundFiles::load("scoring_loop");
    state().sounds[Intro] = SoundFiles::load("IntroAnim");
}

void setGameMusic(Ref<platform::Sound> sound) {
    state().sounds[Game] = std::move(sound);
}

void play(std::string_view id, bool loop, const Callback<>& onComplete) {
    State& music = state();
    if (music.currentId == id || music.currentId == Intro) return onComplete();

    stop();
    music.currentId = id;
    music.looping = loop && id != Game;
    const auto sound = soundOf(id);
    if (sound) {
        startTrack(0, currentVolume());
    } else {
        Console::warning("Unknown music: " + music.currentId);
    }
    // An intro that never ends would block all other music.
    if (!isPlaying() && id == Intro) music.currentId.clear();
    if (!sound) return;

    if (id == Game) {
        music.handOverTime = sound->length() - HAND_OVER_OVERLAP_MS;
        scheduleHandOver(0);
    }
    if (isPlaying()) {
        music.onComplete = onComplete.retained();
    } else {
        onComplete();
    }
}

void stop(bool force) {
    State& music = state();
    if (!force && music.currentId == Intro) return;
    music.track.release();
    music.currentId.clear();
    music.onComplete = {};
}

void playGameLoop() {
    if (state().currentId != Intro) startGameLoop(0, currentVolume());
}

void stopGameLoop() {
    state().gameLoop.release();
    if (state().handOver) std::exchange(state().handOver, {})->stop();
}

std::string getCurrentlyPlaying() {
    return state().currentId;
}

bool isPlaying() {
    return static_cast<bool>(state().track.channel);
}

bool isGameLoopPlaying() {
    return static_cast<bool>(state().gameLoop.channel);
}

void pause() {
    State& music = state();
    ++music.pauseDepth;
    music.track.pause();
    music.gameLoop.pause();
    if (music.handOver) music.handOver->stop();
}

void unpause() {
    State& music = state();
    if (music.pauseDepth == 0 || --music.pauseDepth > 0) return;

    const double trackPosition = std::exchange(music.track.pausePosition, 0);
    const double loopPosition = std::exchange(music.gameLoop.pausePosition, 0);
    if (isPlaying()) startTrack(trackPosition, foregroundVolume());
    if (isGameLoopPlaying()) {
        startGameLoop(loopPosition, foregroundVolume());
    } else if (music.handOver && isPlaying()) {
        scheduleHandOver(trackPosition);
    } else if (music.handOver) {
        playGameLoop();
    }
}

void volumeChanged(double volume) {
    if (!Settings::Mute()) setVolume(volume);
}

void mutingChanged(bool muting) {
    setVolume(muting ? 0 : Settings::MusicVolume());
}

void setBackground(bool background) {
    if (std::exchange(state().background, background) != background) setVolume(currentVolume());
}

} // namespace Music
