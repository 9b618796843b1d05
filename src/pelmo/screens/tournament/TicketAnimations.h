// The picture of a ticket, and the motions that take tickets from a dialog to the top bar.
#pragma once

#include "base/Callback.h"
#include "base/Geometry.h"

#include <optional>

class GlimElement;
class GlimImage;
class GlimTexture;

namespace TicketAnimations {

// That frame of link_ticketIcon: an event's ticketArtIndex.
Ref<GlimTexture> ticketArt(int frame);

// A missing point is the image's position, and for the end of flyToBank the top bar's ticket counter.
struct Motion {
    std::optional<Point> start{};
    std::optional<Point> end{};
    // In seconds. The flight to the counter always takes the same time.
    double duration = 1;
    double delay = 0;
};

// Pops the image out, on the stage's top layer.
void spawnTicketAnimation(const Ref<GlimImage>& image, const Motion& motion, const Callback<>& onComplete = {});
// Completes on arrival; the image then fades and removes itself.
void flyToBank(const Ref<GlimImage>& image, const Motion& motion, const Callback<>& onComplete = {});

// Showers `count` tickets from above `source`, a rectangle of `dialog`, into the counter, whose shown number rises
// with all but the last. Without a ticket it completes at once.
void showerTickets(const GlimElement& dialog, const Rect& source, int count, int artFrame,
                   const Callback<>& onLastLanded);

} // namespace TicketAnimations
