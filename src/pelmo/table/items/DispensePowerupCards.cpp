// Deals rewards out of a little deck: each icon flies to its counter, or to the hole's store.
#include "pelmo/table/items/DispensePowerupCards.h"

#include "base/Log.h"
#include "base/Numbers.h"
#include "glimmet/GlimStage.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/elements/GlimRect.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/Platform.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/effects/BezierTranslate.h"
#include "pelmo/effects/Jitter.h"
#include "pelmo/effects/ParticleBurst.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/board/StageHold.h"
#include "pelmo/table/carousel/StoreInHoleBase.h"
#include "pelmo/table/carousel/StoreInHoleItemBase.h"
#include "pelmo/table/items/ItemIcons.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

namespace {

using namespace PremiumItems;

// Seconds.
constexpr double MOVE_TO_POSITION_TIME = 0.3;
constexpr double CARD_DISPENSE_TIME = 0.5;
constexpr double CARD_INTERVAL = 0.08;
// Caps the launches of a long deck: up to 62 icons keep the full interval of 0.08, while 100 icons
// go 5 / 100 = 0.05 apart.
constexpr double MAX_DEAL_TIME = 5;
constexpr double GROUP_PAUSE = 0.1;
constexpr double FADE_TIME = 0.2;

// An entry of more than twice this many units shares its icons among them, so that a deck of any count deals fewer
// than twice this many for each entry.
constexpr int SHARED_ICONS = 20;
constexpr double LIVES_OFFSET_X = 80;

// Empty for an item without a picture.
Ref<GlimTexture> drawIcon(int itemID) {
    if (itemID == ITEMID_LIFE) return ItemIcons::draw("link_lifeIcon", 1.5);
    if (itemID == ITEMID_TOKENS) return ItemIcons::draw("link_silverToken", 0.6);
    if (itemID == ITEMID_STAR) return ItemIcons::draw("link_starFull_thinBorder", 1.5);
    const std::string picture = ImageClassMap(itemID);
    return picture.empty() ? nullptr : ItemIcons::draw(picture);
}

} // namespace

// Entries are matched by index and join the deck in the order given. The constructor also puts the
// deck on the stage and sets it moving, so the whole run follows from here through timers and
// eases.
DispensePowerupCards::DispensePowerupCards(const std::vector<int>& itemIDs, const std::vector<int>& quantities,
                                           const DispenseOptions& options)
    : _options(options)
    , _distributeToStore(TolvanePelmo::CurrentBoard && !TolvanePelmo::CurrentBoard->GameOver) {
    _options.onComplete = options.onComplete.retained();
    _cardContainer = addChild(make<GlimElementContainer>());
    // Added after _cardContainer, so flying icons pass over the deck.
    _sentContainer = addChild(make<GlimElementContainer>());
    std::map<int, Ref<GlimTexture>> textures;
    for (size_t index = 0; index < itemIDs.size(); ++index) {
        addIcons(itemIDs[index], index < quantities.size() ? quantities[index] : 1, textures);
    }

    const Ref<GlimStage> screen = GlimStage::current();
    burstAt(screen->getDefaultUILayer(), options.startingPos, Particles::BombConfig, 0.2, Particles::BombTexture);
    if (options.darken) darkenScreen();
    screen->getLayerTop()->addChild(this);
    // Paired with the give in cleanup; _blocking remembers that it is still owed.
    StageHold::take();
    // The end of a hole drops every timed call, which would leave the screen dead.
    keep(TimeMan::addEventListener(TimeMan::CLEAR, {this, &DispensePowerupCards::abandon}));
    moveToPosition();
}

// A quantity of 45 has a share of 45 / 20 = 2, so the first icon is worth 1 and 22 more are worth
// 2 each: 23 icons for 45 units. Below 40 the share is 1, one icon for each unit. A quantity of
// zero or less adds no icon.
void DispensePowerupCards::addIcons(int itemID, int quantity, std::map<int, Ref<GlimTexture>>& textures) {
    Ref<GlimTexture>& texture = textures[itemID];
    if (!texture) texture = drawIcon(itemID);
    if (!texture) return Log::warning("Item " + std::to_string(itemID) + " has no picture to dispense");

    const int share = std::max(1, quantity / SHARED_ICONS);
    while (quantity > 0) {
        // The odd units go first.
        const int worth = quantity % share > 0 ? quantity % share : share;
        quantity -= worth;
        // Each new icon goes beneath the others, so the front of _deck is the top of the pile and
        // is dealt first.
        const auto image = _cardContainer->addChildAt(make<GlimImage>(texture), 0);
        image->setPosition(Jitter::range(-20, 20), Jitter::range(-20, 20));
        image->setRotation(Jitter::range(-8, 8));
        _deck.push_back({image, itemID, worth});
    }
}

