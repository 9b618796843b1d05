// Megas, the shows that clear cards by themselves: their base, and the selector that holds the current one.
#include "pelmo/table/powerups/MegaPowerup.h"

#include "base/Immortal.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/table/powerups/CardsGoneWild.h"
#include "pelmo/table/powerups/RarezuZererav.h"

#include <array>

namespace {

// Keeps at most one current mega in a shared Selector and forwards start, activate and stop to it.
// setType() makes the mega and swaps it in through replaceCurrent(), which cleans up the former
// one. A mega that is done calls finish(), which empties the selector before the completion runs,
// so the completion may set a new mega.
constexpr std::array PURCHASE_ROTATION{MegaPowerup::TYPE_GOPHER_RAMPAGE};

// A kind without a show: it never runs, and never completes.
class LuckyShot : public MegaPowerupBase {
    // Drops the selector's reference to this very object. The local one in MegaPowerup::activate()
    // keeps it alive until the call returns.
    void activate() override { MegaPowerup::setType(MegaPowerup::TYPE_NONE); }
};

// `current` owns the mega, while `running` only watches it and doesn't keep it alive.
struct Selector {
    Ref<MegaPowerupBase> current;
    WeakRef<MegaPowerupBase> running;
    MegaPowerup::Type type;
    MegaPowerup::Type purchase;
    size_t nextPurchase = 0;
    bool hasUsedMega = false;
};

Selector& selector() {
    return immortal<Selector>();
}

void replaceCurrent(const Ref<MegaPowerupBase>& mega) {
    selector().running.reset();
    // The successor is in place before the former's cleanup() runs, so a look at the selector from
    // there finds the new mega.
    if (const auto former = std::exchange(selector().current, mega)) former->cleanup();
}

} // namespace

void MegaPowerupBase::start(double, const Callback<>& onComplete, bool startInPreview) {
    setOnComplete(onComplete);
    _previewing = startInPreview;
}

void MegaPowerupBase::finish() {
    // The selector may hold the last reference, and _onComplete is still needed after it lets go.
    const Ref<MegaPowerupBase> self = this;
    // A mega that has been replaced already must not clear away its successor.
    if (selector().current == self) MegaPowerup::cleanup();
    _onComplete.callOnce();
}

namespace MegaPowerup {

void setType(const Type& type) {
    // Recorded even when no mega is made for it. "none" removes the mega but stays as the type,
    // whereas cleanup() leaves the type empty.
    selector().type = type;
    if (type == TYPE_NONE) replaceCurrent({});
    if (type == TYPE_CARDS_GONE_WILD) replaceCurrent(make<CardsGoneWild>());
    if (type == TYPE_GOPHER_RAMPAGE) replaceCurrent(make<RarezuZererav>());
    if (type == TYPE_LUCKY_SHOT) replaceCurrent(make<LuckyShot>());
    if (type && usesMegaMeter(*type)) selector().hasUsedMega = true;
}

Type getType() {
    return selector().type;
}

Ref<MegaPowerupBase> getPowerUp() {
    return selector().current;
}

void start(double powerLevel, const Callback<>& onComplete, bool startInPreview) {
    if (const auto mega = getPowerUp()) mega->start(powerLevel, onComplete, startInPreview);
}

void activate() {
    if (const auto mega = getPowerUp()) mega->activate();
}

void stop() {
    if (const auto mega = getPowerUp()) mega->stop();
}

void cleanup() {
    replaceCurrent({});
    selector().type.reset();
}

void preview(const std::string& type, double powerLevel) {
    // Without this, an unknown type would leave the former mega in place, and start() would put
    // that one into preview.
    cleanup();
    setType(type);
    start(powerLevel, {}, true);
}

void endPreview(bool startMega, const Callback<>& onComplete) {
    const auto mega = getPowerUp();
    if (!mega) return;
    // An empty callback leaves the earlier completion standing. With no current mega the function
    // has already returned, and the callback is never run.
    if (onComplete) mega->setOnComplete(onComplete);
    startMega ? mega->endPreview() : mega->stop();
}

void setCurrentlyActive(const Ref<MegaPowerupBase>& mega) {
    selector().running = mega;
}

bool isCurrentlyActive() {
    return static_cast<bool>(selector().running);
}

void setCurrentPurchase(const Type& type) {
    selector().purchase = type;
}

Type getCurrentPurchase() {
    return selector().purchase;
}

std::string purchaseRandomPowerup() {
    // The counter only grows and the remainder wraps it: with a single entry, 0, 1 and 2 all give
    // index 0.
    const std::string type = PURCHASE_ROTATION[selector().nextPurchase++ % PURCHASE_ROTATION.size()];
    setCurrentPurchase(type);
    setType(type);
    return type;
}

bool usesMegaMeter(std::string_view type) {
    return type == TYPE_CARDS_GONE_WILD || type == TYPE_GOPHER_RAMPAGE;
}

bool hasUsedMega() {
    return selector().hasUsedMega;
}

Ref<GlimTexture> getCardTexture(std::string_view type) {
    if (usesMegaMeter(type)) return Textures::Cards->getTexture("card_vave");
    return type == TYPE_LUCKY_SHOT ? Textures::Cards->getTexture("card_luckyShot") : nullptr;
}

Ref<GlimImage> getCardImage(std::string_view type) {
    const Ref<GlimTexture> texture = getCardTexture(type);
    return texture ? make<GlimImage>(texture) : nullptr;
}

} // namespace MegaPowerup
