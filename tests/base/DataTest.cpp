// Numbers, text, bytes, values and geometry at their edges.
#include "base/Digest.h"
#include "base/Geometry.h"
#include "base/Json.h"
#include "base/Numbers.h"
#include "base/Text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Feeds conversions, text functions, byte streams, digests, JSON values and matrices inputs at the
// ends of their ranges, and compares them with literal results. The tests share no state, so they
// can run in any order. Where two directions exist, such as encoding and decoding or writing and
// reading, the output of one is fed to the other.
TEST(Numbers, ConvertAnyDoubleToAnInt) {
    // Fractions are cut towards zero and larger numbers wrap modulo 2^32: 2^31 becomes INT32_MIN
    // and 2^32 + 5 becomes 5. 1e300 is a multiple of 2^32, hence 0.
    const std::pair<double, int> cases[] = {{2.9, 2},   {-2.9, -2},        {0x1p31, INT32_MIN}, {0x1p32 + 5, 5},
                                            {1e300, 0}, {NOT_A_NUMBER, 0}, {INFINITY, 0}};
    for (const auto& [value, expected] : cases) EXPECT_EQ(toInt(value), expected) << value;
    // Halves go up here, where std::round would give -3.
    EXPECT_EQ(roundToInt(-2.5), -2);
    // The plain % is undefined for this pair, because the quotient 2^31 does not fit an int.
    EXPECT_EQ(remainderOf(INT32_MIN, -1), 0);
    EXPECT_EQ(wrapIndex(-1, 13), 12);
}

TEST(Numbers, ParseOnlyWhatIsANumber) {
    EXPECT_EQ(parseNumber(" +1.5e2 "), 150);
    EXPECT_EQ(parseNumber("0xFF"), 255);
    // The C library's strtod would take "nan" and the front of "12px"; parseNumber needs the whole
    // text to be a number.
    for (const char* text : {"", "12px", "nan", "0x"}) EXPECT_FALSE(parseNumber(text)) << text;
    EXPECT_EQ(parseLeadingInt("-12px"), -12);
    EXPECT_EQ(numberToText(1798302447000.0), "1798302447000");
}

TEST(Text, CountsSixteenBitUnitsAndNeverCutsACharacter) {
    const std::string text = "Zoé\U0001F3CC!";
    // Z, o, é and ! are one unit each and the golfer is a surrogate pair, so 6. A cut at 4 falls
    // inside the pair, and left() then drops the whole character.
    EXPECT_EQ(Text::length(text), 6);
    EXPECT_EQ(Text::left(text, 4), "Zoé");
    EXPECT_EQ(Text::substring(text, 3, 3), "\U0001F3CC!");
    // One mark stands for the overlong C0 80 and one for the unfinished E2 82, not one for each
    // byte.
    EXPECT_EQ(Text::decode("a\xC0\x80\xE2\x82"), U"a\uFFFD\uFFFD");
    EXPECT_EQ(Text::urlDecode(Text::urlEncode(text + "/+") + "+%zz%4"), text + "/+ %zz%4");
}

// A log quotes a short head of a text from outside, whole characters of it, and says how long the whole was.
TEST(Text, QuotesAShortHeadOfALongText) {
    EXPECT_EQ(Text::quoted("L[HOLE]{num:5}"), "L[HOLE]{num:5}");
    EXPECT_EQ(Text::quoted(std::string(160, 'a')), std::string(160, 'a'));
    EXPECT_EQ(Text::quoted(std::string(161, 'a')), std::string(120, 'a') + "\u2026 (161 bytes)");
    std::string accents;
    while (accents.size() < 8192) accents += "\u00e9";
    EXPECT_EQ(Text::quoted(accents), accents.substr(0, 240) + "\u2026 (8192 bytes)");
}

TEST(Bytes, AreWrittenInEitherOrderAndNeverReadPastTheEnd) {
    ByteWriter writer(Endian::Big);
    writer.writeInt32(-2);
    writer.writeUint16(0x0102);
    EXPECT_EQ(toHex(writer.bytes()), "fffffffe0102");

    ByteReader reader(writer.bytes(), Endian::Little);
    EXPECT_EQ(reader.readUint32(), 0xFEFFFFFF);
    EXPECT_THROW(reader.readUint32(), EndOfDataError);
}

TEST(Digest, MatchesPublishedVectors) {
    EXPECT_EQ(Digest::md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    for (const auto& [plain, coded] : {std::pair{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}}) {
        EXPECT_EQ(Digest::toBase64(viewAsBytes(plain)), coded);
        EXPECT_EQ(Digest::fromBase64(coded), toBytes(plain));
    }
    EXPECT_FALSE(Digest::fromBase64("Z!=="));
}

// What a failed comparison prints: the value as JSON, with what JSON would not tell apart named.
TEST(Value, PrintsAsJsonNamingWhatJsonCannotTell) {
    const Value value(Value::Object{{"list", Value::Array{1, "two", nullptr}},
                                    {"gone", Value()},
                                    {"at", Date{1500}},
                                    {"raw", Bytes{0xFF}},
                                    {"kept", Value::Record{"msg.Prize", Bytes{8, 1}}}});
    EXPECT_EQ(testing::PrintToString(value),
              R"({"at": date 1500, "gone": absent, "kept": record msg.Prize "CAE=", "list": [1, "two", null], )"
              R"("raw": bytes "/w=="})");
}

TEST(Value, KeepsNullApartFromAbsentAndReadsLoosely) {
    Value value = *Json::parse(R"({"gone": null, "x": "12.5", "on": true, "list": [1, 2.5]})");
    EXPECT_TRUE(value.has("gone"));
    // Reading through missing keys adds none of them: "missing" does not turn up in the JSON
    // written below.
    EXPECT_TRUE(value["missing"]["deeper"].at(3).isAbsent());
    EXPECT_EQ(value["x"].asInt(), 12);
    EXPECT_EQ(value["gone"].asInt(7), 7);

    // An entry that is opened for editing but never set stays absent, and the writer leaves it
    // out.
    value.edit("touched");
    EXPECT_EQ(Json::write(value), R"({"gone":null,"list":[1,2.5],"on":true,"x":"12.5"})");
    // The source lives inside the target, so it must be taken before the old contents are
    // released.
    value = value["list"];
    EXPECT_EQ(value, Value(Value::Array{1, 2.5}));
}

TEST(Json, RefusesMalformedAndBottomlessText) {
    std::string problem;
    EXPECT_FALSE(Json::parse("{\"a\":", &problem));
    EXPECT_FALSE(problem.empty());
    EXPECT_FALSE(Json::parse(std::string(100000, '[') + std::string(100000, ']')));
}

TEST(Matrix, ComposesInvertsAndBounds) {
    // The rightmost factor acts first: (1, 0) is scaled to (2, 0), turned to (0, 2) and moved to
    // (10, 2).
    const Matrix matrix = Matrix::translation(10, 0) * Matrix::rotation(toRadians(90)) * Matrix::scaling(2, 2);
    EXPECT_NEAR(Point::distance(matrix.transform({1, 0}), {10, 2}), 0, 1e-9);
    EXPECT_NEAR(Point::distance(matrix.inverted().transform({10, 2}), {1, 0}), 0, 1e-9);
    const Rect bounds = matrix.transformBounds({0, 0, 3, 1});
    EXPECT_NEAR(Point::distance(bounds.topLeft(), {8, 0}), 0, 1e-9);
    EXPECT_NEAR(Point::distance(bounds.bottomRight(), {10, 6}), 0, 1e-9);
}

} // namespace
