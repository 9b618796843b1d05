// Lets the preferences steer the music player.
#pragma once

#include "pelmo/assets/Music.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/ports/Audio.h"

class AudioPort : public Audio {
public:
    void volumeChanged() override { Music::volumeChanged(Settings::MusicVolume()); }
    void mutingChanged() override { Music::mutingChanged(Settings::Mute()); }
};
