// The music player: one current track and, beside it, the game loop that follows a course's tune.
#pragma once

#include "base/Callback.h"

#include <string>
#include <string_view>

namespace platform {
class Sound;
}

namespace Music {

inline constexpr char GameLoop[] = "gameloop";
// The course's tune. It plays once, and the game loop starts under its last two seconds.
inline constexpr char Game[] = "game";
inline constexpr char Title[] = "title";
inline constexpr char Score[] = "scoringloop";
// Nothing replaces this track; only its end or a forced stop does.
inline constexpr char Intro[] = "intro";

void init();
// Empty when the course has no tune.
void setGameMusic(Ref<platform::Sound> sound);

// `onComplete` runs when a track that does not loop ends by itself, and at once when the id is already current, the
// intro is playing or the track cannot start.
void play(std::string_view id, bool loop = true, const Callback<>& onComplete = {});
// Leaves the game loop alone.
void stop(bool force = false);
void playGameLoop();
void stopGameLoop();

// The current track's id, or an empty text.
std::string getCurrentlyPlaying();
// Both stay true while paused.
bool isPlaying();
bool isGameLoopPlaying();

// Pauses nest: only the outermost `unpause` continues.
void pause();
void unpause();

// These only set the loudness, so silenced music keeps its place in time.
void volumeChanged(double volume);
void mutingChanged(bool muting);
void setBackground(bool background);

} // namespace Music
