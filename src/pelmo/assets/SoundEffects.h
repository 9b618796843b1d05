// The player of every short sound.
#pragma once

#include "pelmo/assets/PauseableSoundEffect.h"
#include "pelmo/assets/SoundIds.h"

#include <string_view>

// Whatever returns an effect returns an empty Ref when nothing plays, as with the sound off: test it before use.
namespace SoundEffects {

void init();
// The loaded sound of an id, if it has one.
Ref<platform::Sound> sound(std::string_view id);
void unloadSound(std::string_view id);

// Plays `loops` + 1 passes, or until stopped when `repeating`, at the effects volume times `volume`. The first pass
// begins `startTime` milliseconds in.
Ref<PauseableSoundEffect> play(std::string_view id, double volume = 1, int loops = 0, double startTime = 0,
                               bool repeating = false);
// Takes an empty Ref too.
void stop(const Ref<PauseableSoundEffect>& effect);
void stopSoundsOf(std::string_view id);
void stopAllSounds();
// How many effects of the sound are playing now.
int countPlaying(std::string_view id);
// Fades a channel that belongs to no effect, then stops it. Takes an empty Ref too.
void fadeOut(const Ref<platform::SoundChannel>& channel, double seconds = 0.5);

// Effects with less than `threshold` milliseconds left are stopped instead.
void pauseAllSounds(double threshold = 0);
void resumeAllSounds();

// The super streak's tone or voice line for a streak of this length; a plain card hit where there is no super streak.
Ref<PauseableSoundEffect> playCardHit(int streak);
Ref<PauseableSoundEffect> playRandomCardHit();
// Warns by its sound when the draw pile is nearly empty.
void playCardDrawSound();
void playRandomGrumbaldFailSounds();

} // namespace SoundEffects
