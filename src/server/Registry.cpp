// The registry's defaults and its table of handlers.
#include "server/Registry.h"

#include <chrono>
#include <memory>
#include <set>
#include <stdexcept>

#include "base/Log.h"
#include "server/Call.h"
#include "server/Kept.h"

namespace server {
namespace {

// The game's own default of the time that a life takes to come, `TimeToRegenerateLife`.
constexpr int64_t LIFE_PERIOD_MS = 30 * 60 * 1000;
constexpr const char* SETTINGS_FILE = "settings.json";

// Whether a packaged file's name, however written, is that of the settings.
bool namesTheSettings(const std::string& name) {
    // Both sides start from the same folder so that spellings which climb out and back still
    // match: "../server/settings.json" becomes "server/../server/settings.json", which normalizes
    // to "server/settings.json". The comparison is of paths as text and touches no disk.
    const std::filesystem::path folder = "server";
    return (folder / name).lexically_normal() == folder / SETTINGS_FILE;
}

int64_t systemTime() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The packaged folder is settled first, since the asset folder is derived from it. A program at
// /opt/game/bin/server gets /opt/game/share/pelmo, and its assets from server/assets below that.
Options withDefaults(Options options) {
    if (options.packagedFolder.empty()) {
        const std::filesystem::path programFolder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
        options.packagedFolder = programFolder.parent_path() / "share/pelmo";
    }
    if (options.assetFolder.empty()) options.assetFolder = options.packagedFolder / "server/assets";
    if (!options.clock) options.clock = systemTime;
    return options;
}

} // namespace

// Members are initialized in the order of their declaration, so `options` must stay declared
// before `catalog`, which takes the folder after its default is filled in.
Registry::Registry(Options chosen)
    : options(withDefaults(std::move(chosen)))
    , catalog(options.packagedFolder)
    , lifePeriod([](Call& call, int, int64_t) {
        // Looked up at each call, so constructing the registry reads no settings.
        return static_cast<int64_t>(
            call.registry.settings().number("TimeToRegenerateLife", static_cast<double>(LIFE_PERIOD_MS)));
    }) {}

const Value& Registry::readData(const std::string& name) const {
    if (namesTheSettings(name)) throw std::logic_error("The settings are read through Registry::settings()");
    // Held through the read as well, so that two threads asking for the same file parse it once.
    const std::lock_guard lock(_reading);
    if (const auto known = _read.find(name); known != _read.end()) return known->second;
    // A map's entries stay where they are as others are added, so the reference outlives the lock.
    // A read that throws keeps nothing, and the next call tries again.
    return _read.emplace(name, readDataOnce(name)).first->second;
}

Value Registry::readDataOnce(const std::string& name) const {
    if (namesTheSettings(name)) throw std::logic_error("The settings are read through Registry::settings()");
    return readPackaged(name);
}

Value Registry::readPackaged(const std::string& name) const {
    return readJson(options.packagedFolder / (std::filesystem::path("server") / name).lexically_normal());
}

const GivenSettings& Registry::settings() const {
    // If the reading throws, the flag stays unset and the next call starts over.
    std::call_once(_givenOnce, [this] {
        Value sound = soundSettings(readPackaged(SETTINGS_FILE), [](const std::string& key, const std::string& fault) {
            Log::warning("Server set aside its setting " + key + ", which it cannot take: " + fault);
        });
        // The packaged holes are read only for settings that name holes.
        auto packaged = std::make_shared<std::optional<std::set<int>>>();
        // Copies of this function share one set through the pointer; the optional tells "not read
        // yet" from a set without holes.
        _given.emplace(std::move(sound), [this, packaged](int holeId) {
            if (!*packaged) {
                std::set<int> holes;
                for (const Value& hole : readData("../holes/hole_layouts.json")["holes"].items()) {
                    holes.insert(hole["id"].asInt());
                }
                *packaged = std::move(holes);
            }
            return packaged->value().contains(holeId);
        });
    });
    if (!_given) throw std::logic_error("The server's settings could not be read.");
    return *_given;
}

const Registry::Handler* Registry::handlerOf(const msg::Message& request) const {
    // Protobuf keeps one descriptor for each generated message type, so its address serves as the
    // key.
    const auto found = _handlers.find(request.GetDescriptor());
    return found == _handlers.end() ? nullptr : &found->second;
}

void Registry::addHandler(const msg::MessageType& type, Handler handler) {
    if (!_handlers.emplace(&type, std::move(handler)).second) throw std::logic_error(type.name() + " is handled twice");
}

} // namespace server
