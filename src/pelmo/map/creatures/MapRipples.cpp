/*
 * Keeps one ring for each spot and moves the rings between a pool and the spots. A repeating timer
 * rolls a spot; if it is free, the pool's last ring plays there, then returns to the pool on
 * completion and gives up the spot. The timer does not end by itself, so cleanup has to cancel it.
 */
#include "pelmo/map/creatures/MapRipples.h"

#include "base/Log.h"
#include "base/Value.h"
#include "pelmo/map/creatures/MapAnimationGroup.h"
#include "pelmo/map/creatures/Route.h"
#include "zeph/TimeMan.h"

#include <algorithm>

namespace {

constexpr const char* RING = "ma_forestRippleAnim";

} // namespace

MapRipples::MapRipples(std::string_view name, double scale, MapAnimationGroup& group)
    : _scale(scale) {
    setName(std::string(name));
    const Value& block = group.data(name);
    if (block.isAbsent()) Log::warning("Could not find the ripple spots " + std::string(name));
    _spots = Route::parsePoints(block["via"].asString());
    for (size_t spot = 0; spot < _spots.size(); ++spot) {
        const auto ring = addAnimation(group.getAutoAnimation(RING), false);
        ring->setScale(_scale);
        ring->SetRepeating(false);
        _pool.push_back(ring);
    }
    if (!_spots.empty()) TimeMan::callAfter({this, &MapRipples::spawnRipple}, SPAWN_INTERVAL, -1);
}

void MapRipples::spawnRipple() {
    // The pool is empty when every spot is in play, and also when there are no spots, so the roll
    // below never gets an empty range.
    if (_pool.empty()) return;
    const int spot = RollDieMinMax(0, numSpots() - 1);
    // A busy spot is not rolled again, so a filling field slows down: with 4 of 5 spots in play,
    // about one try in five opens a ring.
    if (std::ranges::find(_inPlay, spot) != _inPlay.end()) return;
    startRing(spot);
}

void MapRipples::startRing(int spot) {
    _inPlay.push_back(spot);
    const Ref<Animation> ring = std::exchange(_pool.back(), {});
    _pool.pop_back();
    // A reused ring has played to its end and been hidden, so it is rewound and shown before it
    // plays.
    ring->Reset();
    ring->setVisible(true);
    // The ring itself is held by the cleanup list: a strong hold here would keep it alive past cleanup.
    Animation* const finished = ring.get();
    ring->SetOnComplete([this, spot, finished] {
        std::erase(_inPlay, spot);
        finished->setVisible(false);
        _pool.emplace_back(finished);
    });
    ring->setPosition(_spots[spot]);
    ring->Play();
    // The newest ring lies over those that are fading.
    addChild(ring);
}

void MapRipples::cleanup() {
    MapAnimation::cleanup();
    TimeMan::cancelCall({this, &MapRipples::spawnRipple});
    _inPlay.clear();
    _pool.clear();
}

ForestRipples::ForestRipples(MapAnimationGroup& group, int number)
    : MapRipples("ma_forestRipples" + std::to_string(number), 1, group) {}

EmeraldRipples::EmeraldRipples(MapAnimationGroup& group, int number)
    : MapRipples("ma_emeraldRipples" + std::to_string(number), 0.5, group) {}
