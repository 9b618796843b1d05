// Turns one part of a clip into an image that stands where the part stood.
#pragma once

#include "glimmet/GlimUtils.h"
#include "platform/clips/DisplayObject.h"

// The part leaves its clip. The image takes no taps.
inline Ref<GlimImage> imageOfPart(const Ref<clips::DisplayObject>& part) {
    const Point position = part->position();
    part->setPosition({});
    const auto image = make<GlimImage>(GlimUtils::displayObjectToTexture(part));
    image->setPosition(position);
    image->setInteractive(false);
    return image;
}
