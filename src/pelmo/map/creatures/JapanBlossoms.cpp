/*
 * Keeps background petals going round in four phases and plays single drifts in front. For the
 * background, the constructor makes one hidden drift per clip and phase; runPhase replays one
 * phase and books the next, with the fourth leading back to the first. That round has no end of
 * its own, so cleanup() must break it, whereas a foreground drift plays once and completes.
 */
#include "pelmo/map/creatures/JapanBlossoms.h"

#include "pelmo/map/creatures/MapAnimationGroup.h"
#include "zeph/TimeMan.h"

#include <algorithm>

namespace {

std::vector<std::string> numbered(const std::string& stem, int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back(stem + std::to_string(i));
    return names;
}

// By version: three of the crowns reuse the drifts of others.
constexpr int FOREGROUND_CLIPS[] = {1, 2, 3, 4, 5, 6, 3, 6, 5};

} // namespace

JapanBlossomDrifts::JapanBlossomDrifts(const std::vector<std::string>& clips, const std::string& place,
                                       MapAnimationGroup& group) {
    const int perPhase = static_cast<int>(clips.size());
    for (int phase = 0; phase < 4; ++phase) {
        for (int i = 0; i < perPhase; ++i) {
            const auto drift = addAnimation(group.getAutoAnimation(clips[i]));
            // The numbers run on from phase to phase. With six clips, the fourth clip (i = 3) of
            // the third phase (phase = 2) goes to 6 * 2 + 3 + 1 = 16.
            group.setElementMatrix(drift, place + std::to_string(perPhase * phase + i + 1));
            drift->setVisible(false);
            _phases[phase].push_back(drift);
        }
    }
    runPhase(1);
}

void JapanBlossomDrifts::runPhase(int number) {
    const auto& drifts = _phases.at(number - 1);
    for (const auto& drift : drifts) {
        // A plain pointer, because a Ref captured in the drift's own callback would make the drift
        // hold itself alive.
        Animation* const self = drift.get();
        drift->SetOnComplete([self] { self->setVisible(false); });
        drift->setVisible(true);
        // The same drifts serve every round, so each has to be rewound before it plays again.
        drift->Reset();
        drift->Play();
    }
    switch (number) {
    case 1: return TimeMan::callAfter({this, &JapanBlossomDrifts::phase2}, LIGHT_DELAY_2);
    case 2: return TimeMan::callAfter({this, &JapanBlossomDrifts::phase3}, LIGHT_DELAY_3);
    case 3: return TimeMan::callAfter({this, &JapanBlossomDrifts::phase4}, LIGHT_DELAY_4);
    default: return TimeMan::callAfter({this, &JapanBlossomDrifts::phase1}, LIGHT_DELAY_1);
    }
}

void JapanBlossomDrifts::cleanup() {
    MapAnimation::cleanup();
    // Whichever phase is pending must go. With the lists cleared, a phase left booked would show
    // nothing, yet still book its successor.
    TimeMan::cancelCall({this, &JapanBlossomDrifts::phase1});
    TimeMan::cancelCall({this, &JapanBlossomDrifts::phase2});
    TimeMan::cancelCall({this, &JapanBlossomDrifts::phase3});
    TimeMan::cancelCall({this, &JapanBlossomDrifts::phase4});
    for (auto& drifts : _phases) drifts.clear();
}

// Six clips over four phases need the places inst_lt1 to inst_lt24.
JapanBlossomBG::JapanBlossomBG(MapAnimationGroup& group)
    : JapanBlossomDrifts(numbered("ma_japan_drift", 6), "inst_lt", group) {
    setName("blossomsLight");
}

// Five clips over four phases need the places inst_dk1 to inst_dk20.
JapanBlossomBGDk::JapanBlossomBGDk(MapAnimationGroup& group)
    : JapanBlossomDrifts(numbered("ma_japan_driftDk", 5), "inst_dk", group) {
    setName("blossomsDeep");
}

JapanBlossomForeground::JapanBlossomForeground(int version, MapAnimationGroup& group) {
    setName("inst_blossom" + std::to_string(version));
    // Version 7 takes clip 3. The clamp keeps the index inside the table, so 12 reads the ninth
    // entry, clip 5; the name keeps the number as given.
    const int clip = FOREGROUND_CLIPS[std::clamp(version, 1, 9) - 1];
    const auto drift = addAnimation(group.getAutoAnimation("ma_japan_driftFG" + std::to_string(clip)));
    group.setElementMatrix(this, name());
    drift->SetOnComplete({this, &JapanBlossomForeground::complete});
    drift->Play();
}
