// Entry point of every test program: an uncaught error fails the test that caused it, and each test starts with the
// managers as a new process has them, whatever ran before it in this one.
#include "base/Immortal.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <utility>

extern char** environ;

namespace {

using Variables = std::map<std::string, std::string>;

Variables environment() {
    Variables variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text(*entry);
        const size_t equals = text.find('=');
        if (equals != std::string_view::npos) variables.emplace(text.substr(0, equals), text.substr(equals + 1));
    }
    return variables;
}

// Before each test but the first, once the fixture before it has gone: the managers start over, and the environment
// is as the program found it. A program that runs one test, as ctest has it, is left as it was.
class FreshProcess : public testing::EmptyTestEventListener {
public:
    FreshProcess()
        : _environment(environment()) {}

private:
    void OnTestStart(const testing::TestInfo&) override {
        if (!std::exchange(_first, false)) {
            Immortals::renewAll();
            restoreEnvironment();
        }
    }

    void restoreEnvironment() const {
        for (const auto& [name, value] : environment()) {
            if (!_environment.contains(name)) unsetenv(name.c_str());
        }
        for (const auto& [name, value] : _environment) setenv(name.c_str(), value.c_str(), 1);
        tzset();
    }

    bool _first = true;
    Variables _environment;
};

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshProcess);
    const Log::Subscription failOnUncaught = Log::subscribe([](Log::Level level, const std::string& text) {
        if (level == Log::Level::Uncaught && !LogCapture::expectsUncaughtErrors()) ADD_FAILURE() << text;
    });
    return RUN_ALL_TESTS();
}