// Looked up afresh at each use, because the board and its store may be gone by the time a timer or
// an ease ends.
Ref<StoreInHoleBase> DispensePowerupCards::store() const {
    return _distributeToStore && TolvanePelmo::CurrentBoard ? TolvanePelmo::CurrentBoard->Store : nullptr;
}

void DispensePowerupCards::darkenScreen() {
    _darkness = make<GlimRect>(AppBase::VisibleWidth, AppBase::ScreenHeight, 0);
    _darkness->setX(AppBase::VisibleOffset);
    _darkness->setAlpha(0);
    if (GlimElementContainer* layer = store() ? store()->parent() : nullptr) {
        // Just beneath the store in the store's own layer, so that the store stays bright. The
        // position undoes the layer's shift, laying the corner on the viewport's origin.
        layer->addChildAt(_darkness, layer->getChildIndex(store()))->setPosition(layer->globalToLocal({}));
    } else if (_distributeToStore) {
        // _distributeToStore is true only if there was a board, and this runs inside the
        // constructor, so CurrentBoard is set here.
        TolvanePelmo::CurrentBoard->CardEffects->addChild(_darkness);
    } else {
        GlimStage::current()->getDefaultUILayer()->addChild(_darkness);
    }
    GenericEaser::fadeIn(_darkness, FADE_TIME, 0.4);
}

void DispensePowerupCards::moveToPosition() {
    const Point from = _options.startingPos;
    const Point to = _options.endingPos;
    // Two thirds of the way across but one third of the way down: from (512, 384) to (812, 84) the
    // bend is (712, 284).
    const Point bend = from + Point{(to.x - from.x) * 2 / 3, (to.y - from.y) / 3};
    setPosition(from);
    setScale(_options.startingScale);
    make<BezierTranslate>(this, from, bend, to, std::nullopt, MOVE_TO_POSITION_TIME, GenericEaser::ACCEL);
    // It lasts as long as the move above, and its end starts the deal.
    GenericEaser::scaleTo(this, _options.endingScale, _options.endingScale, MOVE_TO_POSITION_TIME, GenericEaser::BOUNCE,
                          {this, &DispensePowerupCards::startDeal});
}

void DispensePowerupCards::startDeal() {
    // With nothing to deal, onComplete still runs and the stage is still released.
    if (_deck.empty()) return finish();
    if (store()) store()->showPowerup(_deck.front().itemID);
    _dispenseDelay = std::min(CARD_INTERVAL, MAX_DEAL_TIME / static_cast<double>(_deck.size()));
    if (_dispenseDelay < CARD_INTERVAL)
        Log::info("Long Dispense animation. Reducing delay to " + numberToText(_dispenseDelay) + "s");

    const auto dealFirst = [this] {
        SoundEffects::play(SoundEffects::Deal);
        dealCard();
    };
    // The sound belongs to the first icon alone; later ones go straight to dealCard.
    TimeMan::callAfter({this, dealFirst}, MOVE_TO_POSITION_TIME);
}

void DispensePowerupCards::dealCard() {
    // abandon may have emptied the deck since this call was timed.
    if (_deck.empty()) return;
    const Icon icon = _deck.front();
    _deck.pop_front();
    // The store shows one item at a time, so the next has to wait for it.
    const bool isLastOfGroup = _deck.empty() || (store() && _deck.front().itemID != icon.itemID);
    // Within a group the next icon leaves on a timer, without waiting for this one to land. The
    // last of a group sets no timer and leaves it to onArrival to go on. With a store and a deck
    // of A, A, B, the second A must land before B is dealt; with no store the whole deck is one
    // group.
    fly(icon, isLastOfGroup);
    if (!isLastOfGroup) TimeMan::callAfter({this, &DispensePowerupCards::dealCard}, _dispenseDelay);
}

Point DispensePowerupCards::destinationOf(int itemID) const {
    // A counter wins over the store, even during a hole. An item with neither flies off the
    // screen.
    if (const auto counter = ItemIcons::counterPosition(itemID)) return *counter;
    return store() ? store()->getPolePosition()
                   : GlimStage::current()->getLayerTop()->localToGlobal(ItemIcons::OFF_SCREEN);
}

