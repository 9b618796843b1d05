// A burst of coins that fly from a point to a fixed destination, pulled towards its height.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

// It has no clock: its owner advances it.
class CoinStream : public GlimElementContainer {
public:
    explicit CoinStream(Point destination, int coinCapacity = 10);

    // Cuts any earlier burst short.
    void streamCoins(int numCoins, Point source);
    // `coinHit` runs for each coin that arrives.
    void frameUpdate(double deltaTime, const Callback<>& coinHit = {});

    // At the source's height, and at the destination's.
    double StartScale = 1;
    double EndScale = 1;

private:
    struct Coin {
        Ref<GlimImage> image;
        bool active = false;
        Point velocity{};
        double angularVelocity = 0;
        double delay = 0;
    };

    void growPool(int count);
    // False once it has arrived.
    bool fly(Coin& coin, double deltaTime) const;

    Point _destination;
    double _greatestDistance = 0;
    std::vector<Coin> _coins;
};
