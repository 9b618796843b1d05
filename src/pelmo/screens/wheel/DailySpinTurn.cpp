// One spin of the prize wheel: the request, the credit, the stops and the show of the win.
#include "glimmet/elements/GlimImage.h"
#include "messages/Meanings.h"
#include "messages/proto/daily.pb.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/ports/Alerts.h"
#include "pelmo/model/player/Inventory.h"
#include "pelmo/model/player/ServerState.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/screens/wheel/CoinStream.h"
#include "pelmo/screens/wheel/DailySpin.h"
#include "pelmo/screens/wheel/SpinButton.h"
#include "pelmo/screens/wheel/SpinSigns.h"
#include "pelmo/screens/wheel/Wheel.h"
#include "pelmo/screens/wheel/WheelArt.h"
#include "pelmo/screens/wheel/WheelCharacters.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"
#include "zeph/console/Console.h"
#include "zeph/easing/GenericEaser.h"

namespace {

constexpr double FREE_RATE = 360;
constexpr double ROTATION_DURATION = 4;
constexpr double THREE_TURNS = 1080;
constexpr int TOKENS_PER_COIN = 500;
constexpr int MOST_COINS = 50;

// Tossed up and to the right, until it has fallen off the screen.
class TossedIcon : public GlimImage {
public:
    explicit TossedIcon(const Ref<GlimTexture>& texture)
        : GlimImage(texture) {
        const Point middle = texture->getBounds().center();
        setOffsetX(middle.x);
        setOffsetY(middle.y);
        setInteractive(false);
        setRotation(Util::randSpread(180));
        _frames = TimeMan::frameListen({this, &TossedIcon::fly});
    }

private:
    void fly(const UpdateEvent& frame) {
        constexpr double GRAVITY = 2000;
        _velocity.y += GRAVITY * frame.UpdateIdealDelta;
        setPosition(position() + _velocity * frame.UpdateIdealDelta);
        setRotation(rotation() + _spin * frame.UpdateIdealDelta);
        if (y() <= AppBase::ScreenHeight) return;
        removeFromParent();
        _frames.reset();
    }

    Point _velocity{Util::randRange(200, 300), -Util::randRange(600, 1200)};
    double _spin = Util::randRange(360, 1080);
    Subscription _frames;
};

// The claim of a spin is sent again, under the same id, by every spin until the server has answered it: a spin
// whose answer was lost is then shown by the next one, and granted once. The ids stay below 2^53, which a stored
// number holds exactly.
constexpr const char* PENDING_CLAIM = "spinClaimPending";
constexpr const char* LAST_CLAIM = "spinClaimLast";
constexpr uint32_t FIRST_CLAIMS = 1u << 30;

int64_t claimID() {
    Value& data = LocalStorage::Data();
    if (data[PENDING_CLAIM].isSet()) return data[PENDING_CLAIM].asInt64();
    // Apart from another device's, which counts from a start of its own.
    const int64_t id = data[LAST_CLAIM].isSet() ? data[LAST_CLAIM].asInt64() + 1 : 1 + Util::randUint(FIRST_CLAIMS);
    data.set(PENDING_CLAIM, static_cast<double>(id));
    data.set(LAST_CLAIM, static_cast<double>(id));
    LocalStorage::update();
    return id;
}

void forgetClaim() {
    LocalStorage::Data().erase(PENDING_CLAIM);
    LocalStorage::update();
}

} // namespace

void DailySpin::startWheel() {
    SoundEffects::play(SoundEffects::WheelSpin);
    if (_recoil) _recoil->terminate();
    _wheel->stopping = false;
    _wheel->setRotating(true);
    _lights->stop();
    _gopher->startJump();
    _dorabel->startBreezy();
    if (!_sequence.empty()) return makeForNextStop();

    _freeRate = _clockwise ? FREE_RATE : -FREE_RATE;
    msg::ClaimSpin claim;
    claim.set_claim_id(claimID());
    // A session lost to a bad network is made again, or every spin would fail until something else signs in.
    // The spin is claimed and its prize heard whatever becomes of the wheel.
    const ReplyContinuation<msg::ClaimSpin> onReply{this, &DailySpin::onSpinReply};
    ServerGate::ensureSignedIn(Callback<bool>(this, [claim, onReply](bool) {
                                   ServerGate::sendMessage(claim, onReply.retained());
                               }).retained());
}