void DispensePowerupCards::fly(const Icon& icon, bool isLastOfGroup) {
    // Neither container is moved within the deck, so the icon keeps its place when it changes from
    // one to the other.
    const Ref<GlimImage> image = _sentContainer->addChildAt(icon.image, 0);
    const Point from = image->position();
    Point to = _sentContainer->globalToLocal(destinationOf(icon.itemID));
    if (icon.itemID == ITEMID_LIFE) to.x += LIVES_OFFSET_X;
    // An icon going up rises first and then turns sideways; one going down moves sideways first.
    // From (0, 0) to (200, -300) the bend is (0, -300).
    const Point bend = to.y < from.y ? Point{from.x, to.y} : Point{to.x, from.y};

    double scale = _options.cardDestScale / 2;
    if (icon.itemID == ITEMID_TOKENS) scale = 0.3;
    // Applies to ids above ITEMID_STAR. Outside a hole in play they arrive at half the size they
    // would have in one.
    if (icon.itemID > ITEMID_STAR) scale *= Platform::current().cardPDAdjust() * (_distributeToStore ? 1 : 0.5);
    // The angle it ends at, 360 to 540 degrees either way, not an amount added to its starting
    // tilt.
    const double spin = Jitter::range(360, 540) * (Jitter::below(2) ? 1 : -1);

    GenericEaser::scaleTo(image, scale, scale, CARD_DISPENSE_TIME)->addProp("rotation", image->rotation(), spin);
    // Handed to the move alone, so that one flight counts once. It carries a copy of the icon,
    // whose entry has already left the deck.
    const Callback<> arrive(this, [=, this] { onArrival(icon, isLastOfGroup); });
    make<BezierTranslate>(image, from, bend, to, std::nullopt, CARD_DISPENSE_TIME, GenericEaser::ACCEL, arrive);
}

// The counter grows by worth, not by one, so the 23 icons made for a quantity of 45 still add up
// to 45.
void DispensePowerupCards::onArrival(const Icon& icon, bool isLastOfGroup) {
    icon.image->removeFromParent();
    if (icon.itemID == ITEMID_LIFE) TopBar::port().incrementLives(icon.worth);
    if (icon.itemID == ITEMID_STAR) TopBar::port().addStars(icon.worth);
    if (icon.itemID == ITEMID_TOKENS) {
        TopBar::port().incrementTokens(icon.worth);
        SoundEffects::play(SoundEffects::AddCoins);
    }
    if (const auto entry = store() ? store()->getStoreItem(icon.itemID) : nullptr) {
        entry->bounceItem(15, 0.1);
        // This holds while the display is NOT paused.
        if (entry->isDisplayPaused()) entry->unpauseDisplayUpdate();
    }

    // Earlier icons of a group stop here, since timers from dealCard are already bringing the
    // rest.
    if (!isLastOfGroup) return;
    if (_deck.empty()) return finish();
    TimeMan::callAfter({this, &DispensePowerupCards::showNextGroup}, GROUP_PAUSE);
}

void DispensePowerupCards::showNextGroup() {
    const auto resume = [this] { TimeMan::callAfter({this, &DispensePowerupCards::dealCard}, GROUP_PAUSE); };
    // onArrival times this call only while icons are left; front on an empty deck would be
    // undefined.
    const int itemID = _deck.front().itemID;
    // An item without an entry in the store has nothing to wait for, so the deal resumes at once
    // instead of stalling.
    store() && store()->getStoreItem(itemID) ? store()->showPowerup(itemID, {this, resume}) : resume();
}

// Emptying the deck first keeps an icon still in the air from starting another group. The darkness
// goes at once rather than by a fade, and _darkness is left empty so that cleanup does not touch
// it again.
void DispensePowerupCards::abandon() {
    _deck.clear();
    if (_darkness) std::exchange(_darkness, {})->removeFromParent();
    finish();
}

void DispensePowerupCards::finish() {
    TimeMan::callAfterNextFrame({this, &DispensePowerupCards::cleanup});
    // abandon can come after a normal finish, so the callback must be spent by its first call.
    _options.onComplete.callOnce();
}

void DispensePowerupCards::cleanup() {
    if (_darkness) GenericEaser::fadeOut(std::exchange(_darkness, {}), FADE_TIME, {}, true);
    // cleanup may run twice for the same reason; the exchange gives the hold back once.
    if (std::exchange(_blocking, false)) StageHold::give();
    removeFromParent();
}
