// The pictures of the prize wheel's screen.
#pragma once

#include "base/Ref.h"

#include <map>
#include <string>

class GlimTexture;

// Each clip of assets/art/wheel/ is rasterised once, around its own origin, and freed with the screen.
class WheelArt : public RefCounted {
public:
    const Ref<GlimTexture>& texture(const std::string& clipName);

private:
    std::map<std::string, Ref<GlimTexture>> _textures;
};
