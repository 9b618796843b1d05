// How a player's name reads, and what it looks like.
#include "server/features/Names.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "base/Text.h"
#include "server/Call.h"

namespace server {
namespace {

// A pattern of no dots, which reads as a space.
constexpr UChar32 BRAILLE_BLANK = 0x2800;
// What joins two emoji into one, and what selects an emoji's look, or its text look.
constexpr UChar32 ZERO_WIDTH_JOINER = 0x200D;
constexpr UChar32 EMOJI_LOOK = 0xFE0F;
constexpr UChar32 TEXT_LOOK = 0xFE0E;
// The tags that make a flag of a black flag, up to the one that ends them.
constexpr UChar32 FIRST_TAG = 0xE0020;
constexpr UChar32 LAST_TAG = 0xE007F;
// The dot that a letter such as i or j loses under a mark above, so that this one above it shows only its own dot.
constexpr UChar32 DOT_ABOVE = 0x0307;
// The combining class of the marks above a letter.
constexpr uint8_t ABOVE = 230;
constexpr UChar32 LAST_CODE_POINT = 0x10FFFF;

[[noreturn]] void refuseAsNoText() {
    throw Refusal(msg::ErrorReply::INVALID_DATA, "A name must be text.");
}

icu::UnicodeString normalised(const icu::Normalizer2& form, const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString result = form.normalize(text, status);
    if (U_FAILURE(status)) refuseAsNoText();
    return result;
}

// The text in a compatibility form, but for each spacing accent, such as ´ or ¨: its compatibility form is a space and
// a mark, which would read as a space where it shows as the sign that it is (O´Neil as O'Neil, not as O Neil).
icu::UnicodeString compatible(const icu::Normalizer2& form, const icu::UnicodeString& text) {
    icu::UnicodeString result;
    int32_t from = 0;
    for (int32_t at = 0; at < text.length(); at = text.moveIndex32(at, 1)) {
        const UChar32 sign = text.char32At(at);
        icu::UnicodeString decomposed;
        if (!form.getDecomposition(sign, decomposed) || decomposed.length() < 2 || decomposed[0] != u' ') continue;
        result += normalised(form, icu::UnicodeString(text, from, at - from));
        result += sign;
        from = text.moveIndex32(at, 1);
    }
    return result += normalised(form, icu::UnicodeString(text, from));
}

std::unique_ptr<icu::BreakIterator> characterBreaks() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) throw std::runtime_error("ICU cannot tell characters apart");
    return characters;
}

bool startsAnEmoji(UChar32 letter) {
    return u_hasBinaryProperty(letter, UCHAR_EMOJI) || u_hasBinaryProperty(letter, UCHAR_EXTENDED_PICTOGRAPHIC) ||
           u_hasBinaryProperty(letter, UCHAR_REGIONAL_INDICATOR);
}

// Within an emoji, what shows nothing alone but makes it another: a joiner between two emoji, the selector of its
// look, a flag's tags. `next` is the one after it in the same character, if any.
bool holdsAnEmojiTogether(UChar32 letter, std::optional<UChar32> next) {
    if (letter == ZERO_WIDTH_JOINER) return next && u_hasBinaryProperty(*next, UCHAR_EXTENDED_PICTOGRAPHIC);
    return letter == EMOJI_LOOK || letter == TEXT_LOOK || (letter >= FIRST_TAG && letter <= LAST_TAG);
}

struct SpoofCheckerClosed {
    void operator()(USpoofChecker* checker) const { uspoof_close(checker); }
};

icu::UnicodeString skeletonOf(const icu::UnicodeString& text) {
    static const std::unique_ptr<USpoofChecker, SpoofCheckerClosed> checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<USpoofChecker, SpoofCheckerClosed> opened(uspoof_open(&status));
        if (U_FAILURE(status)) throw std::runtime_error("ICU has no spoof checker");
        return opened;
    }();
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString skeleton;
    uspoof_getSkeletonUnicodeString(checker.get(), 0, text, skeleton, &status);
    if (U_FAILURE(status)) refuseAsNoText();
    return skeleton;
}

std::string utf8(const icu::UnicodeString& text) {
    std::string bytes;
    text.toUTF8String(bytes);
    return bytes;
}

bool isBasicLatin(UChar32 letter) {
    return letter < 0x80;
}

// What the letters of a skeleton read as, beyond what the confusable data tells, and the letters that also read as
// their capitals. Made once, from Unicode's data alone.
class Readings {
public:
    static const Readings& get() {
        static const Readings readings;
        return readings;
    }

    // The small capitals by their skeletons: what each reads as in the case of the look.
    const icu::UnicodeString* smallCapital(UChar32 skeleton, bool folded) const {
        const auto found = _smallCapitals.find(skeleton);
        if (found == _smallCapitals.end()) return nullptr;
        const icu::UnicodeString& reading = folded ? found->second.small : found->second.capital;
        return reading == icu::UnicodeString(skeleton) ? nullptr : &reading;
    }

    // A dotless letter by its skeleton: the skeleton of the letter of the same name with its dot.
    const icu::UnicodeString* dotted(UChar32 skeleton) const {
        const auto found = _dotted.find(skeleton);
        return found == _dotted.end() ? nullptr : &found->second;
    }

