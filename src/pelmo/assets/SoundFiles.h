// The packaged sounds, and which file each effect plays.
#pragma once

#include "base/Ref.h"

#include <span>
#include <string_view>

namespace platform {
class Sound;
}

namespace SoundFiles {

struct Binding {
    std::string_view id;
    std::string_view file;
};

// By the name of its score or recipe in assets/sound. Logs an error and returns an empty Ref when it is missing.
Ref<platform::Sound> load(std::string_view file);

std::span<const Binding> effects();

} // namespace SoundFiles
