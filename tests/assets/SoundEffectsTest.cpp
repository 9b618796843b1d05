// Sound effects: passes, suspending, fades and the choice of a card's sound.
#include "pelmo/assets/SoundEffects.h"

#include "base/Digest.h"
#include "pelmo/assets/SoundFiles.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "platform/App.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "support/CoreFixture.h"
#include "support/LogCapture.h"
#include "zeph/TimeMan.h"

#include <gmock/gmock.h>

namespace {

using namespace SoundEffects;
using platform::Audio::channels;

class HoleWithStreaks : public HoleInPlay {
public:
    std::optional<int> drawPileSize() override { return cards; }
    bool superStreakUnlocked() override { return true; }
    int getGreatshotRequirement(int) override { return 14; }
    bool isStreakAFill(int streak) override { return streak % 14 == 0; }
    int streakFills(int streak) override { return streak / 14; }

    int cards = 0;
};

class SoundEffectsTest : public CoreFixture {
protected:
    // Fades need TimeMan to run on every frame. The volume of 0.8 is what later tests expect to
    // hear, and stopping all sounds lets each test count channels from none.
    SoundEffectsTest() {
        TimeMan::init();
        platform::app().keep(platform::app().addEventListener(platform::ENTER_FRAME, &TimeMan::frameUpdate));
        Settings::setEffectsVolume(0.8);
        init();
        stopAllSounds();
    }

    // Lengths are in milliseconds, while the tests move the clock in seconds.
    static double secondsOf(std::string_view id) { return sound(id)->length() / 1000; }

