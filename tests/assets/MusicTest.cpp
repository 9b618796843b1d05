// The music player, heard through the platform's list of playing channels.
#include "pelmo/assets/Music.h"

#include "pelmo/assets/AudioPort.h"
#include "pelmo/assets/SoundFiles.h"
#include "platform/Audio.h"
#include "support/CoreFixture.h"
#include "support/LogCapture.h"

namespace {

using platform::Audio::channels;

// Checks when a track starts, completes, yields to another or falls silent, by comparing the list
// of playing channels with what the player reports of itself. The fixture gives the player a
// silent course tune of 60 seconds, so the positions and hand-over times below can be worked out
// from that length. Completions are counted through one shared callback, and the last test goes
// without the fixture's setup to see what happens when a track cannot start.
constexpr double FRAME_MS = 40;

class MusicTest : public CoreFixture {
protected:
    MusicTest() {
        Music::init();
        Music::setGameMusic(platform::Sound::silence(60'000));
    }

    int completions = 0;
    const Callback<> onComplete = [this] { ++completions; };
};

TEST_F(MusicTest, ALoopingTrackGoesOnUntouched) {
    Music::play(Music::Title, true, onComplete);
    const auto channel = channels().at(0);
    skipSeconds(600);
    EXPECT_EQ(completions, 0);

    // Asking for the track that is already playing completes at once and keeps the same channel,
    // so the music does not start over.
    Music::play(Music::Title, true, onComplete);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(channels(), std::vector{channel});
}

TEST_F(MusicTest, OnlyATrackThatEndsByItselfCompletes) {
    Music::play(Music::Score, false, onComplete);
    Music::stop();
    // The stopped play above must not count as a completion; this one runs out within the 60
    // seconds, and its callback starts the title.
    Music::play(Music::Score, false, [] { Music::play(Music::Title); });
    skipSeconds(60);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Music::getCurrentlyPlaying(), "title");
}

TEST_F(MusicTest, OnlyForceInterruptsTheIntro) {
    Music::play(Music::Intro, false);
    // The intro refuses the title, yet the caller's completion still runs, so code waiting on it
    // is not left hanging.
    Music::play(Music::Title, true, onComplete);
    Music::stop();
    Music::playGameLoop();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Music::getCurrentlyPlaying(), "intro");
    EXPECT_EQ(channels().size(), 1u);

    Music::stop(true);
    EXPECT_TRUE(channels().empty());
}

TEST_F(MusicTest, NestedPausesHoldTheCourseTuneAndItsHandOver) {
    // An unpause without a pause must not be counted: at -1, the two pauses and one unpause below
    // would come to 0 and let the tune sound.
    Music::unpause();
    Music::play(Music::Game);
    skipSeconds(20);
    Music::pause();
    Music::pause();
    Music::unpause();
    skipSeconds(100);
    EXPECT_TRUE(channels().empty());
    EXPECT_TRUE(Music::isPlaying());

    Music::unpause();
    EXPECT_NEAR(channels().at(0)->position(), 20'000, FRAME_MS);
    // 20 + 37.8 = 57.8 seconds into the tune the loop has not begun; at 59 both sound.
    skipSeconds(37.8);
    EXPECT_FALSE(Music::isGameLoopPlaying());
    advanceSeconds(1.2);
    ASSERT_EQ(channels().size(), 2u);

    Music::pause();
    Music::unpause();
    // The loop is about one second old at 59, so it came in near 58, two seconds before the tune's
    // end.
    EXPECT_NEAR(channels().at(1)->position(), 1000, 3 * FRAME_MS);
    skipSeconds(600);
    // The loop does not count as playing here, and it needs its own stop.
    EXPECT_FALSE(Music::isPlaying());
    EXPECT_EQ(channels().size(), 1u);
    Music::stopGameLoop();
    EXPECT_TRUE(channels().empty());
}

TEST_F(MusicTest, BackgroundAndMutingSilenceWithoutStopping) {
    AudioPort port;
    Audio::plug(port);
    Music::play(Music::Title);
    Music::playGameLoop();
    const auto volumes = [] { return std::pair(channels().at(0)->volume(), channels().at(1)->volume()); };

    Settings::setMusicVolume(0.25);
    EXPECT_EQ(volumes(), std::pair(0.25, 0.25));
    Music::setBackground(true);
    EXPECT_EQ(volumes(), std::pair(0.0, 0.0));
    Music::setBackground(false);
    EXPECT_EQ(volumes(), std::pair(0.25, 0.25));
    Settings::setMute(true);
    // A volume set while muted stays unheard but is kept, and unmuting brings out 0.75 rather than
    // the earlier 0.25.
    Settings::setMusicVolume(0.75);
    EXPECT_EQ(volumes(), std::pair(0.0, 0.0));
    Settings::setMute(false);
    EXPECT_EQ(volumes(), std::pair(0.75, 0.75));
}

TEST_F(MusicTest, EveryRegionHasATune) {
    for (const std::string tune : {"Skeeters", "Emerald_Isle", "Pelmo_Isle", "Whispering", "Vuriz_Dunes", "Arctic",
                                   "Route66", "Pagoda", "Mayan", "Holland", "Chalet"}) {
        const auto found = SoundFiles::load(tune);
        EXPECT_TRUE(found && found->length() >= 30'000) << tune;
    }
}

using MusicWithoutSoundsTest = CoreFixture;

TEST_F(MusicWithoutSoundsTest, ATrackThatNeverStartedBlocksNothing) {
    const LogCapture log;
    Music::play(Music::Intro, false);
    Music::play(Music::Game);
    EXPECT_TRUE(log.contains("Unknown music: game"));

    // At 1.5 seconds this tune is shorter than the two-second lead of the hand-over, and must
    // still play.
    Music::setGameMusic(platform::Sound::silence(1500));
    Music::stop();
    Music::play(Music::Game);
    EXPECT_TRUE(Music::isPlaying());
}

} // namespace
