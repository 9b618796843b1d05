// The tokens that a feature's introduction throws over the screen, and their way into the counter.
#include "glimmet/GlimStage.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/effects/BezierTranslate.h"
#include "pelmo/effects/ParticleBurst.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/topbar/NewFeatureDialog.h"
#include "platform/Random.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

#include <cmath>
#include <numbers>

namespace {

// Throws tokens from a point in two hops, then sends them to the counter on the top bar, one by
// one on a tap or all together. Each token lives on the stage's top layer and is listed in
// _tokensContainer until it is banked or cleared. The last one banked leads to finishCollecting,
// which shows the balance and calls onTokensCollected once. Closing the dialog at any point goes
// through clearTokens, which stops whatever still moves.
constexpr double TOKEN_SCALE = 0.35;
constexpr double SPREAD_DEGREES = 15;
constexpr double THROW_DISTANCE = 204;
constexpr double THROW_SPREAD = 50;
// The part of the distance that the first hop covers.
constexpr double FIRST_HOP = 0.66;
constexpr double SECOND_HOP_TOP = 100;

constexpr double HOP_SECONDS = 0.5;
constexpr double BURST_SECONDS = 0.1;
constexpr double SECONDS_AFTER_TAP = 5;

// With next() between 0 and 1 the result lies between spread and -spread: 0.25 and a spread of 50
// give 50 - 25, or 25.
double within(double spread) {
    return spread - 2 * spread * platform::Random::next();
}

} // namespace

// Has one path, one tween and one wait at a time.
struct NewFeatureDialog::Token : GlimImage {
    Token(const Ref<GlimTexture>& texture, int value)
        : GlimImage(texture)
        , worth(value) {
        setName(std::to_string(value));
        // Takes no taps until its second hop has ended.
        setInteractive(false);
    }

    void hop(Point bend, Point end, const Callback<>& onDone) {
        path =
            make<BezierTranslate>(this, position(), bend, end, std::nullopt, HOP_SECONDS, GenericEaser::LINEAR, onDone);
    }

    void swell(double scale) {
        // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage): the analyzer takes the token for null once it is a Ref
        const auto shrink = [this] { tween = GenericEaser::scaleTo(this, 1, 1, HOP_SECONDS / 2); };
        // Growing and shrinking take a quarter of a second each, together as long as one hop. The
        // shrinking replaces tween, so clearAnimations stops whichever of the two is running.
        tween = GenericEaser::scaleTo(this, scale, scale, HOP_SECONDS / 2, GenericEaser::LINEAR, {this, shrink});
    }

    // Also cancels a departure that has not begun, so a token sent twice starts and lands once.
    void clearAnimations() {
        if (const auto running = path.lock()) running->stop();
        stopTween(tween);
        if (departure) TimeMan::cancelCall(departure);
    }

    const int worth;
    WeakRef<BezierTranslate> path;
    WeakRef<GenericEaser> tween;
    Callback<> departure;
};

// A total of 12 in at most 5 drops gives five tokens of 12 / 5 = 2; a total of 3 gives three
// tokens of 1. With the default interval five tokens start at 0, 0.5, 1, 1.5 and 2 seconds. A
// total or a maximum of zero throws none.
void NewFeatureDialog::spawnTokensAt(Point startPoint, double angle, int totalValue, int maxDrops, double interval) {
    for (int drop = 0; drop < std::min(maxDrops, totalValue); ++drop) {
        const double radians = (angle + within(SPREAD_DEGREES)) * std::numbers::pi / 180;
        const Point way = Point{std::cos(radians), std::sin(radians)} * (THROW_DISTANCE + within(THROW_SPREAD));
        const int value = std::max(1, totalValue / maxDrops);
        const auto add = [=, this] { addToken(startPoint, startPoint + way * FIRST_HOP, startPoint + way, value); };
        TimeMan::callAfter({this, add}, interval * drop);
    }
}

