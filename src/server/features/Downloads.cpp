// Tells the client which of the served files to download, from the asset folder's assets.json.
#include "server/features/Downloads.h"

#include "base/Digest.h"
#include "base/Text.h"
#include "server/Call.h"
#include "server/features/Features.h"

namespace server {
namespace {

// Read for every request, so that files can be replaced while the server runs.
void listAssets(Call& call, Value& overrides) {
    const Options& options = call.registry.options;
    const std::filesystem::path listFile = options.assetFolder / "assets.json";
    if (!std::filesystem::exists(listFile)) return;
    const Value list = readJson(listFile);

    std::string missing;
    for (Value entry : list["assets"].items()) {
        const std::string source = entry["source"].asString(entry["filename"].asString());
        const std::optional<std::string> file = readAsset(options, source);
        if (!file) {
            missing += (missing.empty() ? "" : ", ") + source;
            continue;
        }
        const std::string digest = Digest::md5Hex(*file);
        entry.set("md5", digest);
        if (!entry.has("version")) entry.set("version", digest);
        overrides.edit("assets").push(std::move(entry));
    }
    overrides.set("delete_assets", list["delete_assets"]);
    // Once, and then counted, though every request that lists the assets meets it again.
    if (!missing.empty()) {
        const std::string line = "Server has no file for the listed assets " + missing;
        call.warn(line, line);
    }
}

} // namespace

std::optional<std::string> readAsset(const Options& options, const std::string& name) {
    if (name.starts_with('/') || Text::contains(name, "..") || name.find('\0') != std::string::npos) return {};
    // The computer players' portraits are baked with the game's own pictures.
    return readFile((name.starts_with("portraits/") ? options.packagedFolder : options.assetFolder) / name);
}

void addDownloads(Registry& registry) {
    registry.onOverrides.add(listAssets);
}

} // namespace server
