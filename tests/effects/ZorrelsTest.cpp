// The zorrels of the hole dialog and its celebrations, against their real art.
#include "glimmet/texture/GlimTextureAtlas.h"
#include "pelmo/effects/characters/HoleInOutAnimation.h"
#include "support/LogCapture.h"
#include "support/UiFixture.h"

#include <algorithm>
#include <set>

namespace {

// Takes clips from HoleInOutAnimation, puts them on the fixture's stage and steps time until they
// have played and removed themselves. The count of bound atlases, taken before a clip is made and
// compared after it has gone, shows whether its art was released. The captured log shows whether
// making or playing the clips raised warnings.
class Zorrels : public UiFixture {
protected:
    static size_t atlases() { return GlimTextureAtlas::boundAtlases().size(); }

    LogCapture log;
};

TEST_F(Zorrels, EveryRegionHasAWholePairOfItsOwn) {
    // Eleven map types with two sides each give 22 names; a clip shared by two of them would
    // shrink the set.
    std::set<std::string> clips;
    for (const char* mapType : {"skeeters", "alps", "arctic", "desert", "emerald", "forest", "holland", "japan", "maya",
                                "route66", "tropical"}) {
        clips.insert(HoleInOutAnimation::getLeftZorrelForMapType(mapType)->name());
        clips.insert(HoleInOutAnimation::getRightZorrelForMapType(mapType)->name());
    }
    EXPECT_EQ(clips.size(), 22u);
    // A map type outside the list above falls back to the skeeters pair.
    EXPECT_EQ(HoleInOutAnimation::getLeftZorrelForMapType("mayan")->name(),
              HoleInOutAnimation::getLeftZorrelForMapType("skeeters")->name());
    EXPECT_EQ(log.lines(Log::Level::Warning), std::vector<std::string>{});
}

TEST_F(Zorrels, OneHoldsItsPoseUntilItPopsOut) {
    const size_t before = atlases();
    const auto zorrel = stage->addChild(HoleInOutAnimation::getRightZorrelForMapType("alps"));
    zorrel->setY(300);
    zorrel->setVisible(false);
    zorrel->Play();
    advanceSeconds(6);
    // Play has to undo the setVisible(false) above, and the finished clip stays on the stage.
    EXPECT_TRUE(zorrel->visible() && zorrel->parent() && !zorrel->isPlaying());

    zorrel->PopOut();
    advanceSeconds(0.5);
    EXPECT_EQ(zorrel->y(), 650);
    EXPECT_FALSE(zorrel->parent());
    EXPECT_EQ(atlases(), before);
}

TEST_F(Zorrels, ACelebrationStartsItsJumpsOnCueAndLeavesNothingBehind) {
    // These star counts have no celebration, so the result is null.
    for (const int stars : {-1, 0, 4}) EXPECT_FALSE(HoleInOutAnimation::getHoleOutAnimationForResult(stars));

    const size_t before = atlases();
    for (const auto& [stars, cue] : {std::pair(1, 15), std::pair(3, 28)}) {
        const auto party = stage->addChild(HoleInOutAnimation::getHoleOutAnimationForResult(stars));
        // Only direct children count; one that is no Animation gives null and is skipped.
        const auto shownAndMoving = [&] {
            return std::ranges::count_if(party->children(), [](const Ref<GlimElement>& child) {
                const auto actor = child.as<Animation>();
                return actor && actor->visible() && actor->isPlaying() &&
                       actor->name().find("Jump") != std::string::npos;
            });
        };
        party->Play();
        ASSERT_TRUE(runUntil([&] { return shownAndMoving() > 0; }));
        // runUntil stops once a jump shows, so this is the frame that started it.
        EXPECT_EQ(party->currentFrame(), cue);
        EXPECT_GT(atlases(), before);

        ASSERT_TRUE(runUntil([&] { return !party->parent(); }));
        party->Cleanup();
        // Checked in each round, so the second starts from the same count.
        EXPECT_EQ(atlases(), before) << stars;
    }
    EXPECT_EQ(log.lines(Log::Level::Warning), std::vector<std::string>{});
}

} // namespace
