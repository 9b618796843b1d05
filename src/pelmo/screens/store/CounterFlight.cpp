// Bought lives and tokens, flying to their counter.
#include "pelmo/screens/store/CounterFlight.h"

#include "glimmet/GlimStage.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimImage.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/effects/BezierTranslate.h"
#include "pelmo/ui/dialogs/ClipLayout.h"
#include "platform/clips/MovieClip.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

#include <algorithm>

namespace CounterFlight {
namespace {

// Splits an amount into shares and sends an icon for each along a curve to the top bar, where
// landing adds the share to the counter. giveLives and giveCoins pick a Kind and the shares; fly
// draws the texture, makes a Flight and schedules the launches on the game clock. The last landing
// frees the texture, refreshes the token counter and calls back. A cleared clock goes through the
// same land method, whose landed flags keep a share from being counted twice.
constexpr int MAX_TOKEN_ANIMS = 20;
constexpr double STAGGER_SECONDS = 0.1;
constexpr double FLIGHT_SECONDS = 0.4;
constexpr Point SCATTER{20, 10};

// The member pointers let one flight serve both counters: target is asked once as the flight is
// set up, increment is called at each landing.
struct Kind {
    const char* linkage;
    double scale;
    const char* sound;
    Point (TopBar::*target)();
    void (TopBar::*increment)(int);
};

constexpr Kind HEARTS{"link_lifeIcon", 1, SoundEffects::GetHeart, &TopBar::getLivesIconsPos, &TopBar::incrementLives};
constexpr Kind TOKENS{"link_silverToken", 0.3, SoundEffects::AddCoins, &TopBar::getTokensIconPos,
                      &TopBar::incrementTokens};

// What is still in the air. A hole's end clears the game clock, its calls and its tweens, while a store stays open
// over the table, locked until its flight lands: what has not landed by then lands at once, so that the counter and
// the store's close come all the same.
struct Flight : RefCounted {
    Kind kind;
    std::vector<int> shares;
    std::vector<Ref<GlimImage>> images;
    std::vector<bool> landed;
    Callback<> done;
    Subscription cleared;

    void land(size_t index, bool heard = true) {
        if (landed[index]) return;
        landed[index] = true;
        (TopBar::port().*kind.increment)(shares[index]);
        if (heard) SoundEffects::play(kind.sound);
        // landAll also comes here for images whose launch has not yet put them on the layer.
        images[index]->removeFromParent();
        if (std::ranges::find(landed, false) != landed.end()) return;
        cleared.reset();
        // All images share one texture, so its atlas must wait for the last landing, and freeing
        // it through one image is enough.
        GlimUtils::disposeAtlases(images[index]);
        TopBar::port().forceUpdateTokens();
        std::exchange(done, {})();
    }

    void landAll() {
        // The last landing resets the listener, which holds a reference to this flight; self keeps
        // the flight alive until the loop is over.
        const Ref<Flight> self = this;
        for (size_t index = 0; index < shares.size(); ++index) land(index, false);
    }
};

void fly(const Kind& kind, const std::vector<int>& shares, Point from, const Callback<>& onDone, double after = 0) {
    if (shares.empty()) return onDone();
    const Ref<GlimElementContainer> layer = GlimStage::current()->getLayerTop();
    const Point start = layer->globalToLocal(from);
    const Point end = layer->globalToLocal((TopBar::port().*kind.target)());
    // The bend lies a sixth of the way across and a sixth of the height beyond the end: from 0,600
    // to 300,0 it is at 50,-100.
    const Point bend{start.x + (end.x - start.x) / 6, end.y - (start.y - end.y) / 6};
    const auto clip = ClipLayout::createClip(kind.linkage);
    const Ref<GlimTexture> texture = GlimUtils::displayObjectToTexture(clip);

    const auto flight = make<Flight>();
    flight->kind = kind;
    flight->shares = shares;
    flight->landed.assign(shares.size(), false);
    flight->done = onDone.retained();
    for (size_t index = 0; index < shares.size(); ++index) {
        const auto image = make<GlimImage>(texture);
        image->setScale(kind.scale);
        image->setInteractive(false);
        flight->images.push_back(image);
        const Callback<> land = [flight, index] { flight->land(index); };
        // The image joins the layer only at its launch, so icons that still wait their turn are
        // not seen at the start.
        const auto launch = [=] {
            image->setPosition(start + Point{Util::randSpread(SCATTER.x), Util::randSpread(SCATTER.y)});
            layer->addChild(image);
            make<BezierTranslate>(image, image->position(), bend, end, std::nullopt, FLIGHT_SECONDS,
                                  GenericEaser::LINEAR, land);
        };
        // With no extra delay the third icon leaves after 0.2 seconds and lands at about 0.6.
        TimeMan::callAfter(launch, after + STAGGER_SECONDS * static_cast<double>(index));
    }
    // Flight and listener hold each other until the last landing resets the subscription.
    flight->cleared = TimeMan::addEventListener(TimeMan::CLEAR, [flight] { flight->landAll(); });
}

} // namespace

// Each life is a share of its own, so 5 lives send five hearts; a negative count is taken as 0.
void giveLives(int count, Point from, const Callback<>& onDone, double after) {
    fly(HEARTS, std::vector(static_cast<size_t>(std::max(count, 0)), 1), from, onDone, after);
}

void giveCoins(int count, Point from, const Callback<>& onDone) {
    fly(TOKENS, groupTokens(count), from, onDone);
}

// The shares always add up to the count. 39 gives 39 single tokens, the most there can be; 107
// gives 107 / 20 = 5 for each, so 21 shares of 5 and a last one of 2.
std::vector<int> groupTokens(int count) {
    if (count <= 0) return {};
    const int each = std::max(count / MAX_TOKEN_ANIMS, 1);
    std::vector<int> shares(static_cast<size_t>(count / each), each);
    if (count % each > 0) shares.push_back(count % each);
    return shares;
}

} // namespace CounterFlight
