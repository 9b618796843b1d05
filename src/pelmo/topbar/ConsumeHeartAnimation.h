// A life or a ticket flying between its counter in the top bar and a play button.
#pragma once

#include "base/Callback.h"

class GlimElement;
class GlimImage;

// Only the numbers on show change, never the player's. The image must have a parent.
namespace ConsumeHeartAnimation {

inline constexpr double DEFAULT_SCALE = 0.56;

// From the counter to where the image lies, where it fades; `target`, if any, slides off to the right with it.
void consumeHeart(const Ref<GlimImage>& heart, const Ref<GlimElement>& target = {}, double scale = DEFAULT_SCALE,
                  int numLives = 1, const Callback<>& onDone = {}, bool particlesAtEnd = false);
void consumeTicket(const Ref<GlimImage>& ticket, const Ref<GlimElement>& target = {}, double scale = DEFAULT_SCALE,
                   int numTickets = 1, const Callback<>& onDone = {}, bool particlesAtEnd = false);

// Back into the counter, and off the stage. The caller raises the number in `onDone`.
void restoreHeart(const Ref<GlimImage>& heart, double scale = DEFAULT_SCALE, const Callback<>& onDone = {},
                  bool particlesAtStart = false);

} // namespace ConsumeHeartAnimation