// A spin that the server refused is not spent, and the wheel shows the spins that the player has; one that it left
// unanswered may have been granted, and is claimed again by the next spin, which brings its prize. Either way the
// player, who saw the wheel turn, is told why it stopped.
void DailySpin::onSpinReply(const ServerError* error, const msg::ClaimSpinReply* reply) {
    _freeRate = 0;
    if (reply) forgetClaim();
    if (!reply || !reply->has_spin()) {
        // Only the server's own refusal says that it did not take the spin: a request whose tries were lost, or whose
        // last try found no network, may have been taken by an earlier one.
        const bool unanswered = !reply && !(error && error->type == ServerError::SERVER);
        const char* told = unanswered ? "SPIN_UNANSWERED" : "SPIN_REFUSED";
        Alerts::port().tell(L[std::string(told) + "_TITLE"], L[std::string(told) + "_BODY"]);
        if (unanswered) return halt();
        // A refusal may come of spins spent elsewhere: the wheel stops, and comes back once it knows the spins that
        // the server holds, rather than offer one that it would refuse again.
        _wheel->setRotating(false);
        return PlayerItems::refresh([self = Ref<DailySpin>(this)] {
            if (Instance.get() == self.get()) self->halt();
        });
    }

    const auto plain = [](const msg::Prize& prize) { return Prize{prize.type(), prize.quantity(), prize.item_id()}; };
    PlayerItems::consumeSpin();
    ++SpinsGranted;
    std::ranges::transform(reply->spin().spin_sequence(), std::back_inserter(_sequence), plain);
    _total = plain(reply->spin().spin_total());
    credit(_total);
    makeForNextStop();
}

// A kind that the game does not know, a newer server's, gives nothing; its stops are shown all the same.
void DailySpin::credit(const Prize& prize) {
    using namespace PlayerItems;
    switch (prize.type) {
    case msg::Prize::COINS:
        _spinTokens = prize.quantity;
        _tokensSinceOpening = wrappingAdd(_tokensSinceOpening, prize.quantity);
        return setBucks(wrappingAdd(getTokens() - getEscrowTokens(), prize.quantity));
    case msg::Prize::TEES: return addTees(prize.quantity);
    case msg::Prize::ITEM: return addItemToInventory(prize.itemID, prize.quantity);
    case msg::Prize::SPINS: return setSpinCount(wrappingAdd(getSpinCount(), prize.quantity));
    default: Console::error("unsupported spin prize type " + std::to_string(prize.type));
    }
}

void DailySpin::makeForNextStop() {
    const bool free = _wheel->isFree();
    const std::optional<int> slot =
        _sequence.empty() ? std::nullopt : WheelSlots::chooseSlot(free, _sequence[0].type, _sequence[0].quantity);
    if (!slot) return runDown();
    GenericEaser::ease(_wheel, ROTATION_DURATION, Power(0, 3), {this, [this, slot] { onStop(*slot); }})
        ->addProp("rotation", Util::normalizeAngle(_wheel->rotation()),
                  WheelSlots::targetRotation(WheelSlots::of(free)[*slot], _clockwise));
}

