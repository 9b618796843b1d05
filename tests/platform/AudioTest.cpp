// Channels on the virtual clock, and what the mixer makes of a sound.
#include "platform/Audio.h"

#include "platform/MediaFiles.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/OggStream.h"
#include "platform/audio/VorbisSetup.h"
#include "support/MediaFixtures.h"
#include "support/PlatformFixture.h"

#include <gmock/gmock.h>

#include <array>

using namespace platform;

namespace {

class AudioOutput : public PlatformFixture {
protected:
    // Half a second of a mono 440 Hz tone at half the full level, at half the mixer's rate.
    void SetUp() override {
        const std::string command = "sox -n -r 22050 -c 1 '" + file.string() + "' synth 0.5 sine 440 vol 0.5";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    // The loudest left and right samples of each next hundredth of a second.
    static std::vector<Mixer::Gain> peaks(Mixer& mixer, int blocks) {
        std::vector<Mixer::Gain> result;
        std::vector<float> block(2 * Mixer::RATE / 100);
        while (blocks-- > 0) {
            mixer.mix(block);
            Mixer::Gain& peak = result.emplace_back(Mixer::Gain{0, 0});
            for (size_t index = 0; index < block.size(); index += 2) {
                peak = {std::max(peak.left, block[index]), std::max(peak.right, block[index + 1])};
            }
        }
        return result;
    }

    const Path file = dataDir() / "tone.ogg";
};

Bytes joined(Bytes first, ByteView second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

TEST_F(AudioOutput, ChannelsKeepTimeWithNoDevice) {
    EXPECT_FALSE(Sound::fromBytes(toBytes("OggS, but not really")));
    const Ref<Sound> sound = Sound::load(file);
    ASSERT_NEAR(sound->length(), 500, 1);

    int ends = 0;
    const Ref<SoundChannel> twice = sound->play(200, 2);
    const Ref<SoundChannel> stopped = sound->play();
    for (const auto& channel : {twice, stopped})
        channel->keep(channel->addEventListener(SOUND_COMPLETE, [&] { ++ends; }));
    advanceSeconds(0.4);
    stopped->stop();
    EXPECT_NEAR(twice->position(), 100, 1);
    advanceSeconds(0.35);
    EXPECT_EQ(ends, 0);
    advanceSeconds(0.1);
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(stopped->position(), 400, 1);
    EXPECT_TRUE(Audio::channels().empty());
}

TEST_F(AudioOutput, TheMixerStartsAtTheOffsetAndLoopsWithoutAGap) {
    Mixer mixer;
    mixer.start(std::make_shared<const Bytes>(Files::read(file).value()), 300, 2, {1, 0.5f});
    const std::vector<Mixer::Gain> heard = peaks(mixer, 80);
    for (size_t block = 0; block < 68; ++block) {
        EXPECT_NEAR(heard[block].left, 0.5, 0.1) << block;
        EXPECT_NEAR(heard[block].right, 0.25, 0.05) << block;
    }
    EXPECT_EQ(heard[72].left, 0);
}

// A sound taken up part-way, as after a pause, would otherwise open with a step from silence to its level there.
TEST_F(AudioOutput, AVoiceStartedPartWayGlidesIn) {
    const Path slow = dataDir() / "slow.ogg";
    ASSERT_EQ(std::system(("sox -n -r 44100 -c 1 '" + slow.string() + "' synth 1 sine 1 vol 0.5").c_str()), 0);
    Mixer mixer;
    mixer.start(std::make_shared<const Bytes>(Files::read(slow).value()), 250, 1, {});
    std::vector<float> block(2 * 512);
    mixer.mix(block);
    EXPECT_LT(std::abs(block[0]), 0.01);
    EXPECT_NEAR(block[block.size() - 2], 0.5, 0.05);
}

TEST_F(AudioOutput, ManyVoicesNeverExceedFullLevelAndFallSilentWhenTold) {
    Mixer mixer;
    const auto ogg = std::make_shared<const Bytes>(Files::read(file).value());
    std::vector<int> voices;
    while (voices.size() < 8) voices.push_back(mixer.start(ogg, 0, Sound::FOREVER, {}));
    const float loudest = peaks(mixer, 120).back().left;
    EXPECT_TRUE(loudest > 0.9 && loudest <= 1) << loudest;
    for (const int voice : voices) voice % 2 ? mixer.stop(voice) : mixer.setGain(voice, {0, 0});
    EXPECT_EQ(peaks(mixer, 2).back().left, 0);
}

// A sound whose pages are not whole, or whose checksums do not match, is refused before the decoder reads it. Each
// bound of a page is met alone by a file that ends there, in a buffer of its own length, so that a read past it is
// one past the buffer, as the sanitizers see.
TEST_F(AudioOutput, ASoundThatIsNotWholeIsRefusedBeforeItIsDecoded) {
    const Bytes whole = *Files::read(file);
    ASSERT_EQ(MediaFiles::soundProblem(whole), std::nullopt);
    Bytes flipped = whole;
    flipped[whole.size() / 2] ^= 0x40;
    Bytes longPage = whole;
    // The last page's table of segments ends in a length of 255 that runs past the end.
    longPage[std::string_view(reinterpret_cast<const char*>(whole.data()), whole.size()).rfind("OggS") + 27] = 0xFF;
    // A page of one packet of three bytes, and one of two packets: a table of two segments.
    const Bytes page = MediaFixtures::oggPage({Bytes{1, 2, 3}}, 0, 9, 0);
    const Bytes twoPackets = MediaFixtures::oggPage({Bytes{1}, Bytes{2}}, 0, 9, 0);
    const struct {
        const char* what;
        Bytes file;
        const char* problem;
    } cases[] = {
        {"a byte flipped", flipped, "damaged at byte"},
        {"cut short", Bytes(whole.begin(), whole.end() - 10), "cut short"},
        {"a page that runs past the end", longPage, "cut short"},
        {"more after the last page", joined(whole, Bytes(64, 0)), "damaged at byte"},
        {"no sound", toBytes("OggS, but not really"), "cut short"},
        {"a last page's header a byte short", joined(whole, ByteView(page).first(26)), "cut short"},
        {"its table of segments a byte short", joined(whole, ByteView(twoPackets).first(28)), "cut short"},
        {"its body a byte short", joined(whole, ByteView(page).first(page.size() - 1)), "cut short"},
    };
    ASSERT_EQ(MediaFiles::soundProblem(joined(whole, page)), std::nullopt);
    ASSERT_EQ(MediaFiles::soundProblem(joined(whole, twoPackets)), std::nullopt);
    for (const auto& each : cases) {
        // Of its own length, where a joined one may have room to spare.
        const Bytes exact(each.file.begin(), each.file.end());
        EXPECT_THAT(MediaFiles::soundProblem(exact), testing::Optional(testing::HasSubstr(each.problem))) << each.what;
        EXPECT_FALSE(Sound::fromBytes(exact)) << each.what;
    }
}

// A setup's codebooks are read before the decoder builds them: it sizes a book's tables on its stack by the entries
// that the book claims, and 192 bytes overflowed it with a book of two million. Each bound holds at its edge.
TEST_F(AudioOutput, CodebooksLargerThanADecoderBuildsAreRefusedBeforeItBuildsThem) {
    using MediaFixtures::Codebook;
    const auto books = [](int count, int lengthBits) {
        return std::vector<Codebook>(count, {.lengthBits = lengthBits});
    };
    const struct {
        const char* what;
        Bytes file;
        const char* problem;
    } cases[] = {
        {"a book of 2^16 entries", MediaFixtures::vorbisStream(books(1, 16)), nullptr},
        {"a book of 2^17", MediaFixtures::vorbisStream(books(1, 17)), "codebook 0 of 131072 entries"},
        {"a book of 2^21, in 192 bytes", MediaFixtures::vorbisOfAHugeCodebook(), "codebook 0 of 2097152 entries"},
        {"four books of 2^16", MediaFixtures::vorbisStream(books(4, 16)), nullptr},
        {"five", MediaFixtures::vorbisStream(books(5, 16)), "more than 262144 entries in all"},
        {"a table of 2^20 values",
         MediaFixtures::vorbisStream({{.lengthBits = 4}, {.lengthBits = 10, .dimensions = 1024, .lookup = true}}),
         nullptr},
        {"a table of 1024 more",
         MediaFixtures::vorbisStream({{.lengthBits = 4}, {.lengthBits = 10, .dimensions = 1025, .lookup = true}}),
         "more than 1048576 values in all"},
        {"the huge book after a sound of its own", joined(*Files::read(file), MediaFixtures::vorbisOfAHugeCodebook()),
         "codebook 0 of 2097152 entries"},
    };
    EXPECT_EQ(MediaFixtures::vorbisOfAHugeCodebook().size(), 192);
    for (const auto& each : cases) {
        ASSERT_EQ(MediaFiles::soundProblem(each.file), std::nullopt) << each.what;
        if (each.problem) {
            EXPECT_THAT(VorbisSetup::problem(each.file), testing::Optional(testing::HasSubstr(each.problem)))
                << each.what;
        } else {
            EXPECT_EQ(VorbisSetup::problem(each.file), std::nullopt) << each.what;
        }
        OggStream stream(std::make_shared<const Bytes>(each.file));
        EXPECT_EQ(stream.isOpen(), each.problem == nullptr) << each.what;
        // Where the decoder builds the books.
        std::array<float, 2048> samples{};
        while (stream.isOpen() && stream.read(samples) > 0) {
        }
        EXPECT_EQ(static_cast<bool>(Sound::fromBytes(each.file)), each.problem == nullptr) << each.what;
    }
    EXPECT_TRUE(Sound::load(file));
}

// Each stream that begins in a file is read from its first page as far as its headers take: a megabyte of pages that
// each began a stream whose first packet never ended took minutes. And every page whose header says that it begins a
// stream is read to see whether its checksum matches: 64 MB of bodies full of such headers took 5 s. Each bound holds
// at its edge, for streams of a sound chained and for streams begun after them.
TEST_F(AudioOutput, NoMoreStreamsBeginInAFileThanASoundChains) {
    using VorbisSetup::MOST_OPENINGS;
    using VorbisSetup::MOST_STREAMS;
    Bytes chained;
    for (int link = 0; link < MOST_STREAMS; ++link) chained = joined(std::move(chained), *Files::read(file));
    const struct {
        const char* what;
        Bytes file;
        const char* problem;
    } cases[] = {
        {"streams begun, at the bound", MediaFixtures::oggOfStreamBeginnings(MOST_STREAMS), nullptr},
        {"one more", MediaFixtures::oggOfStreamBeginnings(MOST_STREAMS + 1), "more than 8 streams"},
        {"a sound chained to the bound", chained, nullptr},
        {"and a stream begun after it", joined(chained, MediaFixtures::oggOfStreamBeginnings(1)),
         "more than 8 streams"},
        {"pages that say that they begin, at the bound", MediaFixtures::oggOfFalseBeginnings(MOST_OPENINGS - 1),
         nullptr},
        {"one more", MediaFixtures::oggOfFalseBeginnings(MOST_OPENINGS),
         "more than 64 pages that say that they begin a stream"},
    };
    for (const auto& each : cases) {
        ASSERT_EQ(MediaFiles::soundProblem(each.file), std::nullopt) << each.what;
        if (each.problem) {
            EXPECT_THAT(VorbisSetup::problem(each.file), testing::Optional(testing::HasSubstr(each.problem)))
                << each.what;
            EXPECT_FALSE(Sound::fromBytes(each.file)) << each.what;
        } else {
            EXPECT_EQ(VorbisSetup::problem(each.file), std::nullopt) << each.what;
        }
    }
    EXPECT_TRUE(Sound::fromBytes(chained));
}

} // namespace
