// How a player's name reads, and what it looks like, so that two names that look alike are one.
#pragma once

#include <string>

namespace server {

// A name as it reads: in its compatibility form, without the characters that show nothing, its spaces of every kind
// one plain space each, none at its ends. An emoji keeps what holds its sequence together. Refuses what is not text.
std::string readableName(const std::string& given);

// Characters as a reader counts them: a letter with its marks, or an emoji with its modifiers, is one.
int charactersIn(const std::string& text);

// What two names that read alike have in common, whatever their letter case.
std::string keyOf(const std::string& name);

// What two names that look alike have in common, taken to the skeletons of the letters that look the same in
// Unicode's data of confusable letters (a Cyrillic or Greek letter beside a Latin one, a capital I beside a small l,
// rn beside m). Two names that share any of the looks read the same.
struct NameLook {
    // The name as the game shows it, as typed.
    std::string typed;
    // Its case-folded form, where a small capital reads as its small letter.
    std::string folded;
    // That in capitals, as a capital stands beside its look-alikes in each script.
    std::string capitals;
    // As typed, with each small letter whose capital reads as a small Latin letter read as that capital: the Cyrillic
    // palochka is written as tall as its capital, which reads as l. Empty in the looks of an older build.
    std::string raised;

    bool isLike(const NameLook& other) const;
};

// The looks that names are compared by. In each, a small capital reads as its capital (by their names in Unicode's
// data: LATIN LETTER SMALL CAPITAL B as LATIN CAPITAL LETTER B), a dot above on a letter that has its own dot (i, j)
// shows nothing, and a W reads as the two V that it is written as, which no table of Unicode's tells.
NameLook lookOf(const std::string& name);

// The skeletons alone, without the raised look, as a server of an older build made and still compares them.
NameLook plainLookOf(const std::string& name);

} // namespace server
