// SVG files of clips, read and compiled as the art folder's are. Every id of an input gets a prefix of its own, so
// that no input meets the definitions of another; every clip and symbol that it defines is then made.
#include "platform/clips/ClipError.h"
#include "platform/clips/Library.h"
#include "platform/clips/format/Catalogue.h"
#include "support/Setup.h"

#include <fmt/format.h>

namespace {

std::string replaceAll(std::string text, std::string_view from, const std::string& to) {
    for (size_t at = text.find(from); at != text.npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    startPlatform();
    static int serial = 0;
    const std::string prefix = fmt::format("f{}-", ++serial);
    std::string svg(asText(data, size));
    svg = replaceAll(std::move(svg), "id=\"", "id=\"" + prefix);
    svg = replaceAll(std::move(svg), "href=\"#", "href=\"#" + prefix);
    svg = replaceAll(std::move(svg), "url(#", "url(#" + prefix);

    const auto& definitions = clips::Catalogue::instance().definitions();
    const size_t first = definitions.size();
    clips::Library::addSource(prefix + "input.svg", std::move(svg));
    std::vector<std::string> ids;
    for (size_t index = first; index < definitions.size(); ++index) ids.push_back(definitions[index].id);
    for (const std::string& id : ids) {
        try {
            clips::Library::create(id);
        } catch (const clips::ClipError&) {
        }
    }
    return 0;
}
