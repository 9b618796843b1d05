// The desktop's stand-in for the maker's library.
#include "platform/services/MakerLibrary.h"

#include "base/Json.h"
#include "base/Log.h"
#include "base/Text.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Files.h"
#include "platform/Locale.h"
#include "platform/services/NativeExtension.h"

#include <fmt/format.h>
#include <fstream>
#include <random>

namespace platform::MakerLibrary {

namespace {

// Serves two context types, picked by name in install: one stands for the library, the other
// accepts its calls and does nothing. Initialize reads or makes the device id and posts a status,
// so a profile asked for before it carries an empty tvludid. A call whose name begins with "log",
// in any letter case, goes to the events file as one JSON line, also when it posts a status.
constexpr const char* DEVICE_ID_FILE = "device-id";

// Not from the game's generators, which a seed replays.
std::string randomId() {
    std::random_device source;
    return fmt::format("{:08x}{:08x}{:08x}{:08x}", source(), source(), source(), source());
}

std::string storedDeviceId() {
    const Path file = Files::dataDir() / DEVICE_ID_FILE;
    // An empty file counts as no id, and a new one is written over it.
    if (const auto stored = Files::readText(file); stored && !stored->empty()) return *stored;
    const std::string id = randomId();
    try {
        Files::write(file, viewAsBytes(id));
    } catch (const FileError& error) {
        Log::info(fmt::format("The device id lasts only for this run: {}", error.what()));
    }
    return id;
}

// A line that cannot be written is lost, and troubles nobody.
void appendEvent(Value event) {
    const Path file = Files::dataDir() / EVENTS_FILE;
    std::error_code error;
    // For a missing file, file_size sets the error and returns the largest value, so the test of
    // the error afterwards keeps the first event from trying a rename. The size is checked before
    // the line is added: a file of 1048575 bytes still takes one more event, and the next event
    // moves it aside.
    if (std::filesystem::file_size(file, error) >= EVENTS_FILE_LIMIT && !error) {
        std::filesystem::rename(file, Files::dataDir() / OLD_EVENTS_FILE, error);
        // When the move fails the event is dropped, which keeps the file from growing on past its
        // limit.
        if (error) return;
    }
    event.set("time", Clock::epochMilliseconds());
    std::ofstream(file, std::ios::app) << Json::write(event) << '\n';
}

Value customEvent(const Value& arguments) {
    Value fields = Value::Object();
    const Value& pairs = arguments.at(6);
    // The list holds a name, its value, the next name and so on. A last name without a value is
    // left out: of five entries, the pairs at 0 and 2 are taken.
    for (size_t index = 0; index + 1 < pairs.size(); index += 2)
        fields.set(pairs.at(index).asString(), pairs.at(index + 1));
    return Value::Object{{"name", arguments.at(0)},
                         {"path", Value::Array{arguments.at(1), arguments.at(2), arguments.at(3)}},
                         {"value", arguments.at(4)},
                         {"level", arguments.at(5)},
                         {"fields", fields}};
}

class Library : public ExtensionContext {
public:
    Value call(const std::string& name, const Value::Array& list) override {
        static const std::map<std::string, std::string> PAGES = {
            {"showSupport", "support"}, {"showPrivacy", "privacy"}, {"showTerms", "terms"}, {"RateApp", "thanks"}};
        const Value arguments = list;

        if (name == "getDeviceProfile") return deviceProfile();
        if (name == "Initialize") {
            _deviceId = storedDeviceId();
            postStatus("MANAGER_EVENT", "TVLUDID_UPDATED");
        } else if (name == "logCustomPlacement") {
            // The data is written to text first and goes into the outer object as a string, so the
            // receiver has to parse it a second time.
            const std::string data = Json::write(Value::Object{{"contentName", arguments.at(0)}});
            postStatus("CONTENT_EVENT", Json::write(Value::Object{{"type", "CONTENT_CLOSED"}, {"data", data}}));
        } else if (name == "registerForPlayHavenPushNotifications") {
            postStatus("PUSH_REGISTER_SUCCESS", randomId());
        } else if (PAGES.contains(name)) {
            Device::openPackagedPage("pages/" + PAGES.at(name) + ".html");
        }

        // This is a chain of its own because logCustomPlacement, handled above, must be recorded
        // too. The exact name comes first, as it also begins with "log" but is stored with named
        // fields.
        if (name == "logCustomEvent") {
            appendEvent(customEvent(arguments));
        } else if (Text::asciiLower(name).starts_with("log")) {
            appendEvent(Value::Object{{"name", name}, {"arguments", arguments}});
        }
        return {};
    }

private:
    Value deviceProfile() const {
        const std::vector<std::string> languages = Locale::preferredLanguages();
        // "en-US" gives the language "en" and the country "US"; a tag of one part, such as "fr",
        // leaves the country empty.
        const std::vector<std::string> tag = Text::split(languages.empty() ? "en-US" : languages.front(), "-");
        return Value::Object{{"tvludid", _deviceId},
                             {"model", Device::model()},
                             {"resolution", fmt::format("{}x{}", Device::screen().width, Device::screen().height)},
                             {"carrier", ""},
                             {"language", tag.front()},
                             {"country", tag.size() > 1 ? tag.back() : ""}};
    }

    std::string _deviceId;
};

class VideoPlayer : public ExtensionContext {
public:
    Value call(const std::string&, const Value::Array&) override { return {}; }
};

} // namespace

void install() {
    NativeExtension::install(EXTENSION_ID, [](const std::string& contextType) -> Ref<ExtensionContext> {
        if (contextType == "DOVEruContext") return make<Library>();
        if (contextType == "VideoContext") return make<VideoPlayer>();
        return nullptr;
    });
}

} // namespace platform::MakerLibrary
