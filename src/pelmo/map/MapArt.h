// What the map's elements share in turning clips into textures, and in telling a tap from a drag.
#pragma once

#include "glimmet/GlimUtils.h"
#include "glimmet/texture/GlimTexture.h"
#include "platform/clips/Library.h"
#include "platform/clips/MovieClip.h"

#include <initializer_list>
#include <string_view>

namespace MapArt {

// In window pixels: a press that has moved this far by its release was a drag of the map.
inline constexpr double DRAG_DISTANCE = 20;

// How much larger than life the map is shown; its textures are drawn that much finer. Set by the map as it is shown.
extern double& Magnification;

// Parts that are not on the clip's frame need no hiding.
inline Ref<GlimTexture> textureOf(const Ref<clips::MovieClip>& clip,
                                  std::initializer_list<std::string_view> hidden = {}, double scale = 1) {
    for (const std::string_view name : hidden) {
        if (const auto part = clip->find(name)) part->setVisible(false);
    }
    clip->setScaleX(scale);
    clip->setScaleY(scale);
    return GlimUtils::displayObjectToTexture(clip, GlimUtils::ScreenPixelDensity * Magnification);
}

} // namespace MapArt
