// SVG files of clips, read and compiled as the art folder's are. Every id of an input gets a prefix, so that it meets
// none of the art folder's; every clip and symbol that it defines is then made, and all that it added is forgotten, so
// that no input meets what another defined and memory stays flat.
#include "platform/clips/ClipError.h"
#include "platform/clips/Library.h"
#include "platform/clips/format/Catalogue.h"
#include "support/Setup.h"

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
    const std::string prefix = "f-";
    std::string svg(asText(data, size));
    svg = replaceAll(std::move(svg), "id=\"", "id=\"" + prefix);
    svg = replaceAll(std::move(svg), "href=\"#", "href=\"#" + prefix);
    svg = replaceAll(std::move(svg), "url(#", "url(#" + prefix);

    clips::Catalogue& catalogue = clips::Catalogue::instance();
    const clips::Catalogue::Mark start = catalogue.mark();
    const auto& definitions = catalogue.definitions();
    clips::Library::addSource(prefix + "input.svg", std::move(svg));
    std::vector<std::string> ids;
    for (size_t index = start.definitions; index < definitions.size(); ++index) ids.push_back(definitions[index].id);
    for (const std::string& id : ids) {
        try {
            clips::Library::create(id);
        } catch (const clips::ClipError&) {
        }
    }
    catalogue.forget(start);
    return 0;
}
