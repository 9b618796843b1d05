// One client that sends, as fast as it can, the requests that could each make the server keep more, and what the
// database grew by meanwhile.
#pragma once

#include <chrono>
#include <filesystem>

#include "Wire.h"

namespace load {

// A row for each kind of request, each sent for `span`, at most `most` of them: the requests, and the growth of the
// database in the data folder of the server, which runs in this process. False when the client could not start.
bool measureGrowth(const Server& server, const std::filesystem::path& dataFolder, std::chrono::duration<double> span,
                   int64_t most);

} // namespace load
