/*
 * Builds the sweeps one at a time on a timer, then plays them in waves, each sweep starting a set
 * gap after the one before. When the last sweep of a wave starts, the next wave is scheduled after
 * a random wait. The group is held weakly, and loading stops if it has gone.
 */
#include "pelmo/map/creatures/ArcticSheen.h"

#include "pelmo/map/creatures/ArcticSheenAnimation.h"
#include "pelmo/map/creatures/MapAnimationGroup.h"
#include "zeph/TimeMan.h"

#include <algorithm>

ArcticSheen::ArcticSheen(MapAnimationGroup& group)
    : _group(&group) {
    setName("sheen");
    TimeMan::callAfter({this, &ArcticSheen::load}, LOAD_STEP);
}

void ArcticSheen::load() {
    const Ref<MapAnimationGroup> group = _group.lock();
    if (!group) return;
    if (numSweeps() >= NUM_SHEENS) return scheduleSheen();
    const auto sweep = _sweeps.emplace_back(make<ArcticSheenAnimation>(numSweeps() + 1, group));
    addAnimation(sweep);
    sweep->setVisible(false);
    TimeMan::callAfter({this, &ArcticSheen::load}, LOAD_STEP);
}

void ArcticSheen::scheduleSheen() {
    _index = 0;
    _nextStart = 0;
    const double wait = GlobalDebug ? RollDieMinMax(1, 2) : RollDieMinMax(MIN_DELAY, MAX_DELAY);
    TimeMan::callAfter({this, &ArcticSheen::sheen}, wait);
}

void ArcticSheen::sheen() {
    if (_index >= numSweeps()) return;
    if (_index == 0) _waveStart = TimeMan::getCurrTime();
    const auto& sweep = _sweeps[_index];
    sweep->setVisible(true);
    sweep->Reset();
    // The callback is stored in the sweep itself, so a strong reference here would keep the sweep
    // alive for good.
    sweep->SetOnComplete({this, [hidden = WeakRef<ArcticSheenAnimation>(sweep)] {
                              if (const auto done = hidden.lock()) done->setVisible(false);
                          }});
    sweep->Play();
    // The wait for the next wave counts from the start of the last sweep.
    if (++_index >= NUM_SHEENS) return scheduleSheen();
    // Counted from the start of the wave, so that waits rounded up to whole frames do not add up.
    _nextStart += FRAME_TIME * GAPS[_index - 1];
    // Gaps of 4 frames make the second and third sweeps due 4/24 and 8/24 of a second into the
    // wave. One already overdue starts without further wait.
    TimeMan::callAfter({this, &ArcticSheen::sheen}, std::max(0.0, _waveStart + _nextStart - TimeMan::getCurrTime()));
}

void ArcticSheen::cleanup() {
    MapAnimation::cleanup();
    _sweeps.clear();
    _group = {};
    TimeMan::cancelCall({this, &ArcticSheen::load});
    TimeMan::cancelCall({this, &ArcticSheen::sheen});
}
