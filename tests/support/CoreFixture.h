// A ready core for the floors above it: an empty data folder, open stores, default settings and English texts.
#pragma once

#include "support/PlatformFixture.h"

#include <string>

// Every game setting back to its default, as a new process has them, and no hole records; but the server named is one
// that refuses every connection, until a test names its own.
void restoreDefaultSettings();
// Starts the core as a launch does. The platform must be set up.
void startCore(const std::string& locale = "en-US");
// Starts it again from what is on disk. Game settings that were overridden keep their values.
void restartCore();

// Overrides game settings as the server would: applySettings(R"({"MaxLivesGenerated": 3})").
void applySettings(std::string_view json);
// Puts a file into the download cache, where it hides the packaged one.
void putCachedFile(std::string_view name, std::string_view contents);

// Adds the core to any platform fixture, as in WithCore<GpuFixture>.
template <class Platform>
class WithCore : public Platform {
protected:
    WithCore() {
        restoreDefaultSettings();
        startCore();
    }
};

using CoreFixture = WithCore<PlatformFixture>;
