// Tells the achievements what the log of the hole in play records.
#pragma once

#include "pelmo/rules/MiniLog.h"

namespace Achievements {

// Lives as long as the process.
MiniLog::Watcher& logWatcher();

} // namespace Achievements