void NewFeatureDialog::addToken(Point startPoint, Point bouncePoint, Point endPoint, int value) {
    // Drops are timed ahead, so one may come due after the dialog has begun to close.
    if (isClosing()) return;
    if (!_tokenTexture) {
        NewDialogElementInfo size;
        size.setScale({TOKEN_SCALE, TOKEN_SCALE});
        _tokenTexture = prepareComponent("link_silverToken", 1, {}, &size);
    }
    const auto token = GlimStage::current()->getLayerTop()->addChild(make<Token>(_tokenTexture, value));
    // The token's own listener and animations use the bare pointer, as a Ref kept in them would
    // make the token hold itself.
    Token* const own = token.get();
    token->setPosition(startPoint);
    keep(token->addEventListener(MouseEvent::MOUSE_DOWN, {this, [this, own] { onClickToken(own); }}));
    _tokensContainer.emplace_back(token);

    const auto settle = [own] {
        own->tween = GenericEaser::wiggle(own);
        own->setInteractive(true);
    };
    const auto hopAgain = [=] { own->hop({endPoint.x, SECOND_HOP_TOP}, endPoint, {own, settle}); };
    // The bend at y 0 pulls the first hop high; the second starts where this one ends.
    token->hop({(startPoint.x + bouncePoint.x) / 2, 0}, bouncePoint, {own, hopAgain});
    token->swell(1.25);
}

bool NewFeatureDialog::startCollectingTokens(double delay) {
    // Collecting starts now, so the wait that a tap began is no longer needed.
    TimeMan::cancelCall({this, &NewFeatureDialog::collectAfterWait});
    if (_tokensContainer.empty()) {
        finishCollecting();
        return false;
    }
    int place = 0;
    // Counting starts at one: with a delay of 0.1, three tokens leave after 0.1, 0.2 and 0.3
    // seconds.
    for (const auto& token : _tokensContainer) flyTokenToBank(token.as<Token>(), delay * ++place);
    return true;
}

void NewFeatureDialog::onClickToken(const Ref<Token>& token) {
    // One tap is enough in the end: tokens still lying there after five seconds follow by
    // themselves.
    TimeMan::callAfter({this, &NewFeatureDialog::collectAfterWait}, SECONDS_AFTER_TAP);
    flyTokenToBank(token, 0);
}

void NewFeatureDialog::flyTokenToBank(const Ref<Token>& token, double delay) {
    token->setInteractive(false);
    // A token may be sent off in the middle of a hop, and two paths would fight over its position.
    token->clearAnimations();
    const auto depart = [this, own = token.get()] {
        // Worked out at departure and not when the call is planned, so it holds for where the
        // counter stands by then.
        const Point target = own->parent()->globalToLocal(TopBar::port().getTokensIconPos());
        const Point bend{own->x(), AppBase::ScreenHeight / 2.0};
        own->path = make<BezierTranslate>(own, own->position(), bend, bend, target, HOP_SECONDS, GenericEaser::ACCEL,
                                          Callback<>{this, [this, own] { onTokenBanked(own); }});
        own->swell(1.5);
    };
    // Stored before it is scheduled, as clearAnimations cancels the call through this very
    // callback.
    token->departure = {this, depart};
    TimeMan::callAfter(token->departure, delay);
}

void NewFeatureDialog::onTokenBanked(const Ref<Token>& token) {
    burstAt(GlimStage::current()->getLayerTop(), token->position(), Particles::LuckyConfig, BURST_SECONDS);
    SoundEffects::play(SoundEffects::ScoreUIGetStar1);
    token->removeFromParent();
    // The Ref in the argument keeps the token alive after it leaves the layer and the list, so its
    // worth can still be read below.
    std::erase(_tokensContainer, Ref<GlimImage>(token));
    TopBar::port().incrementTokens(token->worth);
    SoundEffects::play(SoundEffects::AddCoins);
    if (_tokensContainer.empty()) finishCollecting();
}

void NewFeatureDialog::finishCollecting() {
    // Both the last landing and an empty collection lead here, and the flag lets just one of them
    // through.
    if (isClosing() || std::exchange(_tokensCollected, true)) return;
    TopBar::port().forceUpdateTokens();
    clearTokens();
    // Comes last, because by default it closes the dialog.
    onTokensCollected();
}

void NewFeatureDialog::clearTokens() {
    TimeMan::cancelCall({this, &NewFeatureDialog::collectAfterWait});
    // The list is emptied before the loop. The tokens are children of the top layer and would stay
    // on the screen after the dialog.
    for (const auto& token : std::exchange(_tokensContainer, {})) {
        token.as<Token>()->clearAnimations();
        token->removeFromParent();
    }
}
