// The index of everything that the art files define: ids, pieces and the palette.
#pragma once

#include "platform/clips/format/Expansion.h"

#include <deque>
#include <memory>
#include <optional>

namespace clips {

struct Timeline;

// An element with an id.
struct Definition {
    std::string id;
    // Unique, unlike the id.
    size_t serial;
    Template source;

    // Worked out on first use.
    const Node& node();
    bool isClip() const;

    // What has been derived from it so far.
    std::optional<Node> expanded;
    std::optional<bool> plain;
    std::shared_ptr<const Timeline> timeline;
    // Set while it is being looked through, to catch a clip that contains itself.
    bool open = false;
};

class Catalogue {
public:
    // Reads the packaged art on first use.
    static Catalogue& instance();

    void addFile(std::string name, std::string text);

    // How far the catalogue has got, for `forget` to go back to.
    struct Mark {
        size_t files = 0;
        size_t definitions = 0;
        size_t faults = 0;
    };
    Mark mark() const { return {_files.size(), _definitions.size(), _faults.size()}; }
    // Drops the files added since `mark`, with all that they define, and what has been worked out since from the
    // definitions kept. No clip made since then may still be in use; those made before it keep what they have.
    void forget(const Mark& mark);

    // A clip or symbol as code names it; null when there is none.
    Definition* findClip(std::string_view className);
    // What an id means in the file of the element that names it. Fails when that is nothing, or unclear.
    Definition& resolve(std::string_view id, const Node& from);
    // What a <use> places.
    Definition& targetOf(const Node& use);
    const Template* findPiece(std::string_view name) const;
    std::optional<std::string> tone(std::string_view name) const;

    const std::deque<Definition>& definitions() const { return _definitions; }
    const std::vector<std::string>& faults() const { return _faults; }

private:
    struct File {
        SourceFile source;
        pugi::xml_document document;
    };
    struct Tone {
        std::string value;
        const SourceFile* file;
    };

    void addPackagedFiles();
    void index(const Template& element);
    void define(const Template& element);
    void addPalette(const Template& palette);
    void report(const std::string& fault);

    // Elements of a deque stay where they are.
    std::deque<File> _files;
    std::deque<Definition> _definitions;
    std::map<std::string, std::vector<Definition*>, std::less<>> _byId;
    std::map<std::string, Template, std::less<>> _pieces;
    std::map<std::string, Tone, std::less<>> _tones;
    std::vector<std::string> _faults;
};

} // namespace clips
