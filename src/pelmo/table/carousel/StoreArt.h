// The pictures and small motions that the parts of the in-hole store share.
#pragma once

#include "base/Callback.h"
#include "base/Geometry.h"

#include <string>

class GenericEaser;
class GlimElement;
class GlimImage;
class GlimTextRendered;
class GlimTexture;

namespace StoreArt {

// Of the store atlas.
Ref<GlimTexture> texture(std::string_view name);
// The anchor is a fraction of the picture's size.
Ref<GlimImage> image(const Ref<GlimTexture>& texture, Point anchor = {0.5, 0.5});
Ref<GlimImage> image(std::string_view name, Point anchor = {0.5, 0.5});
// In one of the TextStyles, with its origin in the middle of its box.
Ref<GlimTextRendered> text(Point box, std::string words, int style, double size, bool multiline = false);

// The scale at which a texture of the cards atlas has the store's size.
double cardScale();
// Transparent at first.
Ref<GlimImage> cardGlow();

// Leaves the tween's target where it is, and does not call back.
void halt(WeakRef<GenericEaser>& tween);
// Down and back.
Ref<GenericEaser> dip(const Ref<GlimElement>& element, double distance, double time, const Callback<>& onDone);
// Moves the element to the card stage of the board in play, in front of the carousel, without moving it on screen.
void liftAboveCardFrame(const Ref<GlimElement>& element);

} // namespace StoreArt
