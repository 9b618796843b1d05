// A jaguar that lies on a maya altar, and now and then, or when tapped, yawns with a snap or lights up its eyes.
#pragma once

#include "base/Subscription.h"
#include "pelmo/map/creatures/MapAnimation.h"

class MayaJaguar : public MapAnimation {
public:
    MayaJaguar(int number, MapAnimationGroup& group);

    bool acting() const { return _acting; }
    void start() override;
    void cleanup() override;

private:
    Ref<Animation> addAt(MapAnimationGroup& group, const std::string& clip, const std::string& place);
    void scheduleNextCheck();
    void checkForAction();
    void chomp();
    void light();
    void act(const Ref<Animation>& action);
    void finishAction();
    void onTap();

    Ref<Animation> _still;
    Ref<Animation> _chomp;
    Ref<Animation> _light;
    bool _acting = false;
    Subscription _taps;
};
