// The desktop's stand-in for the maker's library: analytics, help pages, content placements and push registration.
#pragma once

#include <cstdint>

// Nothing leaves the machine: events are appended to a file in the data folder, the pages are packaged files, and
// there is never any content to show.
namespace platform::MakerLibrary {

inline constexpr const char* EXTENSION_ID = "com.divoviruroda.ostrel-android";

// One JSON object a line. When it is full it replaces its one predecessor, and starts again.
inline constexpr const char* EVENTS_FILE = "analytics.jsonl";
inline constexpr const char* OLD_EVENTS_FILE = "analytics.old.jsonl";
inline constexpr uint64_t EVENTS_FILE_LIMIT = 1 << 20;

void install();

} // namespace platform::MakerLibrary
