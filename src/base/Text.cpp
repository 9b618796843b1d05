// UTF-8 text.
#include "base/Text.h"

#include <fmt/format.h>

#include <array>
#include <charconv>

namespace {

constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;
constexpr char32_t LAST_CHARACTER = 0x10FFFF;
constexpr std::string_view WHITE_SPACE = " \t\n\r\f\v";
// The first character that needs one, two and three continuation bytes.
constexpr std::array<char32_t, 4> FIRST_WITH_CONTINUATIONS{0, 0x80, 0x800, 0x10000};

// The range 0xD800 to 0xDFFF holds the halves of UTF-16 surrogate pairs, which are not characters
// and have no valid UTF-8 form.
bool isEncodable(char32_t character) {
    return character <= LAST_CHARACTER && (character < 0xD800 || character > 0xDFFF);
}

// Takes one character off the front of the text, which must not be empty. At least one byte goes
// each time, malformed or not, so loops that run until the text is empty come to an end.
char32_t takeCharacter(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    if (lead < 0x80) return lead;
    // A byte from 0x80 to 0xBF is a continuation without a lead, and none from 0xF8 up occurs in
    // UTF-8.
    if (lead < 0xC0 || lead >= 0xF8) return REPLACEMENT_CHARACTER;

    const size_t continuations = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    // The mask keeps the payload bits of the lead: five, four or three for one, two or three
    // continuations. For E2 82 AC it leaves 2; the loop then makes 2 * 64 + 2 = 130 and 130 * 64 +
    // 44 = 8364, which is U+20AC.
    char32_t character = lead & (0x3F >> continuations);
    for (size_t index = 0; index < continuations; ++index) {
        // The byte that breaks the sequence is not taken, so it starts the next character: C3 41
        // gives U+FFFD and then "A".
        if (text.empty() || (text.front() & 0xC0) != 0x80) return REPLACEMENT_CHARACTER;
        character = character << 6 | (text.front() & 0x3F);
        text.remove_prefix(1);
    }
    // An overlong spelling is refused: C0 AF would give 0x2F, which is below 0x80 and fits in one
    // byte.
    const bool isShortestForm = character >= FIRST_WITH_CONTINUATIONS[continuations];
    return isShortestForm && isEncodable(character) ? character : REPLACEMENT_CHARACTER;
}

// Lengths and positions count UTF-16 units, in which a character above 0xFFFF takes two.
int unitsOf(char32_t character) {
    return character > 0xFFFF ? 2 : 1;
}

std::string withLettersMoved(std::string_view text, char from, char to) {
    std::string result(text);
    for (char& letter : result) {
        // Bytes of multi-byte characters lie outside both letter ranges, so they pass unchanged.
        if (letter >= from && letter < from + 26) letter = static_cast<char>(letter - from + to);
    }
    return result;
}

} // namespace

bool Text::contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::vector<std::string> Text::split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    // An empty separator would be found at the start each time without shortening the text, so it
    // gives the whole text as one piece.
    while (!separator.empty() && contains(text, separator)) {
        const size_t end = text.find(separator);
        pieces.emplace_back(text.substr(0, end));
        text.remove_prefix(end + separator.size());
    }
    // The rest is added even when empty, so there is always at least one piece: "a,,b" gives "a",
    // "" and "b", and "a," gives "a" and "".
    pieces.emplace_back(text);
    return pieces;
}

std::string Text::join(const std::vector<std::string>& pieces, std::string_view separator) {
    return fmt::format("{}", fmt::join(pieces, separator));
}

std::string Text::replaceFirst(std::string text, std::string_view from, std::string_view to) {
    const size_t place = text.find(from);
    // An empty `from` is found at the start, so `to` is then put in front; replaceAll leaves the
    // text alone in that case.
    if (place != std::string::npos) text.replace(place, from.size(), to);
    return text;
}

std::string Text::replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // Matches are taken from the left without overlap and the replacements are not searched again:
    // "aaa" with "aa" replaced by "b" gives "ba".
    return join(split(text, from), to);
}

std::string Text::trimmed(std::string_view text) {
    return std::string(trimmedView(text));
}

std::string_view Text::trimmedView(std::string_view text) {
    const size_t first = text.find_first_not_of(WHITE_SPACE);
    if (first == std::string_view::npos) return "";
    // The result points into the caller's text and is valid only as long as that is.
    return text.substr(first, text.find_last_not_of(WHITE_SPACE) - first + 1);
}

