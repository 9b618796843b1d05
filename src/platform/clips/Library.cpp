/*
 * Creates clips by finding a definition in the shared catalogue and giving its timeline to a new
 * instance. The string lookup is held twice, here for direct questions and in the field reader for
 * text fields, and both are set together.
 */
#include "platform/clips/Library.h"

#include "platform/clips/format/Catalogue.h"
#include "platform/clips/format/Compiler.h"
#include "platform/clips/format/FieldReader.h"

#include <fmt/format.h>

namespace clips::Library {

Ref<MovieClip> create(std::string_view className) {
    Definition* clip = Catalogue::instance().findClip(className);
    if (!clip) throw ClipError(fmt::format("there is no clip \"{}\"", className));
    return make<MovieClip>(timelineOf(*clip));
}

Ref<MovieClip> create(std::string_view className, const Frame& frame) {
    auto clip = create(className);
    clip->gotoAndStop(frame);
    return clip;
}

bool has(std::string_view className) {
    return Catalogue::instance().findClip(className);
}

void addSource(const std::string& fileName, std::string svg) {
    Catalogue::instance().addFile(fileName, std::move(svg));
}

namespace {

StringLookup& installedLookup() {
    static StringLookup lookup;
    return lookup;
}

} // namespace

void setStringLookup(StringLookup lookup) {
    // Copies before the next line moves the lookup away.
    installedLookup() = lookup;
    setFieldStringLookup(std::move(lookup));
}

std::optional<std::string> lookUpString(const std::string& key) {
    // Calling an empty function would throw, so that case gives nothing.
    return installedLookup() ? installedLookup()(key) : std::nullopt;
}

std::vector<Entry> entries() {
    Catalogue& catalogue = Catalogue::instance();
    std::vector<Entry> all;
    for (const Definition& each : catalogue.definitions()) {
        // When a name is defined twice, only the definition that the search returns is listed, so
        // an entry matches what creating it gives.
        if (catalogue.findClip(each.id) == &each) all.push_back({each.id, each.source.file->name});
    }
    return all;
}

std::vector<std::string> indexFaults() {
    return Catalogue::instance().faults();
}

} // namespace clips::Library
