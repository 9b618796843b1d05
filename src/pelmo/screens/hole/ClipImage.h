// An image with a texture of its own, for things that may outlive the dialog that launched them.
#pragma once

#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimImage.h"
#include "pelmo/ui/dialogs/ClipLayout.h"
#include "platform/clips/MovieClip.h"

// The caller disposes its atlas.
inline Ref<GlimTexture> clipTexture(std::string_view linkage, double scale = 1) {
    const auto clip = ClipLayout::createClip(linkage);
    clip->setScaleX(scale);
    clip->setScaleY(scale);
    return GlimUtils::displayObjectToTexture(clip);
}

// End it with GlimUtils::disposeAtlases. It takes no taps.
inline Ref<GlimImage> clipImage(std::string_view linkage, double scale = 1) {
    auto image = make<GlimImage>(clipTexture(linkage, scale));
    image->setInteractive(false);
    return image;
}
