// The settings' defaults, their start-up, and the values derived from them.
#include "pelmo/core/GameSettings.h"

#include "base/Json.h"
#include "base/Log.h"
#include "base/Text.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/ports/Catalogues.h"
#include "pelmo/core/ports/Downloads.h"
#include "pelmo/core/ports/HoleInPlay.h"

#include <fmt/format.h>

namespace GameSettings {

// The table is included once per meaning of these three macros. Here each row becomes the one
// definition behind the extern declaration in the header, so a setting is added in the table
// alone. A JSON default must parse: value() throws on an empty result, and that would happen
// during static initialisation, before any handler can catch it.
#define SETTING(type, name, ...) type name{__VA_ARGS__};
#define JSON_SETTING(name, json) Value name = Json::parse(json).value();
#define CONSTANT(type, name, value) const type name{value};
#include "pelmo/core/GameSettingsTable.inc"

namespace {

constexpr const char* PACKAGED_HOLES = "holes/hole_layouts.json";
constexpr const char* VERSION_QUERY = "?version=";

void replayCachedCatalogues() {
    const Value& cache = LocalStorage::GameData();
    Catalogues& catalogues = Catalogues::port();
    // An empty or absent catalogue in the cache is not replayed, so it cannot wipe what the
    // catalogue already holds.
    if (cache["PremiumItems"].size() > 0) catalogues.setPremiumItems(cache["PremiumItems"]);
    if (cache["Buffs"].size() > 0) catalogues.setBuffs(cache["Buffs"]);
    if (cache["AchievementObjectives"].size() > 0) catalogues.updateObjectives(cache["AchievementObjectives"]);
}

} // namespace

// The order sets who wins: packaged holes first, then the cached settings over them, then the
// downloaded file when its callback runs. Null bytes leave everything as it was.
void init() {
    if (const auto holes = GameAssets::readPackagedText(PACKAGED_HOLES)) readHoleData(viewAsBytes(*holes));
    readFromJSON(LocalStorage::gameSettings());
    replayCachedCatalogues();
    Downloads::port().getData(HoleDataFile, [](const Bytes* bytes) {
        if (bytes) readHoleData(*bytes);
    });
}

void readFromJSON(const Value& data) {
    try {
        // Holes come before the overrides, because parsing replaces whole records and would
        // discard a change such as "Holes.12.challenge" made earlier. An exception skips the steps
        // after it, but what was already applied stays.
        parseHoleData(data["holes"]);
        applyVars(data);
        Downloads::port().deleteAssets(data["delete_assets"]);
        Downloads::port().addAssets(data["assets"]);
    } catch (const std::exception& error) {
        Log::debug(fmt::format("error {}", error.what()));
    }
}

const std::string& GreatShotBonusType() {
    HoleInPlay& hole = HoleInPlay::port();
    const bool pointsOnly = Setting52Card_ForceSuperStreakPointsOnly && hole.inProgress() && hole.uses52CardRules();
    return pointsOnly ? GREAT_SHOT_POINTS : GreatShotBonus;
}

std::string TVLIDLoginURL() {
    return AssetsURL + "tvlid/index.html";
}

std::string OnlineCheckURL() {
    return _onlineCheckURL.empty() ? AssetsURL + "netcheck" : _onlineCheckURL;
}

std::string getUpdateURL() {
    return UpdateGoogleURL;
}

std::string getFbOgId(std::string_view heading, std::string_view type) {
    // The first entry with this name wins; entries lacking a name or an id are passed over.
    for (const Value& entry : FbOpenGraph[heading].items()) {
        if (entry.has("name") && entry.has("id") && entry["name"].asString() == type) return entry["id"].asString();
    }
    return {};
}

std::string getFbOgIdObject(std::string_view type) {
    return getFbOgId("objects", type);
}

std::string getUrlWithVersion(const std::string& url) {
    return Text::contains(url, VERSION_QUERY) ? url : appendVersionToURL(url, Version);
}

// "a/b.json" with version "7" gives "a/b.json?version=7"; an empty version leaves the address
// alone.
std::string appendVersionToURL(const std::string& url, const std::string& version) {
    return url.empty() || version.empty() ? url : url + VERSION_QUERY + version;
}

} // namespace GameSettings
