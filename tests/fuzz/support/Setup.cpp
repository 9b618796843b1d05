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

// Starts the platform a single time per process and turns raw fuzz bytes into the texts that
// targets read. The first call to startPlatform does the work and later ones return at once, so a
// target may call it for every input. Its static locals keep the data folder and the log
// subscription alive until exit. choose takes the first byte as a selector and passes the rest
// through stretched, which grows a short input into a long one.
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

std::string stretched(std::string_view input) {
    constexpr char MARK = 1;
    constexpr unsigned MOST_POWER = 20;
    if (input.size() < 2 || input[0] != MARK) return std::string(input);
    const size_t wanted = size_t{1} << (static_cast<unsigned char>(input[1]) % (MOST_POWER + 1));
    std::string_view rest = input.substr(2);
    std::string_view before;
    std::string_view after;
    const size_t open = rest.find(MARK);
    // With fewer than two marks close is npos, and the whole rest is repeated, a lone mark
    // included.
    if (const size_t close = open == rest.npos ? open : rest.find(MARK, open + 1); close != rest.npos) {
        before = rest.substr(0, open);
        after = rest.substr(close + 1);
        rest = rest.substr(open + 1, close - open - 1);
    }
    std::string made(before);
    made.reserve(before.size() + wanted + after.size());
    // The last copy is cut to land exactly on wanted: "abc" with 4 wanted gives "abca". An empty
    // part would never grow, so it skips the loop.
    while (!rest.empty() && made.size() - before.size() < wanted)
        made.append(rest.substr(0, wanted - (made.size() - before.size())));
    made.append(after);
    return made;
}

std::optional<Choice> choose(const uint8_t* data, size_t size, int kinds) {
    if (size == 0) return std::nullopt;
    return Choice{data[0] % kinds, stretched(asText(data + 1, size - 1))};
}
