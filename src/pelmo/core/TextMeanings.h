// How long the texts that come from outside the game can be, by what each is: a code, a name, a title, a letter, or a
// document of JSON that holds such texts. A text of a server's answer, a pushed message, a letter, a cached record or
// the downloaded strings file is brought within the length of its meaning as it is read, so that nothing that shows
// or reads it later is handed more than a real one could be. Each length lies far beyond what a real server sends a
// real player: a title of a thousand characters, a letter of many pages.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace TextMeaning {

// Bytes of UTF-8.
using Length = size_t;

// An id, a product's code, a picture's or a sound's name, a colour, a locale, a version: what is compared or looked up,
// never read by the player.
inline constexpr Length CODE = 1024;
// A player's, a season's, an item's or an achievement's name, a player's tag.
inline constexpr Length NAME = 1024;
// A title, a tagline, a header, a button, a sale's words: one line, or a few.
inline constexpr Length TITLE = 4096;
// A text of the game's own tables, as the downloaded strings file brings it.
inline constexpr Length TABLE_TEXT = 4096;
// The body of a letter, a description, a message of the server's.
inline constexpr Length LETTER = 64 * 1024;
// A credential or a receipt that the game passes on as it came.
inline constexpr Length CREDENTIAL = 64 * 1024;

// Documents of JSON, whose own texts their readers bound. One that is longer is none, since a part of it is no JSON.
// A letter's data, with its texts and what it gives.
inline constexpr Length LETTER_DATA = 4 * LETTER;
// The player's preferences.
inline constexpr Length PREFERENCES = 1024 * 1024;
// A tournament event's record, or a daily hole's settings.
inline constexpr Length EVENT = 4 * 1024 * 1024;
// The game's settings with every override.
inline constexpr Length SETTINGS = 16 * 1024 * 1024;

// The text cut to that many bytes at most, before the character that would cross it.
void bound(std::string& text, Length most);
// The same, as a copy of no more than that.
std::string within(std::string_view text, Length most);

} // namespace TextMeaning
