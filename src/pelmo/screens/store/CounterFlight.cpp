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

namespace CounterFlight {
namespace {

constexpr int MAX_TOKEN_ANIMS = 20;
constexpr double STAGGER_SECONDS = 0.1;
constexpr double FLIGHT_SECONDS = 0.4;
constexpr Point SCATTER{20, 10};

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

void fly(const Kind& kind, const std::vector<int>& shares, Point from, const Callback<>& onDone) {
    if (shares.empty()) return onDone();
    const Ref<GlimElementContainer> layer = GlimStage::current()->getLayerTop();
    const Point start = layer->globalToLocal(from);
    const Point end = layer->globalToLocal((TopBar::port().*kind.target)());
    const Point bend{start.x + (end.x - start.x) / 6, end.y - (start.y - end.y) / 6};
    const auto clip = ClipLayout::createClip(kind.linkage);
    const Ref<GlimTexture> texture = GlimUtils::displayObjectToTexture(clip);

    for (size_t index = 0; index < shares.size(); ++index) {
        const auto image = make<GlimImage>(texture);
        image->setScale(kind.scale);
        image->setInteractive(false);
        const Callback<> land = [kind, image, share = shares[index], last = index + 1 == shares.size(),
                                 done = onDone.retained()] {
            (TopBar::port().*kind.increment)(share);
            SoundEffects::play(kind.sound);
            image->removeFromParent();
            if (!last) return;
            GlimUtils::disposeAtlases(image);
            TopBar::port().forceUpdateTokens();
            done();
        };
        const auto launch = [=] {
            image->setPosition(start + Point{Util::randSpread(SCATTER.x), Util::randSpread(SCATTER.y)});
            layer->addChild(image);
            make<BezierTranslate>(image, image->position(), bend, end, std::nullopt, FLIGHT_SECONDS,
                                  GenericEaser::LINEAR, land);
        };
        TimeMan::callAfter(launch, STAGGER_SECONDS * static_cast<double>(index));
    }
}

} // namespace

void giveLives(int count, Point from, const Callback<>& onDone) {
    fly(HEARTS, std::vector(static_cast<size_t>(std::max(count, 0)), 1), from, onDone);
}

void giveCoins(int count, Point from, const Callback<>& onDone) {
    fly(TOKENS, groupTokens(count), from, onDone);
}

std::vector<int> groupTokens(int count) {
    if (count <= 0) return {};
    const int each = std::max(count / MAX_TOKEN_ANIMS, 1);
    std::vector<int> shares(static_cast<size_t>(count / each), each);
    if (count % each > 0) shares.push_back(count % each);
    return shares;
}

} // namespace CounterFlight
