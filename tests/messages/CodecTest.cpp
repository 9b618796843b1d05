// Records on the wire and in data files.
#include "messages/Codec.h"

#include <gmock/gmock.h>

#include "base/Bytes.h"
#include "messages/Frames.h"
#include "messages/JsonRecords.h"
#include "messages/MessageIds.h"
#include "messages/ScoreChecksum.h"
#include "messages/proto/protocol.pb.h"

using namespace msg;
using namespace testing;

namespace {

// Takes hex digits in groups parted by spaces and turns each group into one byte, so "08 05" gives
// two bytes while "0805" would be read as one number and cut to its low byte. Reading ends at the
// end of the text or at the first group that is not hex; an empty text gives an empty string.
std::string bytes(const std::string& hex) {
    std::istringstream digits(hex);
    std::string result;
    for (int byte; digits >> std::hex >> byte;) result += static_cast<char>(byte);
    return result;
}

template <class Record>
void expectWire(const char* json, const char* hex) {
    // Compared as hex so that a failure prints readable bytes.
    EXPECT_EQ(toHex(viewAsBytes(encode(fromJson<Record>(json)))), toHex(viewAsBytes(bytes(hex)))) << json;
    // The way back is checked by encoding what was decoded, so a value lost in reading shows as
    // missing bytes.
    EXPECT_EQ(encode(decode<Record>(bytes(hex))), bytes(hex)) << json;
}

template <class Record>
std::string failureOf(const char* hex) {
    // Gives "none" when the bytes decode. An exception of another type is not caught here and
    // fails the calling test.
    try {
        decode<Record>(bytes(hex));
        return "none";
    } catch (const CodecError& error) {
        return error.what();
    }
}

} // namespace

TEST(Codec, WritesTheKnownBytes) {
    // 74766 goes out low seven bits first: 0E, 48 and 04, with the high bit set on all but the
    // last, hence 8E C8 04. The zero of lives_escrow is written because the JSON names it; the
    // next case leaves it out and no 28 00 appears. There hole_id is written as 08 00 though the
    // JSON lacks it, and each item carries its own tag 30 instead of being packed.
    expectWire<GameStart>(R"({"hole_id": 5, "version": 74766, "lives_escrow": 0})", "08 05 18 8E C8 04 28 00");
    expectWire<GameStart>(R"({"items_used": [1003, 1003]})", "08 00 30 EB 07 30 EB 07");
    // A negative number is widened to 64 bits first, so -1 takes ten bytes.
    expectWire<ClearNotification>(R"({"notification_id": -1})", "08 FF FF FF FF FF FF FF FF FF 01");
    expectWire<Keepalive>(R"({"readonly": true})", "C0 3E 01");
    expectWire<Keepalive>(R"({"message": ""})", "0A 00");
    expectWire<Keepalive>("{}", "");
    expectWire<SegmentReply>(R"({"store": -1})", "08 00 10 FF FF FF FF FF FF FF FF FF 01 20 00 28 00");
    expectWire<Prize>(R"({"type": 99})", "08 63 10 00");
    expectWire<PremiumItem>("{}", "08 00 30 01");
    // The nested record is six bytes long because its three unset fields are written as zeros. Tag
    // 21 announces eight bytes, the double 1.0 with its lowest byte first.
    expectWire<PlayerProgress>(R"({"holes_played": [{}], "time_since_played": 1})",
                               "12 06 08 00 10 00 18 00 21 00 00 00 00 00 00 F0 3F");
}

TEST(Codec, ReadsLeniently) {
    EXPECT_EQ(decode<GameStart>("").hole_id(), 0);
    // The varint holds 0xF00000005, more than 32 bits; the upper bits are dropped and 5 is left.
    EXPECT_EQ(decode<GameStart>(bytes("08 85 80 80 80 F0 01")).hole_id(), 5);
    // A packed run under tag 32 and a single value under tag 30 belong to the same field and are
    // appended in the order they arrive.
    EXPECT_THAT(decode<GameStart>(bytes("32 04 EB 07 EB 07 30 01")).items_used(), ElementsAre(1003, 1003, 1));
    EXPECT_TRUE(decode<GameEnd>("").record_score());
    EXPECT_EQ(decode<SendGift>("").quantity(), 1);
    // Field 99 is unknown to GameStart. Both of its values survive, in their order, but move
    // behind the known field.
    EXPECT_EQ(encode(decode<GameStart>(bytes("98 06 01 08 05 98 06 02"))), bytes("08 05 98 06 01 98 06 02"));
}

