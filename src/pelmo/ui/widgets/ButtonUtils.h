// The pulse and the hop that every button shares, and ways to make a button from art.
#pragma once

#include "pelmo/ui/widgets/Button.h"

class GenericEaser;
namespace clips {
class DisplayObject;
}

// `normalEase` chooses the game clock; without it the real-time clock runs the motion. With an empty button only
// `onComplete` runs, at once.
namespace ButtonUtils {

// Clicks, wobbles the scale for 0.5 s and takes no input for 0.2 s; `onComplete` runs after those 0.2 s.
void pulseButton(const Ref<GlimElement>& btn, const Callback<>& onComplete = {}, bool normalEase = true,
                 bool disableOnClick = false);
void pulseButton(const Ref<clips::DisplayObject>& btn, const Callback<>& onComplete = {}, bool normalEase = true,
                 bool disableOnClick = false);

template <class Element>
void jiggleButton(const Element& btn, const Callback<>& onComplete = {}, bool normalEase = true,
                  bool disableOnClick = false) {
    pulseButton(btn, onComplete, normalEase, disableOnClick);
}

// Version 0 hops twice (0.5 s), 1 once (0.3 s) and 2 once and quickly (0.2 s). Returns the tween.
Ref<GenericEaser> jumpButton(const Ref<GlimElement>& btn, int version, const Callback<>& onComplete = {},
                             bool normalEase = true);

void enableButton(const Ref<GlimElement>& btn, bool on);
void enableButton(const Ref<clips::DisplayObject>& btn, bool on);

// A button in the place of a clip's part, not added anywhere; empty for an empty part.
Ref<Button> swapMCForButton(const Ref<clips::DisplayObject>& clip, const ButtonStyle& style, const std::string& label,
                            const TapCallback& onClick = {}, const ButtonOptions& options = {}, bool removeClip = true);

// Wraps an image in a button that keeps it where it is, on top of its former siblings.
Ref<ButtonBase> vaveImageToButton(const Ref<GlimImage>& image, const TapCallback& onClick);

} // namespace ButtonUtils
