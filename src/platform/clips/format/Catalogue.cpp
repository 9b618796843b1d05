/*
 * Parses the art files and indexes their ids, pieces and palette tones. addFile stores and parses
 * a file, then index walks its elements and hands them to define, addPalette or the table of
 * pieces. The tables point into _files and _definitions, two deques that change at their ends
 * alone, so the pointers hold until forget drops what they point to. A fault in a file is reported
 * and loading goes on, whereas a failed lookup made for an element throws.
 */
#include "platform/clips/format/Catalogue.h"

#include "base/Immortal.h"
#include "base/Log.h"
#include "platform/Files.h"
#include "platform/clips/ClipError.h"

#include <algorithm>
#include <fmt/format.h>
#include <set>
#include <utility>

namespace clips {
namespace {

bool isInKit(const Definition* definition) {
    return definition->source.file->name.starts_with("kit/");
}

bool hasTag(const Definition* definition, std::string_view tag) {
    return definition->source.element.name() == tag;
}

template <class Test>
Definition* firstWhere(const std::vector<Definition*>& candidates, Test test) {
    const auto found = std::ranges::find_if(candidates, test);
    return found == candidates.end() ? nullptr : *found;
}

} // namespace

const Node& Definition::node() {
    if (!expanded) expanded = expand(source);
    return *expanded;
}

bool Definition::isClip() const {
    return hasTag(this, "clip") || hasTag(this, "symbol");
}

Catalogue& Catalogue::instance() {
    struct Loaded {
        Catalogue catalogue;
        bool started = false;
    };
    Loaded& loaded = immortal<Loaded>();
    // The flag is set before the files are read, so a call made during loading gets the catalogue
    // as filled so far instead of loading a second time.
    if (!std::exchange(loaded.started, true)) loaded.catalogue.addPackagedFiles();
    return loaded.catalogue;
}

void Catalogue::addPackagedFiles() {
    const platform::Path folder = platform::Files::packagedDir() / "art";
    // Sorted, so that the order of the files does not hang on the directory listing. It decides
    // the serials and which of two pieces of one name is kept.
    std::set<std::string> names;
    std::error_code missing;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, missing)) {
        if (entry.path().extension() == ".svg") names.insert(entry.path().lexically_relative(folder));
    }
    // A file that cannot be read goes in as empty text, which pugixml rejects for want of a
    // document element, so it ends up among the faults.
    for (const std::string& name : names) addFile(name, platform::Files::readText(folder / name).value_or(""));
}

void Catalogue::addFile(std::string name, std::string text) {
    // The file takes its final place in the deque first, since templates keep pointers to its
    // source. It stays there even when parsing fails.
    File& file = _files.emplace_back();
    file.source = {std::move(name), std::move(text)};
    try {
        const auto parsed = file.document.load_buffer(file.source.text.data(), file.source.text.size());
        if (!parsed) SourcePlace{&file.source, parsed.offset}.fail(parsed.description());
        index({file.document.document_element(), &file.source});
    } catch (const ClipError& error) {
        report(error.what());
    }
}

void Catalogue::index(const Template& parent) {
    for (pugi::xml_node element = parent.element.first_child(); element; element = element.next_sibling()) {
        const std::string_view tag = element.name();
        const bool named = element.attribute("id");
        // Passes over leaves without an id. A palette may be a leaf too, but it keeps its tones in
        // attributes.
        if (!named && !element.first_child() && tag != "palette") continue;

        const Template child = parent.at(element);
        if (tag == "palette") {
            addPalette(child);
        } else if (tag == "piece") {
            const auto [known, isNew] = _pieces.emplace(element.attribute("name").value(), child);
            if (!isNew)
                report(fmt::format("{}: the piece \"{}\" is also at {}", child.place().describe(), known->first,
                                   known->second.place().describe()));
        } else if (tag == "repeat") {
            const bool definesIds = element.find_node([](pugi::xml_node inner) { return bool(inner.attribute("id")); });
            // The id is asked of the template of each round, so one element can give a definition
            // per round. Without an id inside, the rounds are not worked out here at all.
            if (definesIds) std::ranges::for_each(roundsOf(child), [this](const Template& round) { index(round); });
        } else {
            if (named) define(child);
            index(child);
        }
    }
}

