// Throwing, tapping and banking the tokens of a result.
#include "pelmo/screens/hole/TokenShower.h"

#include "glimmet/GlimStage.h"
#include "glimmet/MouseEvent.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/effects/BezierTranslate.h"
#include "pelmo/effects/ParticleBurst.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/screens/hole/ClipImage.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

#include <cmath>
#include <numbers>

namespace {

// Turns the tokens granted for a star into a few images that arc over the stage's top layer, land,
// and then fly to the top bar, where each adds its worth. A throw schedules its tokens one by one
// and a collection after them; a tap, that collection and a hurried finish all pass through
// flyTokenToBank, which lets a token through only once. A token stays in the list until its flight
// has shrunk away. When the list runs empty, releaseIfEmpty refreshes the top bar and runs the
// callback that waits for the bank.
constexpr double TOKEN_SCALE = 0.35;
constexpr int MOST_TOKENS = 8;
constexpr double BOUNCE_POINT = 0.66;
constexpr double ANGLE_SPREAD = 15;
constexpr double LENGTH_SPREAD = 50;

struct Throw {
    double degrees;
    double length;
};
// Indexed by star - 1, so throwForStar accepts stars 1 to 3 only.
constexpr Throw THROWS[] = {{120, 200}, {90, 204}, {45, 255}};

// Seconds.
constexpr double THROW_INTERVAL = 0.125;
constexpr double LEG_TIME = 0.5;
constexpr double SWELL_TIME = 0.25;
constexpr double SHRINK_TIME = 0.35;
constexpr double COLLECT_DELAY = 0.1;
constexpr double COLLECT_INTERVAL = 0.05;
constexpr double HURRIED_INTERVAL = 0.01;
constexpr double WAIT_AFTER_TAP = 5;

const Ref<GlimElementContainer>& topLayer() {
    return GlimStage::current()->getLayerTop();
}

} // namespace

// One flying image, with its value and weak handles to its running animations. An animation that
// has ended leaves an empty handle, which is why each is tested before use.
class TokenShower::Token : public GlimImage {
public:
    Token(const Ref<GlimTexture>& texture, int tokens)
        : GlimImage(texture)
        , worth(tokens) {}

    // Must run before the flight to the bank, or the throw, the swell and the wiggle would go on
    // changing the same position, scale and rotation.
    void clearTokenAnimations() {
        if (path) path->stop();
        if (tween) tween->terminate();
        if (turn) turn->terminate();
    }

    const int worth;
    // Set when the token is sent to the bank and not cleared again, so a tap followed by a
    // collection can't launch or count it twice.
    bool banking = false;
    WeakRef<BezierTranslate> path;
    WeakRef<GenericEaser> tween;
    WeakRef<GenericEaser> turn;
};

TokenShower::TokenShower()
    : _tokenTexture(clipTexture("link_silverToken", TOKEN_SCALE)) {}

TokenShower::~TokenShower() {
    _tokenTexture->atlas()->dispose();
}

void TokenShower::throwForStar(int star, int granted, Point start) {
    const int count = std::min(MOST_TOKENS, granted);
    // Whole division, at least 1. A grant of 40 gives 8 tokens of 5, and a grant of 3 gives 3
    // tokens of 1. A grant of 20 gives 8 tokens of 2, only 16 in all, so the top bar relies on the
    // forced update in releaseIfEmpty for the rest.
    const int worth = std::max(1, granted / MOST_TOKENS);
    const Throw& base = THROWS[star - 1];
    for (int index = 0; index < count; ++index) {
        // Star 2, for example, flies at 75 to 105 degrees over a length of 154 to 254.
        const double angle = (base.degrees + Util::randRange(-ANGLE_SPREAD, ANGLE_SPREAD)) * std::numbers::pi / 180;
        const double length = base.length + Util::randRange(-LENGTH_SPREAD, LENGTH_SPREAD);
        const Point end = start + Point{length * std::cos(angle), length * std::sin(angle)};
        TimeMan::callAfter({this, [this, start, end, worth] { addToken(start, end, worth); }}, THROW_INTERVAL * index);
    }
    // Raised now and not in addToken, as the tokens appear only later and isAnimating must already
    // be true in between.
    if (count > 0) _isAnimatingTokens = true;
    // For 8 tokens the last is thrown after 0.875 seconds and the collection comes after 1.1, so
    // late tokens are fetched while still in the air. A grant of nothing still schedules a
    // collection, without raising the flag.
    TimeMan::callAfter({this, &TokenShower::collectAtLeisure}, COLLECT_DELAY + THROW_INTERVAL * std::max(0, count));
}

