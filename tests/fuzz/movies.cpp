// Layered-movie files: parsed, entered into the symbol table, then each movie built and played through.
#include "base/Json.h"
#include "glimmet/elements/GlimMovieLayered.h"
#include "support/Setup.h"

#include <stdexcept>

namespace {

// More would only repeat the same poses.
constexpr int MAX_FRAMES_PLAYED = 200;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    startPlatform();
    const std::optional<Value> file = Json::parse(asText(data, size));
    if (!file) return 0;
    try {
        GlimMovieLayered::init("input.json", *file, [](const std::string& name) { return "file:" + name; });
    } catch (const std::runtime_error&) {
        return 0;
    }
    for (const Value& movie : (*file)["movies"].items()) {
        const Ref<GlimMovieLayered> built = GlimMovieLayered::buildMovie(movie["id"].asString());
        if (!built) continue;
        for (int frame = 0; frame < std::min(built->numFrames(), MAX_FRAMES_PLAYED); ++frame) built->goTo(frame);
    }
    return 0;
}
