// A ready core for the floors above it.
#include "support/CoreFixture.h"

#include "base/Json.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Settings.h"
#include "platform/ObjectStore.h"

void restoreDefaultSettings() {
    using namespace GameSettings;
#define SETTING(type, name, ...) GameSettings::name = type{__VA_ARGS__};
#define JSON_SETTING(name, json) GameSettings::name = Json::parse(json).value();
#define CONSTANT(type, name, value)
#include "pelmo/core/GameSettingsTable.inc"
#define SETTING(type, name, ...) RuleSettings::name = type{__VA_ARGS__};
#include "pelmo/rules/RuleSettingsTable.inc"
    Holes.clear();
}

void startCore(const std::string& locale) {
    LocalizedStrings::init(locale);
    LocalStorage::init();
    GameSettings::init();
    Settings::init();
}

void restartCore() {
    platform::ObjectStore::closeAll();
    startCore(LocalizedStrings::Locale());
}

void applySettings(std::string_view json) {
    GameSettings::readFromJSON(Json::parse(json).value());
}

void putCachedFile(std::string_view name, std::string_view contents) {
    platform::Files::write(GameAssets::cacheDir() / name, viewAsBytes(contents));
}
