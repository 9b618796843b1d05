// The pictures of the prize wheel's screen.
#include "pelmo/screens/wheel/WheelArt.h"

#include "glimmet/GlimUtils.h"
#include "platform/clips/Library.h"
#include "platform/clips/MovieClip.h"

// Rasterises a clip when its name is first asked for and keeps the result; std::map never moves
// its entries, so returned references survive later insertions.
const Ref<GlimTexture>& WheelArt::texture(const std::string& clipName) {
    Ref<GlimTexture>& texture = _textures[clipName];
    if (!texture) texture = GlimUtils::displayObjectToTexture(clips::Library::create(clipName));
    return texture;
}
