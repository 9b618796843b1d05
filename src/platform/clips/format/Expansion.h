// Works out the pieces, repeats, conditions and formulas of an element.
#pragma once

#include "platform/clips/format/Formula.h"

#include <pugixml.hpp>

namespace clips {

// An element as it is written, with the variables in force around it.
struct Template {
    pugi::xml_node element;
    const SourceFile* file = nullptr;
    Scope scope;

    SourcePlace place() const { return {file, element.offset_debug()}; }
    // Another element of the same file, under the same variables.
    Template at(pugi::xml_node other) const { return {other, file, scope}; }
    std::string value(const char* attribute) const;
};

Node expand(const Template& source);
// A <repeat> once for each of its rounds, with that round's variables.
std::vector<Template> roundsOf(const Template& repeat);

} // namespace clips