void TokenShower::addToken(Point start, Point end, int worth) {
    // Throws that were scheduled before callWhenBanked or finish still arrive here, and must not
    // refill a list that is being emptied.
    if (!_throwing) return;
    const auto token = topLayer()->addChild(make<Token>(_tokenTexture, worth));
    token->setName("token");
    token->setPosition(start);
    token->setInteractive(false);
    _tokens.push_back(token);
    // The listener takes a plain pointer, since a Ref inside a listener that the token keeps could
    // make the token hold itself alive. A tap banks this token at once and leaves the others five
    // seconds before they are collected.
    token->keep(token->addEventListener(MouseEvent::MOUSE_DOWN,
                                        {this, [this, tapped = token.get()] {
                                             TimeMan::callAfter({this, &TokenShower::collectAtLeisure}, WAIT_AFTER_TAP);
                                             flyTokenToBank(tapped, 0);
                                         }}));

    // The bounce lies 66% of the way along the straight line: from (100, 300) to (200, 500) it is
    // at (166, 432).
    const Point bounce{std::lerp(start.x, end.x, BOUNCE_POINT), std::lerp(start.y, end.y, BOUNCE_POINT)};
    // The analyzer follows a Ref that is alive yet holds no object, which no Ref can be.
    // NOLINTBEGIN(clang-analyzer-core.CallAndMessage)
    const auto land = [token] {
        token->turn = GenericEaser::wiggle(token);
        // Tappable only once it has landed, and not at all if it is already on its way to the
        // bank.
        token->setInteractive(!token->banking);
    };
    // Started by the end of the first leg. It replaces the path handle, so clearTokenAnimations
    // stops whichever leg is running.
    const auto secondLeg = [token, bounce, end, land] {
        token->path = make<BezierTranslate>(token, bounce, Point{end.x, 100}, end, std::nullopt, LEG_TIME,
                                            GenericEaser::LINEAR, land);
    };
    token->path = make<BezierTranslate>(token, start, Point{(start.x + bounce.x) / 2, 0}, bounce, std::nullopt,
                                        LEG_TIME, GenericEaser::LINEAR, secondLeg);
    token->tween = GenericEaser::scaleTo(token, 1.25, 1.25, SWELL_TIME, GenericEaser::LINEAR, [token] {
        token->tween = GenericEaser::scaleTo(token, 1, 1, SWELL_TIME, GenericEaser::LINEAR);
    });
    // NOLINTEND(clang-analyzer-core.CallAndMessage)
}

// Meant for a shower that is animating: with the flag down, releaseIfEmpty returns before it
// reaches the action. If a collection is already scheduled, the action simply waits for it.
void TokenShower::callWhenBanked(const Callback<>& action) {
    _throwing = false;
    _queuedCloseFunction = action;
    // A token thrown after the last collection would otherwise keep the player waiting for ever.
    if (!TimeMan::callIsScheduled({this, &TokenShower::collectAtLeisure})) collectAtLeisure();
}

void TokenShower::finish() {
    _throwing = false;
    startCollectingTokens(HURRIED_INTERVAL);
}

void TokenShower::collectAtLeisure() {
    startCollectingTokens(COLLECT_INTERVAL);
}

void TokenShower::startCollectingTokens(double interval) {
    // This collection replaces a scheduled one, which would otherwise run again for nothing.
    TimeMan::cancelCall({this, &TokenShower::collectAtLeisure});
    int place = 0;
    // Flights start one interval apart: three tokens at leisure leave after 0.05, 0.10 and 0.15
    // seconds. flyTokenToBank only schedules the launch, so the list doesn't change under the
    // loop.
    for (const auto& token : _tokens) flyTokenToBank(token, ++place * interval);
    // Covers a collection that finds no token, as when throwing stopped before the first one
    // appeared; no flight would then end and release the callback.
    releaseIfEmpty();
}

void TokenShower::flyTokenToBank(const Ref<Token>& token, double wait) {
    if (std::exchange(token->banking, true)) return;
    token->setInteractive(false);
    token->clearTokenAnimations();
    TimeMan::callAfter({this, [this, token] { launchToBank(token); }}, wait);
}

// Two chains run side by side: the flight takes 0.5 seconds and adds the worth, while swelling and
// shrinking take 0.25 + 0.35 = 0.6 and then drop the token. The worth is thus meant to be counted
// before the list can run empty.
void TokenShower::launchToBank(const Ref<Token>& token) {
    const Point start = token->position();
    const Point control{start.x, AppBase::ScreenHeight / 2.0};
    const Point end = topLayer()->globalToLocal(TopBar::port().getTokensIconPos());
    make<BezierTranslate>(token, start, control, control, end, LEG_TIME, GenericEaser::ACCEL, [token, end] {
        burstAt(topLayer(), end, Particles::LuckyConfig, 0.1);
        SoundEffects::play("scoreUIGetStar1");
        SoundEffects::play("addcoins");
        TopBar::port().incrementTokens(token->worth);
    });

    const Callback<> banked{this, [this, token] {
                                std::erase(_tokens, token);
                                releaseIfEmpty();
                            }};
    const auto shrink = [token, banked] {
        GenericEaser::rotateTo(token, 70, SWELL_TIME, GenericEaser::ACCEL);
        GenericEaser::scaleTo(token, 1, 1, SHRINK_TIME, GenericEaser::LINEAR, banked, true);
    };
    GenericEaser::scaleTo(token, 1.5, 1.5, SWELL_TIME, GenericEaser::LINEAR, {this, shrink});
}

// Lowering the flag in the test makes the release happen once for each run of throws. The callback
// is moved out of its member before it is scheduled, so it can't run a second time.
void TokenShower::releaseIfEmpty() {
    if (!_tokens.empty() || !std::exchange(_isAnimatingTokens, false)) return;
    TopBar::port().forceUpdateTokens();
    if (_queuedCloseFunction) TimeMan::callAfterNextFrame(std::exchange(_queuedCloseFunction, {}));
}
