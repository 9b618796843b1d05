// The tiles of the daily challenge's strip: a poster, and one for each day.
#pragma once

#include "pelmo/ui/dialogs/DialogComponents.h"

class GenericEaser;
namespace msg {
class Prize;
}

// The origin is at the bottom centre. The dialog owns the textures.
class DailyTile : public GlimElementContainer {
public:
    static Ref<DailyTile> createPoster(DialogComponents& dialog);

    DailyTile();

    // Degrees.
    void wiggle(double energy);
    virtual void cleanup() {}

protected:
    // All that moves as one. Its units are those of the tile's clip.
    Ref<GlimElementContainer> _face;
};

class DailyRewardTile : public DailyTile {
public:
    // Days count from 0. `prize` is null beyond the ladder. With `completed`, today's check is yet to be stamped on.
    DailyRewardTile(DialogComponents& dialog, int day, const msg::Prize* prize, bool completed);
    ~DailyRewardTile() override;

    bool isToday() const { return _isToday; }
    bool checkShowing() const { return _checkShowing; }

    // ---- Today's tile

    // Pulses and bounces until clean-up.
    void animate();
    void setTimeRemaining(double millis);
    void runClaimPrizeAnimation(const Callback<>& onComplete);
    void cleanup() override;

private:
    void prepareCheckMark(DialogComponents& dialog, int day);
    void listenForTaps(const msg::Prize& prize);
    void scaleBounce();
    void strike(double degrees, double seconds);

    bool _isToday;
    bool _checkShowing;
    Ref<GlimImage> _image;
    Ref<GlimTextRendered> _timeText;
    Ref<GlimElementContainer> _sparkles;
    Ref<GlimImage> _checkMark;
    Ref<GlimTexture> _bareTile;
    WeakRef<GenericEaser> _pulse;
    std::optional<double> _pressX;
};
