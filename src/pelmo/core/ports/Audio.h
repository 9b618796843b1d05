// The music player, as far as the preferences steer it.
#pragma once

#include "pelmo/core/ports/Port.h"

class Audio : public Port<Audio> {
public:
    // Settings::MusicVolume has a new value.
    virtual void volumeChanged() {}
    // Settings::Mute has a new value.
    virtual void mutingChanged() {}
};
