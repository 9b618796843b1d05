// A train of medals or season icons that flies over everything, one every tenth of a second.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

// It lies on the stage's top layer from its start to the last landing, and needs no keeping.
class MedalFlight : public GlimElementContainer {
public:
    static constexpr int MAX_SEASON_FLY_COUNT = 10;

    // Where a dialog takes season icons: a point of its own space, and the scale of its icon.
    struct Landing {
        Point point;
        double scale = 1;
    };
    // Their owners are kept alive until the flight ends. They run in this order.
    struct Callbacks {
        Callback<> onEach{};
        Callback<> onFirst{};
        Callback<> onLast{};
    };
    // In the top layer's space.
    struct Path {
        Point origin, mid1, mid2, target;
        double startScale = 1;
        double peakScale = 1;
    };

    // Points are in viewport pixels. At least one image flies.
    static Ref<MedalFlight> flyMedals(Point from, Point to, int numMedals, const Callbacks& callbacks);
    static Ref<MedalFlight> flySeasonPoints(Point from, Point to, double startScale, int numSeasonPoints, int iconID,
                                            const Callbacks& callbacks);

    MedalFlight(Ref<GlimTexture> texture, bool ownsTexture, const Path& path, int count, const Callbacks& callbacks);
    ~MedalFlight() override;

    bool flying() const { return _stillToLand > 0; }
    // Takes the images away, and never calls back.
    void cancel();

private:
    void launch();
    void onArrival(const Ref<GlimImage>& image);

    Ref<GlimTexture> _texture;
    bool _ownsTexture;
    Path _path;
    int _stillToLaunch;
    int _stillToLand;
    Callbacks _callbacks;
};
