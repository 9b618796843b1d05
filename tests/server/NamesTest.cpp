// A name that looks like another player's is that name: every letter that a name may hold, beside the Latin letters
// that it reads as.
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <map>
#include <memory>
#include <regex>
#include <set>

#include "base/Json.h"
#include "server/ScratchFolder.h"
#include "server/ServerFixture.h"
#include "server/features/Names.h"

namespace {

std::string utf8(const icu::UnicodeString& text) {
    std::string bytes;
    text.toUTF8String(bytes);
    return bytes;
}

bool isLatinLetters(const std::string& text) {
    return !text.empty() &&
           std::ranges::all_of(text, [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

// The Latin letters that a letter reads as, told by Unicode's data: its skeleton among the confusable letters; the
// letter that a small capital is named after, and that a dotless one is named after with its dot; and, for a small
// letter without a dot whose capital reads as a small Latin letter (the Cyrillic palochka's reads as l), that letter,
// as it may be written as tall as its capital.
std::set<std::string> latinReadingsOf(UChar32 letter) {
    static const std::unique_ptr<USpoofChecker, void (*)(USpoofChecker*)> checker(
        [] {
            UErrorCode status = U_ZERO_ERROR;
            return uspoof_open(&status);
        }(),
        uspoof_close);
    const auto skeleton = [&](UChar32 of) {
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeString look;
        uspoof_getSkeletonUnicodeString(checker.get(), 0, icu::UnicodeString(of), look, &status);
        return utf8(look);
    };
    std::set<std::string> readings;
    if (const std::string look = skeleton(letter); isLatinLetters(look)) readings.insert(look);
    char name[128];
    UErrorCode status = U_ZERO_ERROR;
    u_charName(letter, U_UNICODE_CHAR_NAME, name, sizeof name, &status);
    static const std::regex smallCapital(" SMALL CAPITAL (LETTER )?([A-Z])$");
    if (std::cmatch found; std::regex_search(name, found, smallCapital)) readings.insert(found[2].str());
    static const std::regex dotless("^LATIN SMALL LETTER DOTLESS ([A-Z])$");
    if (std::cmatch found; std::regex_search(name, found, dotless))
        readings.insert(std::string(1, static_cast<char>(std::tolower(found[1].str()[0]))));
    const UChar32 capital = u_toupper(letter);
    if (u_islower(letter) && capital != letter && !u_hasBinaryProperty(letter, UCHAR_SOFT_DOTTED)) {
        if (const std::string look = skeleton(capital); look.size() == 1 && std::islower(look[0]))
            readings.insert(look);
    }
    return readings;
}

} // namespace

class ServerNames : public ServerFixture {
protected:
    Value logIn(const std::string& id, const std::string& name) {
        return social("register", {{"id", id}, {"secret", id + "-secret"}, {"name", name}});
    }
    std::string codeOf(const std::string& id, const std::string& name) { return logIn(id, name)["code"].asString(); }
};

// Every letter that the name rules admit, in the compatibility form that they keep it in, is a second name of the
// Latin letters that it reads as, each alone beside it: in a name of its own case, and in one of the other.
TEST_F(ServerNames, EveryAdmittedLetterIsTakenForTheLatinLettersThatItReadsAs) {
    std::map<std::string, std::vector<UChar32>> byReading;
    int admitted = 0;
    for (UChar32 letter = 0; letter <= 0x10FFFF; ++letter) {
        if ((U_GET_GC_MASK(letter) & U_GC_L_MASK) == 0 || letter < 0x80) continue;
        const std::string kept = server::readableName(utf8(icu::UnicodeString(letter)));
        const icu::UnicodeString admittedAs = icu::UnicodeString::fromUTF8(kept);
        if (admittedAs.countChar32() != 1) continue;
        ++admitted;
        for (const std::string& reading : latinReadingsOf(admittedAs.char32At(0))) byReading[reading].push_back(letter);
    }
    EXPECT_GT(admitted, 100'000) << "letters that a name may hold";
    ASSERT_FALSE(logIn("mallory", "Mallory").has("error"));
    int swept = 0;
    std::vector<std::string> taken;
    for (const auto& [reading, letters] : byReading) {
        for (const char* around : {"Ab{}z", "AB{}Z", "Jo Ab{}z"}) {
            ASSERT_EQ(codeOf("owner", fmt::format(fmt::runtime(around), reading)), "") << reading;
            for (const UChar32 letter : letters) {
                const std::string name = fmt::format(fmt::runtime(around), utf8(icu::UnicodeString(letter)));
                if (codeOf("mallory", name) != "LOCKED") {
                    taken.push_back(fmt::format("U+{:04X} {} beside {}", letter, name, reading));
                    logIn("mallory", "Mallory"); // so that the next is not compared with this one as her own
                }
                ++swept;
            }
        }
    }
    EXPECT_EQ(taken.size(), 0u) << " of " << swept << ": " << fmt::format("{}", fmt::join(taken, ", "));
    EXPECT_GT(swept, 2'000);

    // A letter with a dot of its own shows no other under a dot above.
    int dotted = 0;
    std::vector<std::string> undotted;
    for (UChar32 letter = 0; letter <= 0x10FFFF; ++letter) {
        if (!u_hasBinaryProperty(letter, UCHAR_SOFT_DOTTED) || (U_GET_GC_MASK(letter) & U_GC_L_MASK) == 0) continue;
        const std::string name = "Ab" + utf8(icu::UnicodeString(letter)) + "z";
        if (codeOf("owner", name) != "") continue; // one that reads as another already taken here
        ++dotted;
        if (codeOf("mallory", "Ab" + utf8(icu::UnicodeString(letter)) + "\u0307z") != "LOCKED") {
            undotted.push_back(fmt::format("U+{:04X}", letter));
            logIn("mallory", "Mallory");
        }
    }
    EXPECT_EQ(undotted.size(), 0u) << " of " << dotted << ": " << fmt::format("{}", fmt::join(undotted, ", "));
    EXPECT_GT(dotted, 30);
}

// A spacing accent, such as ´ or ¨, whose compatibility form is a space and a mark, stands in a name as the sign that
// it shows, beside the sign of basic Latin that it reads as: O´Neil is O'Neil, in either case.
TEST_F(ServerNames, ASpacingAccentIsTakenForTheSignThatItReadsAs) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
    ASSERT_TRUE(U_SUCCESS(status));
    ASSERT_FALSE(logIn("mallory", "Mallory").has("error"));
    int swept = 0;
    std::vector<std::string> taken;
    for (UChar32 sign = 0x80; sign <= 0x10FFFF; ++sign) {
        icu::UnicodeString compatible;
        if (!nfkc->getDecomposition(sign, compatible) || compatible.length() < 2 || compatible[0] != u' ') continue;
        UErrorCode checked = U_ZERO_ERROR;
        icu::UnicodeString look;
        static const std::unique_ptr<USpoofChecker, void (*)(USpoofChecker*)> checker(
            [] {
                UErrorCode opened = U_ZERO_ERROR;
                return uspoof_open(&opened);
            }(),
            uspoof_close);
        uspoof_getSkeletonUnicodeString(checker.get(), 0, icu::UnicodeString(sign), look, &checked);
        if (look.length() != 1 || look[0] >= 0x80 || !std::ispunct(look[0])) continue;
        for (const char* around : {"Ab{}Cd", "ab{}cd", "{}Abcd"}) {
            const std::string owned = fmt::format(fmt::runtime(around == std::string("{}Abcd") ? around : "Ab{}Cd"),
                                                  static_cast<char>(look[0]));
            if (codeOf("owner", owned) != "") break; // a sign that a name may not hold
            const std::string name = fmt::format(fmt::runtime(around), utf8(icu::UnicodeString(sign)));
            if (codeOf("mallory", name) != "LOCKED") {
                taken.push_back(fmt::format("U+{:04X} {} beside {}", sign, name, owned));
                logIn("mallory", "Mallory");
            }
            ++swept;
        }
    }
    EXPECT_EQ(taken.size(), 0u) << " of " << swept << ": " << fmt::format("{}", fmt::join(taken, ", "));
    EXPECT_GT(swept, 10);
}

// Each of the looks that names are compared by is the only one that two names share in a case of its own, so none can
// go unnoticed; and a server that stored its names without these looks has them made at the next start.
TEST_F(ServerNames, EachLookAloneTellsTwoNamesApart) {
    const ScratchFolder folder;
    options.dataFolder = folder.path / "server";
    restart();
    using Form = std::string server::NameLook::*;
    const struct {
        const char *taken, *other;
        Form alone;
    } cases[] = {
        {"lia", "I\u04CFa", &server::NameLook::typed},    // a capital I and the palochka, as typed
        {"Ira", "i\u0433a", &server::NameLook::folded},   // a Cyrillic ghe, a small r only in small letters
        {"Hal", "\u03B7al", &server::NameLook::capitals}, // a Greek eta, an H only in capitals
        {"Emil", "Emi\u04CF", &server::NameLook::raised}, // the palochka, as tall as its capital
    };
    const Form forms[] = {&server::NameLook::typed, &server::NameLook::folded, &server::NameLook::capitals,
                          &server::NameLook::raised};
    int user = 0;
    for (const auto& [taken, other, alone] : cases) {
        SCOPED_TRACE(std::string(taken) + " beside " + other);
        const server::NameLook first = server::lookOf(taken);
        const server::NameLook second = server::lookOf(other);
        for (const Form form : forms) EXPECT_EQ(first.*form == second.*form, form == alone);
        ASSERT_FALSE(logIn("user" + std::to_string(++user), taken).has("error"));
        EXPECT_EQ(codeOf("mallory", other), "LOCKED");
    }
    // Any one look alike is enough, but a look of none, as the plain looks have no raised one, is no likeness.
    const server::NameLook apart{"a", "b", "c", ""};
    for (const Form form : forms) {
        server::NameLook sharing{"x", "y", "z", "w"};
        sharing.*form = apart.*form;
        EXPECT_EQ(apart.isLike(sharing), form != &server::NameLook::raised);
    }

    // As a server of an older build left a name that it stored, and one that it renamed.
    service->transact([](server::Call& call) {
        call.db.run("DELETE FROM name_readings WHERE user = 'user4'");
        call.db.run("UPDATE users SET name = 'Bob' WHERE id = 'user1'");
    });
    restart();
    EXPECT_EQ(codeOf("mallory", "Emi\u04CF"), "LOCKED");
    EXPECT_EQ(codeOf("mallory", "\u0299ob"), "LOCKED");
    EXPECT_EQ(codeOf("mallory", "lia"), "") << "free again";
}
