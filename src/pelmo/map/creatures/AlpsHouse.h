// One of the two alpine chalets: its lamps go on and off at random, and now and then its chimney smokes.
#pragma once

#include "pelmo/effects/animation/InstanceNamedAnimation.h"
#include "pelmo/map/creatures/MapAnimation.h"

// Two trails of puffs, every one of them drawn with the one puff picture; it plays once from the top.
class AlpsChimneySmoke : public InstanceNamedAnimation {
public:
    AlpsChimneySmoke();
    // Also disposes the puff picture.
    void Cleanup() override;

private:
    explicit AlpsChimneySmoke(Ref<GlimTexture> puff);

    Ref<GlimTexture> _puff;
};

// Both cycles run from construction, whether or not the map shows.
class AlpsHouse : public MapAnimation {
public:
    static constexpr int LIGHTS = 3;

    // `number` is 1 or 2.
    AlpsHouse(int number, MapAnimationGroup& group);

    bool smoking() const { return _smoke && _smoke->visible(); }
    bool lightIsOn(int light) const;
    void cleanup() override;

private:
    void scheduleChimney();
    void startChimney();
    void chimneyDone();
    void scheduleLights();
    void toggleLights();

    Ref<AlpsChimneySmoke> _smoke;
    std::vector<Ref<Animation>> _lights;
};
