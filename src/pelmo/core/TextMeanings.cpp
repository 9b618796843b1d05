// Texts cut to the length of their meaning.
#include "pelmo/core/TextMeanings.h"

void TextMeaning::bound(std::string& text, Length most) {
    if (text.size() <= most) return;
    // A continuation byte of UTF-8 is 10xxxxxx, three at most after the byte that begins its character: the cut goes
    // before that one. Bytes that are no UTF-8 are cut where they lie.
    constexpr size_t MOST_CONTINUING = 3;
    size_t cut = most;
    while (cut > 0 && most - cut < MOST_CONTINUING && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    if ((static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) cut = most;
    text.resize(cut);
}

std::string TextMeaning::within(std::string_view text, Length most) {
    std::string copy(text.substr(0, most + 1));
    bound(copy, most);
    return copy;
}