TEST(Codec, NamesWhatIsWrong) {
    EXPECT_EQ(failureOf<GameStart>("08 01 08 01"), "Bad data format: GameStart.holeId cannot be set twice.");
    // The repeated field sits in a nested record, and the message names that inner type, not the
    // outer one.
    EXPECT_EQ(failureOf<SyncOfflinePlay>("0A 04 12 00 12 00"),
              "Bad data format: GameSession.start cannot be set twice.");
    EXPECT_EQ(failureOf<GameStart>("9B 06"), "Invalid wire type: 3");
    EXPECT_EQ(failureOf<GameStart>("22 05 0A"), "Invalid message length: 5");
    EXPECT_EQ(failureOf<GameStart>("32 01 EB"), "Invalid packed repeated data");
    // The nested record is two bytes long, yet its string claims a byte more. The 41 that follows
    // belongs to the outer record and must not be borrowed.
    EXPECT_EQ(failureOf<GameStart>("22 02 0A 01 41"), "Invalid nested message");
    EXPECT_NE(failureOf<GameStart>("08 80"), "none");
    EXPECT_THROW(encode(SignIn()), CodecError);
    EXPECT_THROW(encode(fromJson<GameStart>(R"({"purchases": [{"sku": "joker"}]})")), CodecError);
}

TEST(Codec, ADelimitedRecordLeavesWhatFollows) {
    // 200 characters make a record of 203 bytes, more than the 127 that fit a one-byte varint.
    const auto written = fromJson<Keepalive>(R"({"message": ")" + std::string(200, 'x') + "\"}");
    const std::string stored = encodeDelimited(written);
    Keepalive read;
    // The result is the number of bytes consumed, so a caller can go on to the next record from
    // there.
    EXPECT_EQ(decodeDelimited(stored + "rest", read), stored.size());
    EXPECT_EQ(read.message(), written.message());
    EXPECT_THROW(decodeDelimited(stored.substr(0, 100), read), CodecError);
}

TEST(Codec, DescriptionsHoldNoSecrets) {
    // Every secret has the same value, as text or as number, so one search finds a leak from any
    // of the three. "ann" proves that ordinary fields are still described.
    const std::string text =
        describe(fromJson<SignIn>(R"({"fbuid": "ann", "auth_key": "777", "access_token": "777"})")) +
        describe(fromJson<SignInReply>(R"({"session_key": 777, "auth_token": "777"})")) +
        describe(fromJson<GoogleProductPurchased>(R"({"signature": "777"})"));
    EXPECT_THAT(text, AllOf(HasSubstr("ann"), Not(HasSubstr("777"))));
}

TEST(Codec, ADataFileWithAMistakeIsRefused) {
    // In turn: broken JSON, a list for the record, an unknown key, text for a number, a fraction
    // for an integer, a number for a list, and a number for a nested record.
    for (const char* json : {"{", "[]", R"({"hole": 1})", R"({"hole_id": "1"})", R"({"hole_id": 1.5})",
                             R"({"items_used": 1})", R"({"purchases": [1]})"}) {
        EXPECT_THROW(fromJson<GameStart>(json), CodecError) << json;
    }
}

TEST(Codec, StoredChecksumsStayValid) {
    // These numbers are fixed on purpose: a change to the calculation that alters them would no
    // longer match checksums stored earlier.
    EXPECT_THAT(scoreChecksum(1000), ElementsAre(7920872, 105089360, -1603795629, 262066896));
}

TEST(Frames, EveryIdNamesOneType) {
    // A new message type changes this count, which has to be raised with it.
    EXPECT_THAT(allMessageIds(), SizeIs(114));
    for (const int id : allMessageIds()) EXPECT_EQ(idOf(*createMessage(id)), id);
    EXPECT_EQ(createMessage(2098), nullptr);
    EXPECT_EQ(qualifiedName(SignIn()), "tvl.studios.harbex.messages::SignIn");
    EXPECT_EQ(fullName(SyncOfflinePlay::GameSession()),
              "tvl.studios.zadadodedezad.messages.SyncOfflinePlay.GameSession");
    EXPECT_THROW(encodeRequest({}, HoleStats()), CodecError);
}

