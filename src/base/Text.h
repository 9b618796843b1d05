// UTF-8 text. Lengths and positions that a player could notice count 16-bit units, and never cut a character.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Text {

bool contains(std::string_view text, std::string_view part);
// Every piece, empty ones too: a text without the separator is one piece.
std::vector<std::string> split(std::string_view text, std::string_view separator);
std::string join(const std::vector<std::string>& pieces, std::string_view separator);

std::string replaceFirst(std::string text, std::string_view from, std::string_view to);
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);

std::string trimmed(std::string_view text);
std::string_view trimmedView(std::string_view text);

// For keys and identifiers; words that a player reads change case through the platform's locale.
std::string asciiLower(std::string_view text);
std::string asciiUpper(std::string_view text);

// A malformed sequence reads as U+FFFD.
std::u32string decode(std::string_view text);
std::string encode(std::u32string_view characters);
std::string encode(char32_t character);

// In 16-bit units.
int length(std::string_view text);
// The characters that lie wholly inside the units start .. start + count - 1.
std::string substring(std::string_view text, int start, int count);
std::string left(std::string_view text, int count);

// How a line of the log quotes a text that came from outside (a server, a download, a file): whole while it is short,
// else its start, an ellipsis and its length in bytes, so that no line carries all that a server or a file made long.
std::string quoted(std::string_view text);

// A count with its noun, for the texts of logs and refusals: "1 win", "2 wins".
std::string counted(long long count, std::string_view one, std::string_view many);

// Percent-encodes all but letters, digits and "-_.~".
std::string urlEncode(std::string_view text);
// Undoes percent-encoding and reads "+" as a space; a malformed escape stays as it is.
std::string urlDecode(std::string_view text);

} // namespace Text