void Catalogue::define(const Template& element) {
    Definition& added = _definitions.emplace_back(Definition{element.value("id"), _definitions.size(), element});
    auto& namesakes = _byId[added.id];
    // Two files may share an id unless both give it to a clip element: resolve can prefer the
    // asking file, while findClip has nothing but the name. The search comes before the push
    // below, or the element would find itself.
    const Definition* rival = firstWhere(namesakes, [&](const Definition* other) {
        return other->source.file == element.file || (hasTag(other, "clip") && hasTag(&added, "clip"));
    });
    if (rival)
        report(fmt::format("{}: \"{}\" is also defined at {}", element.place().describe(), added.id,
                           rival->source.place().describe()));
    namesakes.push_back(&added);
}

void Catalogue::addPalette(const Template& palette) {
    for (const pugi::xml_attribute tone : palette.element.attributes()) {
        _tones.emplace(fmt::format("{}.{}", palette.element.attribute("name").value(), tone.name()),
                       Tone{tone.value(), palette.file});
    }
}

void Catalogue::forget(const Mark& mark) {
    std::set<const SourceFile*> gone;
    for (size_t index = mark.files; index < _files.size(); ++index) gone.insert(&_files[index].source);
    std::erase_if(_pieces, [&](const auto& entry) { return gone.contains(entry.second.file); });
    std::erase_if(_tones, [&](const auto& entry) { return gone.contains(entry.second.file); });
    for (auto entry = _byId.begin(); entry != _byId.end();) {
        // The serial is the index in _definitions. With a mark of 10 and 13 definitions, serials
        // 10 to 12 go. This must come before the definitions are erased, as the test reads through
        // the pointers.
        std::erase_if(entry->second, [&](const Definition* each) { return each->serial >= mark.definitions; });
        // No empty list may stay behind, because resolve takes the front of a list without asking.
        entry = entry->second.empty() ? _byId.erase(entry) : std::next(entry);
    }
    _definitions.erase(_definitions.begin() + static_cast<ptrdiff_t>(mark.definitions), _definitions.end());
    while (_files.size() > mark.files) _files.pop_back();
    _faults.resize(mark.faults);
    // A definition kept may have been expanded with a piece, or compiled with a clip, of a file now gone.
    for (Definition& kept : _definitions) {
        kept.expanded.reset();
        kept.plain.reset();
        kept.timeline.reset();
    }
}

void Catalogue::report(const std::string& fault) {
    Log::error(fault);
    _faults.push_back(fault);
}

Definition* Catalogue::findClip(std::string_view className) {
    const auto found = _byId.find(className);
    if (found == _byId.end()) return nullptr;
    // A clip element comes first, then a clip or symbol of the kit, then the earliest of either
    // kind.
    Definition* best = firstWhere(found->second, [](const Definition* each) { return hasTag(each, "clip"); });
    if (!best) best = firstWhere(found->second, [](const Definition* each) { return each->isClip() && isInKit(each); });
    return best ? best : firstWhere(found->second, std::mem_fn(&Definition::isClip));
}

Definition& Catalogue::resolve(std::string_view id, const Node& from) {
    const auto found = _byId.find(id);
    if (found == _byId.end()) from.fail(fmt::format("nothing has the id \"{}\"", id));
    const auto& candidates = found->second;
    Definition* best =
        firstWhere(candidates, [&](const Definition* each) { return each->source.file == from.place.file; });
    if (!best) best = firstWhere(candidates, isInKit);
    // A lone candidate is taken from whatever file it is in. With two or more, none of them in
    // this file or the kit, the id is unclear and the first two are named.
    if (best || candidates.size() == 1) return best ? *best : *candidates.front();
    from.fail(fmt::format("\"{}\" may mean {} or {}", id, candidates[0]->source.place().describe(),
                          candidates[1]->source.place().describe()));
}

Definition& Catalogue::targetOf(const Node& use) {
    if (!use.get("href").starts_with('#')) use.fail("href must be \"#\" and an id");
    return resolve(use.get("href").substr(1), use);
}

const Template* Catalogue::findPiece(std::string_view name) const {
    const auto found = _pieces.find(name);
    return found == _pieces.end() ? nullptr : &found->second;
}

std::optional<std::string> Catalogue::tone(std::string_view name) const {
    const auto found = _tones.find(name);
    return found == _tones.end() ? std::nullopt : std::optional(found->second.value);
}

} // namespace clips
