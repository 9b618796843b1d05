// The offers and rewards of videos.
#pragma once

#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"

#include <string>

class VideoScreens : public Port<VideoScreens> {
public:
};