void DailySpin::onStop(int slot) {
    // A refresh of the screen in mid-turn has let the stops go.
    if (_sequence.empty()) return halt();
    _wheel->setRotating(false);
    _wheel->stopping = true;
    const double recoil = (_clockwise ? -1 : 1) + _flipper->rotation() / 10;
    _recoil = GenericEaser::rotateTo(_wheel, _wheel->rotation() + recoil, 1.5, GenericEaser::ACCELDEACCEL);

    // The stop's own factor, which the slot nearest to it may not show, and no more all told than a win can carry.
    const WheelSlot& stoppedOn = WheelSlots::of(_wheel->isFree())[slot];
    if (_sequence[0].type == msg::Prize::MULTIPLIER) {
        const double product = static_cast<double>(_multiplier) * _sequence[0].quantity;
        _multiplier = static_cast<int>(Meaning::WIN_FACTOR.bounded(product));
    }
    _sequence.erase(_sequence.begin());
    const auto stopSound = SoundEffects::play(SoundEffects::WheelStop);
    if (!_wheel->isFree()) _lights->start(stoppedOn.light);
    _wheel->animatePrizeIcon(slot);
    const auto image = _wheel->getPrizeImage(slot);
    const Point icon = image ? image->position() : _wheel->position();

    if (!_sequence.empty()) {
        const auto again = [this, stopSound] {
            if (stopSound) stopSound->fadeOut(0.3);
            startWheel();
        };
        TimeMan::callAfter({this, [this] { _signs->setMultiplier(_multiplier); }}, 0.6);
        return TimeMan::callAfter({this, again}, 1.5);
    }
    if (_total.type == msg::Prize::COINS) return presentTokens(icon);
    if (_total.type == msg::Prize::TEES) throwIcons(_art->texture("wheelToken_11"), icon);
    if (_total.type == msg::Prize::ITEM) throwIcons(Textures::getPremiumItemIconSmallTexture(_total.itemID), icon);
    resetState();
}

void DailySpin::presentTokens(Point from) {
    EventUtils::customEvent("Spin_Amount", _spinTokens, "", "Virtual_Economy", "Premium_Currency_Collect",
                            "Daily_Spin");
    const int coins = std::clamp(_spinTokens / TOKENS_PER_COIN, 1, MOST_COINS);
    const int single = _spinTokens / _multiplier;
    const auto addUp = [this] {
        _signs->updateTotalDelay = _multiplier >= 10 ? 0.1 : _multiplier >= 5 ? 0.2 : 0.3;
        // A spin may end on a multiplier, which the sign has yet to show.
        _signs->setMultiplier(_multiplier);
        _signs->addCurrentScoreToTotal(_spinTokens, {this, &DailySpin::resetState});
    };
    TimeMan::callAfter({this, [=, this] { _coins->streamCoins(coins, from); }}, 0.2);
    TimeMan::callAfter({this, [=, this] { _signs->setCurrentSpinScore(single); }}, 0.7);
    TimeMan::callAfter({this, addUp}, 1);
}

// One image for each unit won, as many at most as a shower has coins: a count from the server may run to millions.
void DailySpin::throwIcons(const Ref<GlimTexture>& texture, Point from) {
    if (!texture) return;
    const auto toss = [this, texture, from, count = std::min(_total.quantity, MOST_COINS)] {
        for (int index = 0; index < count; ++index) addChild(make<TossedIcon>(texture))->setPosition(from);
    };
    TimeMan::callAfter({this, toss}, 0.2);
}

// With no slot that shows the prize, the win, already credited, is shown on the signs alone. The wheel still
// takes as long to stop as it would have: a claim that comes sooner is taken for a retry of this one.
void DailySpin::runDown() {
    _sequence.clear();
    const double from = Util::normalizeAngle(_wheel->rotation());
    const double turns = (_clockwise ? 1 : -1) * (THREE_TURNS + Util::randNumber(360));
    GenericEaser::ease(_wheel, ROTATION_DURATION, Power(0, 3),
                       {this,
                        [this] {
                            refreshSigns();
                            halt();
                        }})
        ->addProp("rotation", from, from + turns);
}

void DailySpin::halt() {
    _wheel->setRotating(false);
    _wheel->stopping = true;
    resetState();
}
