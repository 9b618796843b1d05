// A burst of coins that fly to a fixed destination.
#include "pelmo/screens/wheel/CoinStream.h"

#include "glimmet/elements/GlimImage.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "pelmo/assets/Textures.h"
#include "zeph/Util.h"

#include <cmath>

namespace {

// Units and seconds.
constexpr double ACCELERATION = 2600;
// Upward speed at which a falling coin starts; y grows downwards.
constexpr double TOSS_SPEED = 800;
// Each coin starts this much after the one before: the tenth waits 0.09 seconds.
constexpr double STAGGER = 0.01;
constexpr double TIME_SPREAD = 0.25;

} // namespace

CoinStream::CoinStream(Point destination, int coinCapacity)
    : _destination(destination) {
    growPool(coinCapacity);
}

// Resets the whole pool. Coins of an earlier burst that were still flying vanish without a
// `coinHit`, and those beyond `numCoins` stay hidden.
void CoinStream::streamCoins(int numCoins, Point source) {
    growPool(numCoins);
    const Point way = _destination - source;
    _greatestDistance = std::abs(way.y);
    const bool falls = way.y > 0;
    // Time to cover the height under constant acceleration. A fall of 500 takes (800 + 1800) /
    // 2600 = 1 second, toss included; a rise starts from rest, so 1300 also takes 1 second.
    const double baseTime =
        falls ? (TOSS_SPEED + std::sqrt(TOSS_SPEED * TOSS_SPEED + 2 * ACCELERATION * way.y)) / ACCELERATION
              : std::sqrt(2 * _greatestDistance / ACCELERATION);

    for (int index = 0; index < std::ssize(_coins); ++index) {
        Coin& coin = _coins[index];
        coin.image->setVisible(false);
        coin.active = index < numCoins;
        if (!coin.active) continue;
        const double time = baseTime * (1 + Util::randSpread(TIME_SPREAD));
        // The vertical speed is solved from the coin's own time: 500 down in 1 second gives 500 -
        // 1300 = -800, the toss. With no height to cover the time is 0, and the test avoids
        // dividing by it.
        coin.velocity = {time > 0 ? way.x / time : 0, falls ? way.y / time - ACCELERATION * time / 2 : 0};
        coin.angularVelocity = Util::randSpread(720);
        coin.delay = STAGGER * index;
        coin.image->setRotation(Util::randSpread(180));
        coin.image->setPosition(source);
        coin.image->setScale(StartScale);
    }
}

void CoinStream::frameUpdate(double deltaTime, const Callback<>& coinHit) {
    for (size_t index = 0; index < _coins.size(); ++index) {
        Coin& coin = _coins[index];
        if (!coin.active) continue;
        if (coin.delay > 0) {
            coin.delay -= deltaTime;
            continue;
        }
        coin.active = fly(coin, deltaTime);
        coin.image->setVisible(coin.active);
        // Keep this the last use of `coin`, and the loop by index: a callback that starts a new
        // burst may grow the vector and move its elements.
        if (!coin.active) coinHit();
    }
}

// The pool never shrinks; later bursts reuse its images.
void CoinStream::growPool(int count) {
    while (std::ssize(_coins) < count) {
        const auto image = addImage(Textures::MiscGame->getTexture("Coin"));
        image->center();
        image->setVisible(false);
        // Coins fly over the screen's buttons and must not catch their taps.
        image->setInteractive(false);
        _coins.push_back({image});
    }
}

bool CoinStream::fly(Coin& coin, double deltaTime) const {
    // Source and destination are level: the coin arrives on its first flying frame, and the scale
    // below is spared a division by zero.
    if (_greatestDistance == 0) return false;
    GlimImage& image = *coin.image;
    const double pull = image.y() < _destination.y ? ACCELERATION : -ACCELERATION;
    coin.velocity.y += pull * deltaTime;
    image.setPosition(image.position() + coin.velocity * deltaTime);
    image.setRotation(image.rotation() + coin.angularVelocity * deltaTime);
    // A tossed coin rises above its source, where the factor passes 1 and the scale goes beyond
    // StartScale.
    image.setScale(std::lerp(EndScale, StartScale, std::abs(image.y() - _destination.y) / _greatestDistance));
    // It has arrived once it reaches or crosses the destination's height, seen from the side it
    // was on before this step.
    return pull > 0 ? image.y() < _destination.y : image.y() > _destination.y;
}
