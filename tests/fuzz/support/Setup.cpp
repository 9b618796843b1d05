// What a fuzz target sets up once, before its first input.
#include "support/Setup.h"

#include "base/Log.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Options.h"
#include "platform/Random.h"
#include "platform/gpu/Gpu.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

void startPlatform() {
    static bool started = false;
    if (std::exchange(started, true)) return;
    // Removed at exit, with all that the target wrote.
    static const auto dataDir = std::make_unique<platform::TemporaryFolder>();
    platform::Files::setDataDir(dataDir->path());
    platform::Clock::useVirtual();
    platform::Random::seed(1);
    platform::options().locale = "en-US";
    platform::gpu::useNullDevice();
    Log::setEchoLevel(Log::Level::Uncaught);
    static const Log::Subscription abortOnUncaught = Log::subscribe([](Log::Level level, const std::string& text) {
        if (level != Log::Level::Uncaught) return;
        std::fprintf(stderr, "uncaught error: %s\n", text.c_str());
        std::abort();
    });
}
