// The files of the asset server.
#pragma once

#include <optional>
#include <string>

namespace server {

struct Options;

// Nothing when there is no such file, or the name could lead out of the asset folder.
std::optional<std::string> readAsset(const Options& options, const std::string& name);

} // namespace server