TEST(Frames, TheRequestHeader) {
    EXPECT_EQ(encodeRequest({.messageNumber = 1}, GetGameSettings()),
              bytes("00 00 00 00 00 00 00 00 FF FF FF FE 02 08 08 00 00 00 02 00 01 24 0E 00 00 00 01 07 E0"));
    EXPECT_THAT(versionBytes("dev"), ElementsAre(127, 127, 127));
    // The key has its top bit set, which would show a reader that treats it as signed.
    const Request read = decodeRequest(encodeRequest({.sessionId = 7, .sessionKey = 0xFEDCBA98}, GetNetCheck()));
    EXPECT_EQ(std::pair(read.header.sessionId, read.header.sessionKey), std::pair(7u, 0xFEDCBA98));
}

TEST(Frames, AnswersCarryPushesUnlessTheyAreErrors) {
    const std::vector<Push> pushes = {{9, std::make_shared<Keepalive>()}};
    // After the message number comes a frame of length 2 that holds just the id 0, for no reply.
    // Then follow the count of pushes, 00 01, and the push itself: notification id 9, length 2, id
    // 4.
    EXPECT_EQ(encodeReply(1, nullptr, pushes), bytes("00 00 00 01 00 02 00 00 00 01 00 00 00 09 00 02 00 04"));
    const ErrorReply error;
    // An error ends the answer: not even a count of pushes follows.
    EXPECT_EQ(encodeReply(1, &error, pushes), bytes("00 00 00 01 00 04 00 03 08 00"));
}

// A push kept as its encoding goes out as the record itself would, at every length of frame, and not behind an error.
TEST(Frames, AKeptPushIsFramedAsItsRecordWouldBe) {
    std::vector<Push> pushes = {{9, std::make_shared<Keepalive>()}, {10, nullptr}};
    // With six bytes of id, tag and text length, 65528 and 65529 characters make frames of 65534
    // and 65535 bytes, the two sides of the switch to the long length.
    for (const size_t size : {0, 65528, 65529, 70000}) {
        auto keepalive = std::make_shared<Keepalive>();
        keepalive->set_message(std::string(size, 'x'));
        pushes.push_back({static_cast<int32_t>(11 + pushes.size()), keepalive});
    }
    std::vector<EncodedPush> kept;
    kept.reserve(pushes.size());
    for (const Push& push : pushes) {
        kept.push_back({push.notificationId, push.message ? idOf(*push.message) : NO_MESSAGE_ID,
                        push.message ? encode(*push.message) : ""});
    }
    const Keepalive reply;
    EXPECT_EQ(encodeReply(1, &reply, kept), encodeReply(1, &reply, pushes));
    EXPECT_EQ(encodeReply(1, nullptr, kept), encodeReply(1, nullptr, pushes));
    const ErrorReply error;
    EXPECT_EQ(encodeReply(1, &error, kept), bytes("00 00 00 01 00 04 00 03 08 00"));
}

TEST(Frames, ALongLengthStartsAt65535AndEveryCutIsNoticed) {
    for (const size_t frameSize : {65534, 65535, 70000}) {
        Keepalive reply;
        // The six bytes are two for the id, one for the tag and three for the length of the text.
        reply.set_message(std::string(frameSize - 6, 'x'));
        const std::string body = encodeReply(1, &reply);
        // Around the frame stand the message number (4), the length (2) and the count of pushes
        // (2). From 65535 on, the short length is FF FF and four more bytes hold the real one.
        EXPECT_EQ(body.size(), frameSize + (frameSize < 65535 ? 8 : 12));
        EXPECT_EQ(encode(*ReplyReader(body).readReply()), encode(reply));
    }
    // In turn: a cut message number, a frame too short for its id, a frame longer than the data,
    // an unknown id, a negative long length, and a long length far beyond the data.
    for (const char* hex : {"00 00 00", "00 00 00 01 00 01 00", "00 00 00 01 00 09 00 04", "00 00 00 01 00 02 7F 7F",
                            "00 00 00 01 FF FF FF FF FF FF 00 04", "00 00 00 01 FF FF 7F FF FF FF 00 04"}) {
        EXPECT_THROW(ReplyReader(bytes(hex)).readReply(), CodecError) << hex;
    }
}