    UChar32 raised(UChar32 letter) const {
        const auto found = _raised.find(letter);
        return found == _raised.end() ? letter : found->second;
    }

private:
    struct Reading {
        icu::UnicodeString capital;
        icu::UnicodeString small;
    };

    Readings() {
        UErrorCode status = U_ZERO_ERROR;
        u_enumCharNames(0, LAST_CODE_POINT + 1, addSmallCapital, this, U_UNICODE_CHAR_NAME, &status);
        if (U_FAILURE(status)) throw std::runtime_error("ICU cannot name the characters");
        for (UChar32 letter = 0; letter <= LAST_CODE_POINT; ++letter) addRaised(letter);
    }

    // A letter named a small capital, as LATIN LETTER SMALL CAPITAL B or LATIN SMALL CAPITAL LETTER I WITH STROKE,
    // reads as the capital of the same name, where there is one. Its skeleton, where no basic Latin letter has it,
    // reads as that capital's. A modifier letter is its small capital in the compatibility form that names are kept
    // in, and a combining one stands on another letter.
    static UBool addSmallCapital(void* context, UChar32 letter, UCharNameChoice, const char* name, int32_t) {
        const std::string_view named(name);
        addDotted(*static_cast<Readings*>(context), letter, named);
        const size_t at = named.find("SMALL CAPITAL ");
        if (at == std::string_view::npos || named.starts_with("MODIFIER ") || named.starts_with("COMBINING ") ||
            !u_isalpha(letter))
            return true;
        std::string_view rest = named.substr(at + std::string_view("SMALL CAPITAL ").size());
        if (rest.starts_with("LETTER ")) rest.remove_prefix(std::string_view("LETTER ").size());
        const std::string script(named.substr(0, named.find(' ')));
        std::optional<UChar32> capital;
        for (const char* kind : {" CAPITAL LETTER ", " CAPITAL LIGATURE "}) {
            UErrorCode status = U_ZERO_ERROR;
            const UChar32 found =
                u_charFromName(U_UNICODE_CHAR_NAME, (script + kind + std::string(rest)).c_str(), &status);
            if (U_SUCCESS(status)) {
                capital = found;
                break;
            }
        }
        const icu::UnicodeString skeleton = skeletonOf(icu::UnicodeString(letter));
        if (!capital || skeleton.countChar32() != 1 || isBasicLatin(skeleton.char32At(0))) return true;
        const icu::UnicodeString capitalLetter(*capital);
        static_cast<Readings*>(context)->_smallCapitals.try_emplace(
            skeleton.char32At(0),
            Reading{skeletonOf(capitalLetter), skeletonOf(icu::UnicodeString(capitalLetter).foldCase())});
        return true;
    }

    // A Latin letter named dotless, as LATIN SMALL LETTER DOTLESS J, reads as the letter of the same name with its
    // dot, where its skeleton is its own: that of the dotless i is an i already.
    static void addDotted(Readings& readings, UChar32 letter, std::string_view named) {
        constexpr std::string_view DOTLESS = "LATIN SMALL LETTER DOTLESS ";
        if (!named.starts_with(DOTLESS)) return;
        UErrorCode status = U_ZERO_ERROR;
        const UChar32 dotted = u_charFromName(
            U_UNICODE_CHAR_NAME, ("LATIN SMALL LETTER " + std::string(named.substr(DOTLESS.size()))).c_str(), &status);
        const icu::UnicodeString skeleton = skeletonOf(icu::UnicodeString(letter));
        if (U_FAILURE(status) || skeleton.countChar32() != 1 || isBasicLatin(skeleton.char32At(0))) return;
        readings._dotted.try_emplace(skeleton.char32At(0), skeletonOf(icu::UnicodeString(dotted)));
    }

    // A small letter whose capital reads as a small Latin letter may be written as its capital is: the Cyrillic
    // palochka is. A letter with a dot of its own, as i, is not.
    void addRaised(UChar32 letter) {
        if (!u_islower(letter) || u_hasBinaryProperty(letter, UCHAR_SOFT_DOTTED)) return;
        const UChar32 capital = u_toupper(letter);
        if (capital == letter) return;
        const icu::UnicodeString reading = skeletonOf(icu::UnicodeString(capital));
        if (reading.length() == 1 && reading[0] >= u'a' && reading[0] <= u'z') _raised.emplace(letter, capital);
    }

    std::unordered_map<UChar32, Reading> _smallCapitals;
    std::unordered_map<UChar32, icu::UnicodeString> _dotted;
    std::unordered_map<UChar32, UChar32> _raised;
};

// Whether a dot above put at the end of the text stands on a letter that has its own dot: nothing but marks below
// or beside it lie between.
bool followsItsOwnDot(const icu::UnicodeString& text) {
    for (int32_t at = text.length(); at > 0;) {
        at = text.moveIndex32(at, -1);
        const UChar32 letter = text.char32At(at);
        if (u_hasBinaryProperty(letter, UCHAR_SOFT_DOTTED)) return true;
        const uint8_t kind = u_getCombiningClass(letter);
        if (kind == 0 || kind == ABOVE) return false;
    }
    return false;
}

