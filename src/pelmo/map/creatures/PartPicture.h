// One picture of one part of a clip, for scenery that shows it many times over.
#pragma once

#include "glimmet/texture/GlimTexture.h"

#include <string>
#include <string_view>

// Drawn as an animation draws its parts, so that it sits on the part's own origin. Null when the clip lacks the
// part. Its owner disposes its atlas.
Ref<GlimTexture> drawPartOnce(std::string_view clip, const std::string& part);