std::string Text::asciiLower(std::string_view text) {
    return withLettersMoved(text, 'A', 'a');
}

std::string Text::asciiUpper(std::string_view text) {
    return withLettersMoved(text, 'a', 'A');
}

std::u32string Text::decode(std::string_view text) {
    std::u32string characters;
    while (!text.empty()) characters += takeCharacter(text);
    return characters;
}

std::string Text::encode(std::u32string_view characters) {
    std::string text;
    for (const char32_t character : characters) text += encode(character);
    return text;
}

std::string Text::encode(char32_t character) {
    static constexpr std::array<char32_t, 4> LEAD_BITS{0x00, 0xC0, 0xE0, 0xF0};
    if (!isEncodable(character)) character = REPLACEMENT_CHARACTER;
    // Starts from the longest form and steps down to the shortest that fits; the table's first
    // entry is 0, so the loop stops there at the latest. For U+20AC it stops at 2, and the bytes
    // are E2, 82 and AC.
    size_t continuations = 3;
    while (character < FIRST_WITH_CONTINUATIONS[continuations]) --continuations;

    std::string text(1, static_cast<char>(LEAD_BITS[continuations] | character >> (6 * continuations)));
    while (continuations-- > 0) text += static_cast<char>(0x80 | (character >> (6 * continuations) & 0x3F));
    return text;
}

int Text::length(std::string_view text) {
    int units = 0;
    while (!text.empty()) units += unitsOf(takeCharacter(text));
    return units;
}

std::string Text::substring(std::string_view text, int start, int count) {
    // Summed in 64 bits, so that a large count meaning "to the end" cannot overflow. A negative
    // start uses up part of the count: start -2 and count 5 give the first three units.
    const int64_t end = int64_t{start} + count;
    std::string result;
    for (int64_t position = 0; !text.empty() && position < end;) {
        const char32_t character = takeCharacter(text);
        // A two-unit character that either edge would cut in half is left out whole, so the result
        // can be shorter than the count. Malformed bytes come out as U+FFFD.
        if (position >= start && position + unitsOf(character) <= end) result += encode(character);
        position += unitsOf(character);
    }
    return result;
}

std::string Text::left(std::string_view text, int count) {
    return substring(text, 0, count);
}

std::string Text::quoted(std::string_view text) {
    constexpr size_t WHOLE_BYTES = 160;
    constexpr int HEAD_UNITS = 120;
    // The limit is in bytes but the cut in UTF-16 units, so that no character is split. An ASCII
    // text of 161 bytes keeps its first 120 letters, followed by its full size.
    if (text.size() <= WHOLE_BYTES) return std::string(text);
    return fmt::format("{}\u2026 ({} bytes)", left(text, HEAD_UNITS), text.size());
}

std::string Text::urlEncode(std::string_view text) {
    static constexpr std::string_view UNRESERVED = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.~";
    std::string result;
    for (const char byte : text) {
        if (UNRESERVED.find(byte) != std::string_view::npos) {
            result += byte;
        } else {
            // Each byte is escaped by itself, so a two-byte character such as C3 A9 becomes
            // "%C3%A9". Without the cast, a platform with signed char would format a negative
            // number.
            result += fmt::format("%{:02X}", static_cast<unsigned char>(byte));
        }
    }
    return result;
}

std::string Text::urlDecode(std::string_view text) {
    std::string result;
    for (size_t index = 0; index < text.size(); ++index) {
        unsigned char byte = 0;
        const char* digits = text.data() + index + 1;
        // Both digits must be there and be hexadecimal. In "%4g" the parse stops after one digit,
        // so the percent sign is kept as it stands, as is one too near the end.
        if (text[index] == '%' && index + 2 < text.size() &&
            std::from_chars(digits, digits + 2, byte, 16).ptr == digits + 2) {
            result += static_cast<char>(byte);
            index += 2;
        } else {
            // A plus sign reads as a space, as in form data. urlEncode writes a space as %20 and a
            // plus as %2B, so its output still decodes to the same text.
            result += text[index] == '+' ? ' ' : text[index];
        }
    }
    return result;
}

std::string Text::counted(long long count, std::string_view one, std::string_view many) {
    // Only exactly 1 takes the singular; 0 and -1 take the plural.
    return std::to_string(count) + ' ' + std::string(count == 1 ? one : many);
}