// A skeleton as it reads: its small capitals as their capitals (as their small letters where the look is
// case-folded), a dotless letter as the letter with its dot, a dot above on a letter with its own as nothing, and a W
// as two V. What one skeleton reads as depends
// on nothing else, so names whose skeletons are the same read the same.
std::string readAs(const icu::UnicodeString& skeleton, bool folded) {
    const Readings& readings = Readings::get();
    icu::UnicodeString read;
    for (int32_t at = 0; at < skeleton.length(); at = skeleton.moveIndex32(at, 1)) {
        const UChar32 letter = skeleton.char32At(at);
        if (letter == DOT_ABOVE && followsItsOwnDot(read)) continue;
        if (const icu::UnicodeString* capital = readings.smallCapital(letter, folded))
            read += *capital;
        else if (const icu::UnicodeString* dotted = readings.dotted(letter))
            read += *dotted;
        else if (letter == u'W')
            read += u"VV";
        else if (letter == u'w')
            read += u"vv";
        else
            read += letter;
    }
    return utf8(read);
}

icu::UnicodeString raisedLetters(const icu::UnicodeString& text) {
    const Readings& readings = Readings::get();
    icu::UnicodeString raised;
    for (int32_t at = 0; at < text.length(); at = text.moveIndex32(at, 1)) raised += readings.raised(text.char32At(at));
    return raised;
}

} // namespace

std::string readableName(const std::string& given) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU has no NFKC form");
    const icu::UnicodeString text = compatible(*nfkc, icu::UnicodeString::fromUTF8(given));
    const std::unique_ptr<icu::BreakIterator> characters = characterBreaks();
    characters->setText(text);
    std::string kept;
    bool spaceDue = false;
    for (int32_t start = characters->first(), end = characters->next(); end != icu::BreakIterator::DONE;
         start = end, end = characters->next()) {
        const bool isEmoji = startsAnEmoji(text.char32At(start));
        for (int32_t at = start; at < end; at = text.moveIndex32(at, 1)) {
            const UChar32 letter = text.char32At(at);
            const int32_t after = text.moveIndex32(at, 1);
            const std::optional<UChar32> next =
                after < end ? std::optional<UChar32>(text.char32At(after)) : std::nullopt;
            if (isEmoji && at > start && holdsAnEmojiTogether(letter, next)) {
                kept += Text::encode(static_cast<char32_t>(letter));
                continue;
            }
            if (u_isUWhiteSpace(letter) || letter == BRAILLE_BLANK) {
                spaceDue = !kept.empty();
                continue;
            }
            const auto kind = static_cast<UCharCategory>(u_charType(letter));
            if (kind == U_CONTROL_CHAR || kind == U_FORMAT_CHAR || kind == U_UNASSIGNED || kind == U_SURROGATE ||
                kind == U_PRIVATE_USE_CHAR || u_hasBinaryProperty(letter, UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
                continue;
            // A mark shows on the letter before it, and on nothing at the start of a word.
            const bool isMark =
                kind == U_NON_SPACING_MARK || kind == U_ENCLOSING_MARK || kind == U_COMBINING_SPACING_MARK;
            if (isMark && (kept.empty() || spaceDue)) continue;
            if (spaceDue) kept += ' ';
            spaceDue = false;
            kept += Text::encode(static_cast<char32_t>(letter));
        }
    }
    return kept;
}

int charactersIn(const std::string& text) {
    const std::unique_ptr<icu::BreakIterator> characters = characterBreaks();
    const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
    characters->setText(unicode);
    int count = 0;
    characters->first();
    while (characters->next() != icu::BreakIterator::DONE) ++count;
    return count;
}

std::string keyOf(const std::string& name) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* folded = icu::Normalizer2::getNFKCCasefoldInstance(status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU has no case-folded NFKC form");
    return utf8(compatible(*folded, icu::UnicodeString::fromUTF8(readableName(name))));
}

bool NameLook::isLike(const NameLook& other) const {
    return typed == other.typed || folded == other.folded || capitals == other.capitals ||
           (!raised.empty() && raised == other.raised);
}

NameLook plainLookOf(const std::string& name) {
    const icu::UnicodeString key = icu::UnicodeString::fromUTF8(keyOf(name));
    return {utf8(skeletonOf(icu::UnicodeString::fromUTF8(readableName(name)))), utf8(skeletonOf(key)),
            utf8(skeletonOf(icu::UnicodeString(key).toUpper(icu::Locale::getRoot()))), ""};
}

NameLook lookOf(const std::string& name) {
    const icu::UnicodeString readable = icu::UnicodeString::fromUTF8(readableName(name));
    const icu::UnicodeString key = icu::UnicodeString::fromUTF8(keyOf(name));
    return {readAs(skeletonOf(readable), false), readAs(skeletonOf(key), true),
            readAs(skeletonOf(icu::UnicodeString(key).toUpper(icu::Locale::getRoot())), false),
            readAs(skeletonOf(raisedLetters(readable)), false)};
}

} // namespace server
