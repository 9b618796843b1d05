// Entry point of every test program: an uncaught error fails the test that caused it.
#include "support/LogCapture.h"

#include <gmock/gmock.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::InitGoogleMock(&argc, argv);
    const Log::Subscription failOnUncaught = Log::subscribe([](Log::Level level, const std::string& text) {
        if (level == Log::Level::Uncaught && !LogCapture::expectsUncaughtErrors()) ADD_FAILURE() << text;
    });
    return RUN_ALL_TESTS();
}
