/*
 * Runs a chain of timed checks, each of which books the next and may bring creatures out. The
 * factory builds a creature, the group takes it onto its layer, and its number stays taken until
 * it completes. Stopping cancels the pending check but keeps the taken numbers, since those
 * creatures are still out.
 */
#include "pelmo/map/creatures/MapAnimationSpawner.h"

#include "pelmo/map/creatures/MapAnimationGroup.h"
#include "zeph/TimeMan.h"

namespace {

constexpr int DIE_FACES = 20;
constexpr int DEBUG_WAIT_SECONDS = 2;

} // namespace

MapAnimationSpawner::MapAnimationSpawner(MapAnimationGroup& group, Factory createMapAnimation, const SpawnRules& rules)
    : _group(&group)
    , _createMapAnimation(std::move(createMapAnimation))
    , _rules(rules) {}

void MapAnimationSpawner::start() {
    if (!std::exchange(_running, true)) scheduleCheck();
}

void MapAnimationSpawner::stop() {
    _running = false;
    TimeMan::cancelCall({this, &MapAnimationSpawner::check});
}

void MapAnimationSpawner::cleanup() {
    stop();
    _numbersInPlay.clear();
}

bool MapAnimationSpawner::debugging() const {
    return _rules.debug || MapAnimation::GlobalDebug;
}

void MapAnimationSpawner::scheduleCheck() {
    TimeMan::callAfter({this, &MapAnimationSpawner::check},
                       debugging() ? DEBUG_WAIT_SECONDS : MapAnimation::RollDieMinMax(_rules.minWait, _rules.maxWait));
}

void MapAnimationSpawner::check() {
    // First, so that a creature that cannot be built does not end the spawning.
    scheduleCheck();
    // Outside debugging, a chance of 10 passes on rolls 1 to 10 of 20, so about half the checks go
    // on to roll a number.
    if (debugging()) {
        for (int number = _rules.minNumber; number <= _rules.maxNumber; ++number) spawnIfFree(number);
    } else if (MapAnimation::RollDieMinMax(1, DIE_FACES) <= _rules.spawnChance) {
        spawnIfFree(MapAnimation::RollDieMinMax(_rules.minNumber, _rules.maxNumber));
    }
}

void MapAnimationSpawner::spawnIfFree(int number) {
    if (_numbersInPlay.contains(number)) return;
    const Ref<MapAnimation> creature = _createMapAnimation(number, *_group.lock());
    _group->addMapAnimation(creature, _rules.layer);
    // Taken only after the factory and the group have succeeded, so a throw in either leaves the
    // number free.
    _numbersInPlay.insert(number);
    // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage): the analyzer takes a live Ref for one without an object
    creature->setOnComplete({this, [this, number, finished = WeakRef<MapAnimation>(creature)] {
                                 _group->removeMapAnimation(finished.lock());
                                 _numbersInPlay.erase(number);
                             }});
    // Started last, so that a creature which completes at once already has its handler and a
    // number to give back.
    creature->start();
}
