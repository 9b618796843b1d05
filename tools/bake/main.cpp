// pelmo-bake LIST ASSETS TOOL: bakes the pictures of a list into the packaged folder.
// Results are kept in the user's cache under a digest of their sources and of this tool's, and every build shares them.
#include "Painter.h"
#include "base/Digest.h"

#include <cstdlib>
#include <fmt/format.h>
#include <set>
#include <unistd.h>

namespace {

namespace Files = platform::Files;
using platform::Path;

Path cacheFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    if (cache && *cache) return Path(cache) / "tolvane-pelmo/pictures";
    return home ? Path(home) / ".cache/tolvane-pelmo/pictures" : Path("baked");
}

// Of a file, or of all the files under a folder.
std::string digestOf(const Path& source) {
    if (Files::exists(source)) return Digest::md5Hex(Files::readText(source).value_or(""));
    const std::set<Path> entries(std::filesystem::directory_iterator(source), {});
    std::string digests;
    for (const Path& entry : entries) digests += digestOf(entry);
    return Digest::md5Hex(digests);
}

Path layoutBeside(Path picture) {
    return picture.replace_extension(".xml");
}

void install(const Path& from, const Path& to) {
    const auto contents = Files::read(from);
    if (!contents) throw std::runtime_error("cannot read " + from.string());
    if (Files::read(to) != contents) Files::write(to, *contents);
}

// The cache is shared by every build on the machine, and two of them may bake the same picture at once: each writes a
// file of its own and renames it into place, so the one that comes last replaces the same bytes in one step.
void keep(const Path& cached, ByteView bytes) {
    const Path own = cached.string() + "." + std::to_string(::getpid());
    Files::write(own, bytes);
    std::filesystem::rename(own, cached);
}

void bake(const Recipe& recipe, const Path& assets, const std::string& toolDigest) {
    std::string digests = toolDigest + recipe.line;
    for (const Path& source : recipe.sources) digests += digestOf(assets / source);
    const Path cached = cacheFolder() / (Digest::md5Hex(digests) + recipe.file.extension().string());

    if (!Files::exists(cached)) {
        const Baked baked = paint(recipe, assets);
        // The picture goes last, as its presence vouches for both.
        if (recipe.isAtlas) keep(layoutBeside(cached), Bytes(baked.layout.begin(), baked.layout.end()));
        keep(cached, baked.picture);
    }
    const Path packaged = Files::packagedDir() / recipe.file;
    install(cached, packaged);
    if (recipe.isAtlas) install(layoutBeside(cached), layoutBeside(packaged));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        fmt::print(stderr, "usage: pelmo-bake LIST ASSETS TOOL\n");
        return EXIT_FAILURE;
    }
    std::string current = argv[1];
    try {
        const std::string toolDigest = digestOf(argv[3]);
        for (const Recipe& recipe : Recipe::readList(argv[1])) {
            current = recipe.file;
            bake(recipe, argv[2], toolDigest);
        }
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}: error: {}\n", current, error.what());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
