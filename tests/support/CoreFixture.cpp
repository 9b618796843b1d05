// A ready core for the floors above it.
#include "support/CoreFixture.h"

#include "base/Json.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Settings.h"
#include "platform/ObjectStore.h"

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