    // Members are built before the constructor's body runs, so warnings raised while the effects
    // load are caught as well.
    const LogCapture log;
};

TEST_F(SoundEffectsTest, EveryFileLoads) {
    EXPECT_THAT(log.lines(Log::Level::Warning), testing::IsEmpty());
    for (const auto& binding : SoundFiles::effects()) EXPECT_TRUE(play(binding.id)) << binding.id;
}

// A sound rendered from a recipe that was copied, or from none at all, would come out twice.
TEST_F(SoundEffectsTest, EachFileIsASoundOfItsOwn) {
    std::map<std::string, platform::Path> seen;
    for (const platform::Path& file : platform::Files::list(platform::Files::packagedDir() / "sounds")) {
        const Bytes bytes = platform::Files::read(file).value();
        // A digest that is already in the map is not added again; the entry returned is then the
        // earlier file, which the message names as the twin.
        const auto [twin, added] = seen.emplace(Digest::md5Hex(bytes), file);
        EXPECT_TRUE(added) << file << " is " << twin->second;
        const auto sound = platform::Sound::fromBytes(bytes);
        EXPECT_TRUE(sound && sound->length() > 0) << file;
    }
    EXPECT_GE(seen.size(), SoundFiles::effects().size());
}

TEST_F(SoundEffectsTest, NothingPlaysWithTheSoundOffOrWithoutASound) {
    Settings::setMute(true);
    EXPECT_FALSE(play(Button));
    Settings::setMute(false);
    // Each obstacle is lifted before the next is tried, so that every refusal has one cause.
    TolvanePelmo::StageActive = false;
    EXPECT_FALSE(play(Button));
    TolvanePelmo::StageActive = true;
    EXPECT_FALSE(play("nonsense"));
    EXPECT_TRUE(log.contains("Cannot play Unknown sound effect: nonsense"));
    Settings::setEffectsVolume(0);
    EXPECT_FALSE(play(Button));
    EXPECT_TRUE(channels().empty());
}

// The ids that the sound list marks as having no sound play nothing, and say nothing of it; a sound that should be
// there and is not still warns, when played and when stopped.
TEST_F(SoundEffectsTest, ASilentSoundPlaysNothingAndSaysNothing) {
    for (const std::string_view id : SILENT) {
        EXPECT_FALSE(play(id)) << id;
        stopSoundsOf(id);
    }
    EXPECT_THAT(log.lines(Log::Level::Warning), testing::IsEmpty());
    stopSoundsOf("nonsense");
    EXPECT_TRUE(log.contains("Cannot stop Unknown sound effect: nonsense"));
    for (const auto& binding : SoundFiles::effects()) EXPECT_FALSE(isSilent(binding.id)) << binding.id;
}

TEST_F(SoundEffectsTest, SuspendingKeepsThePlaceAndThePassesLeft) {
    const double pass = secondsOf(Cheer);
    // Two repeats make three passes, and only the first starts at 500 ms. In all that lasts three
    // lengths less 0.5 seconds.
    const auto effect = play(Cheer, 1, 2, 500);
    int completions = 0;
    effect->keep(effect->addEventListener(PauseableSoundEffect::Complete, [&] { ++completions; }));
    // A sound stopped before the pause must not come back with the resume, hence the single
    // channel expected below.
    play(Vave, 1, 0, 0, true)->stop();
    advanceSeconds(pass);

    pauseAllSounds();
    skipSeconds(60);
    EXPECT_TRUE(channels().empty());
    resumeAllSounds();
    EXPECT_EQ(channels().size(), 1u);
    // One full length after starting at 500 ms, the second pass stands at 500 ms again, and the
    // minute of pause has not moved it.
    EXPECT_NEAR(effect->position(), 500, 50);

    // This brings the total to three lengths less 0.7 seconds, 0.2 short of the end.
    advanceSeconds(2 * pass - 0.7);
    EXPECT_EQ(completions, 0);
    advanceSeconds(pass);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(channels().empty());
}

TEST_F(SoundEffectsTest, AThresholdDropsWhatIsNearlyOver) {
    // A weak reference, so that the test does not itself keep the effect alive and can see it let
    // go.
    const WeakRef<PauseableSoundEffect> button = play(Button);
    play(Button, 1, 0, 0, true);
    // The single button sound has less than 500 ms left and is dropped, while the endless one is
    // kept, however near it is to the end of a pass.
    pauseAllSounds(500);
    resumeAllSounds();
    advanceSeconds(3);
    EXPECT_FALSE(button.lock());
    EXPECT_EQ(channels().size(), 1u);

    play(Cheer);
    stopSoundsOf(Button);
    EXPECT_EQ(channels().size(), 1u);
}

TEST_F(SoundEffectsTest, AFadeLowersOnlyItsOwnEffectAndThenStopsIt) {
    const auto steady = play(Vave, 1, 0, 0, true);
    play(Vave, 1, 0, 0, true)->fadeOut();
    // A bare channel can be faded as well as an effect. It starts at 0.8, the level the others get
    // from the settings.
    fadeOut(sound(Vave)->play(0, 1, 0.8));
    advanceSeconds(0.25);
    // After a quarter of a second both are at half of 0.8, so a fade takes about half a second; by
    // 0.6 seconds they are gone and no timer is left.
    EXPECT_NEAR(channels().at(1)->volume(), 0.4, 0.06);
    EXPECT_NEAR(channels().at(2)->volume(), 0.4, 0.06);
    advanceSeconds(0.35);
    EXPECT_EQ(channels().size(), 1u);
    EXPECT_EQ(TimeMan::pendingCount(), 0);
    EXPECT_DOUBLE_EQ(steady->transform()->volume, 0.8);
}

TEST_F(SoundEffectsTest, AStreakClimbsTheTonesAndCheersEachFill) {
    EXPECT_THAT(playCardHit(15)->sound(), testing::AnyOf(sound(PlayCard1), sound(PlayCard2), sound(PlayCard3)));
    HoleWithStreaks hole;
    HoleInPlay::plug(hole);
    EXPECT_FALSE(playCardHit(13));

    const std::vector<Ref<platform::Sound>> tones = [] {
        std::vector<Ref<platform::Sound>> heard;
        for (int streak = 15; streak <= 31; ++streak) {
            // 28 is a fill and gets a cheer instead of a tone. That leaves 16 tones, and the equal
            // pair at places 14 and 15 belongs to streaks 30 and 31.
            if (streak != 28) heard.push_back(playCardHit(streak)->sound());
        }
        return heard;
    }();
    EXPECT_EQ(tones.front(), sound(GreatShot));
    EXPECT_EQ(std::ranges::adjacent_find(tones) - tones.begin(), 14) << "only the highest tone repeats";

    const auto linesAt = [](int streak) {
        std::set<const platform::Sound*> lines;
        // The line is drawn at random, so it takes many attempts to gather the whole set; the
        // comparisons below rely on every line having turned up.
        for (int attempt = 0; attempt < 60; ++attempt) lines.insert(playCardHit(streak)->sound().get());
        return lines;
    };
    EXPECT_EQ(linesAt(14).size(), 3u);
    EXPECT_EQ(linesAt(28).size(), 5u);
    EXPECT_NE(linesAt(42), linesAt(28));
    // The fourth fill uses the lines of the first again, so the sets go round in threes.
    EXPECT_EQ(linesAt(56), linesAt(14));
}

TEST_F(SoundEffectsTest, TheDrawSoundWarnsOfALowPile) {
    playCardDrawSound();
    EXPECT_TRUE(channels().empty());

    HoleWithStreaks hole;
    HoleInPlay::plug(hole);
    for (const auto& [cards, id] : {std::pair<int, std::string_view>{4, CardFlip5Cards}, {5, CardFlip}}) {
        hole.cards = cards;
        playCardDrawSound();
        EXPECT_EQ(channels().size(), 1u);
        // Stopping by id shows which sound it was: had another one played, its channel would still
        // be there. The warning belongs to 4 cards, the ordinary flip to 5.
        stopSoundsOf(id);
        EXPECT_TRUE(channels().empty()) << id;
    }
}

} // namespace
