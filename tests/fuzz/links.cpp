// Links that other applications open the game with, "URL\nSOURCE", followed as the start-up chain follows them once
// the map is up. The screens they open are the ports' stand-ins, which do nothing.
#include "pelmo/app/DeepLinks.h"
#include "pelmo/model/courses/MapCourses.h"
#include "support/Setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] {
        startCore();
        MapCourses::init();
        return true;
    }();
    (void)started;
    const std::string_view input = asText(data, size);
    const size_t line = input.find('\n');
    const std::string source(line == input.npos ? std::string_view() : input.substr(line + 1));
    DeepLinks::deeplink(std::string(input.substr(0, line)), source);
    DeepLinks::closeAllDialogs();
    return 0;
}
