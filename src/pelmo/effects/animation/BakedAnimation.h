// The baked animation file, which saves sampling a clip: its parts and their placements as one AMF3 value.
#pragma once

#include "base/Bytes.h"
#include "pelmo/effects/animation/AnimationElement.h"

namespace BakedAnimation {

Bytes encode(const AnimationElements& parts);
// The parts have no elements yet. Nothing when the bytes are not such a file.
std::optional<AnimationElements> decode(ByteView file);

} // namespace BakedAnimation
