// Power-up cards won during a hole fly into the free slot, or into an entry of the row.
#include "messages/proto/store.pb.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/effects/BezierTranslate.h"
#include "pelmo/effects/ObjectSpinArc.h"
#include "pelmo/effects/PowerupCard.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/carousel/FlightRays.h"
#include "pelmo/table/carousel/FreePowerupContainer.h"
#include "pelmo/table/carousel/StoreArt.h"
#include "pelmo/table/carousel/StoreInHoleBottomItem_v2.h"
#include "pelmo/table/carousel/StoreInHoleBottom_v2.h"
#include "pelmo/table/carousel/StoreInHoleItemBase.h"
#include "pelmo/table/tutorials/Tutorial.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// The x that slideRowTo() gives the row while the free slot is up. It is in the store's units, so
// at a row scale of 0.8 it amounts to 125 of the row's own units.
constexpr double STORE_X_FREE_SLOT_SHOWING = 100;
constexpr double MAKE_ROOM_TIME = 0.2;
constexpr double FLIGHT_TIME = 0.7;
// Two half turns take 0.35 s, so a card is fully turned halfway through its 0.7 s flight.
constexpr double HALF_TURN_TIME = FLIGHT_TIME / 4;
// The face is swapped at this width, where the change hardly shows.
constexpr double EDGE_ON_SCALE = 0.01;
constexpr double START_ROTATION = -7;
// Lets an earlier card bring the entry into the row.
constexpr double PENDING_ENTRY_DELAY = 0.6;

const Ref<GlimElementContainer>& cardEffects() {
    return TolvanePelmo::CurrentBoard->CardEffects;
}

bool isLockedHere(int itemID) {
    return PremiumItems::isLockedFromHole(itemID, TolvanePelmo::CurrentBoard->Hole->id());
}

bool isGreatShot(const msg::PremiumItem& item) {
    return item.category() == PremiumItems::CATEGORY_GREATSHOT;
}

// The start point is in the coordinates of the card effects layer, which becomes the card's
// parent.
Ref<PowerupCard> createFreeItem(const msg::PremiumItem& item, Point start, bool tutorial) {
    const auto card = cardEffects()->addChild(make<PowerupCard>(&item, tutorial, true));
    card->setRotation(START_ROTATION);
    card->setPosition(start);
    return card;
}

// The control points stand at thirds of the way, so x advances evenly: a flight from x 100 to 400
// has them at 200 and 300. The curve is only pulled towards a quarter of the screen's height. On a
// screen 800 high, a flight that starts and ends at y 600 peaks at y 300, not 200.
void followArc(const Ref<GlimElement>& element, Point from, Point to, const Callback<>& onArrival) {
    const double third = (to.x - from.x) / 3;
    const double top = AppBase::ScreenHeight / 4.0;
    make<BezierTranslate>(element, from, Point{from.x + third, top}, Point{from.x + 2 * third, top}, to, FLIGHT_TIME,
                          GenericEaser::LINEAR, onArrival);
}

// Narrows the card to its edge, swaps the face, then widens it to scaleX. An element that is not a
// PowerupCard, such as an icon handed in by the caller, makes the same turn without a change of
// face.
void turnOver(const Ref<GlimElement>& card, double scaleX, const Callback<>& onTurned) {
    // The callback is retained because this step runs after turnOver() has returned, when the
    // reference may no longer be valid.
    const auto widen = [card, scaleX, done = onTurned.retained()] {
        if (const auto powerupCard = card.as<PowerupCard>()) powerupCard->flipFaceUp();
        GenericEaser::ease(card, HALF_TURN_TIME, GenericEaser::POWEROUT, done)
            ->addProp("scaleX", EDGE_ON_SCALE, scaleX);
    };
    GenericEaser::ease(card, HALF_TURN_TIME, GenericEaser::POWERIN, widen)
        ->addProp("scaleX", card->scaleX(), EDGE_ON_SCALE);
}

} // namespace

// ---- What every flight does

void StoreInHoleBottom_v2::flyCard(const Ref<GlimElement>& card, Point destination, double endRotation,
                                   const Callback<>& onTurned, const Callback<>& onArrival) {
    // The rays are one shared element. They take the same arc in the same time as the card, which
    // keeps them with it, and stay out of the flight when nothing has put them on the stage.
    if (_freePowerupRays->parent()) {
        followArc(_freePowerupRays, card->position(), destination, {});
        _freePowerupRays->pulse(FLIGHT_TIME);
    }
    GenericEaser::ease(card, FLIGHT_TIME)->addProp("rotation", card->rotation(), endRotation);
    // Widening to scaleY gives the card even proportions again, whatever its width was. The store
    // may be cleaned up during the turn, hence the check before its members are used.
    turnOver(card, card->scaleY(), {this, [this, card, onTurned] {
                                        if (cleanedUp()) return;
                                        onTurned();
                                        StoreArt::liftAboveCardFrame(card);
                                    }});
    followArc(card, card->position(), destination, {this, [this, onArrival] {
                                                        if (!cleanedUp()) onArrival();
                                                    }});
}

// Only one free power-up can be held.
void StoreInHoleBottom_v2::loseCard(const Ref<GlimElement>& card, const msg::PremiumItem& item, const char* reason,
                                    const Callback<>& onGone) {
    SoundEffects::play(SoundEffects::FreePowerupLost);
    // The card falls to 300 units below the screen's bottom edge, so it is out of sight when it is
    // removed. Only then does onGone run; the tutorial and the report below don't wait for the
    // fall.
    ObjectSpinArc::arcTo(card, card->x() + 300, AppBase::ScreenHeight + 300, 1, 1, 1, [card, onGone] {
        card->removeFromParent();
        onGone();
    });
    if (!Settings::hasSeen(Settings::TUTORIAL_FREE_POWERUP_OVERFLOW)) {
        Tutorial::showFreePowerupOverflowTutorial(_freePowerupSlot);
    }
    FreePowerupContainer::reportRemoved(item, reason);
}

// The counterpart of the disableGame() calls that start a flight: it takes the rays down and gives
// the game back. A flight that ends without coming here leaves the game disabled.
void StoreInHoleBottom_v2::onMovePowerupCardToStoreComplete(bool hideStoreOnComplete) {
    if (cleanedUp()) return;
    _freePowerupRays->removeFromParent();
    if (hideStoreOnComplete) hide();
    enableGame();
    TolvanePelmo::CurrentBoard->onDrawComplete();
}

// ---- The free slot

Ref<GlimElementContainer> StoreInHoleBottom_v2::getFreePowerupSlot() const {
    return _freePowerupSlot;
}

bool StoreInHoleBottom_v2::hasFreePowerup() const {
    return _freePowerupSlot->occupied();
}

void StoreInHoleBottom_v2::showFreePowerupSlot(const Callback<>& onShow) {
    _freePowerupSlot->show();
    slideRowTo(STORE_X_FREE_SLOT_SHOWING, onShow);
}

void StoreInHoleBottom_v2::hideFreePowerupSlot(const Callback<>& onHide) {
    _freePowerupSlot->hide();
    slideRowTo(0, onHide);
}

// Whichever slide ends last sends the waiting cards off, so that none is forgotten when one slide cuts another short.
void StoreInHoleBottom_v2::slideRowTo(double toX, const Callback<>& onDone) {
    StoreArt::halt(_showHideAnim);
    const Callback<> onEnd{this, [this, done = onDone.retained()] {
                               // The shade and fade of the entries depend on how far the row is
                               // pushed along, so they are worked out again at the new place.
                               onScrollUpdate();
                               // Two slides may both schedule a launch. The first one empties the
                               // list and the second finds nothing to do.
                               if (!_waitingCards.empty())
                                   TimeMan::callAfterNextFrame({this, &StoreInHoleBottom_v2::launchWaitingCards});
                               done();
                           }};
    // A row already in place still has to run onEnd, or cards waiting for the slot would never
    // take off.
    if (_touchContainer->x() == toX) return onEnd();
    _showHideAnim = GenericEaser::translateTo(_touchContainer, toX, 0, MAKE_ROOM_TIME, GenericEaser::POWERINOUT, onEnd);
}

// Returns false with nothing changed if the card is refused. Otherwise the card waits at its start
// until the row has made room, then goes through launchWaitingCards() and
// animatePowerupToFreeSlot() to landInFreeSlot().
bool StoreInHoleBottom_v2::movePowerupCardToFreeSlot(int powerupID, double startX, double startY, bool tutorial) {
    if (cleanedUp() || !FreePowerupContainer::accepts(powerupID)) return false;
    SoundEffects::play(SoundEffects::FreePowerupReceived);
    disableGame();
    cardEffects()->addChild(_freePowerupRays)->setPosition(startX, startY);
    // The card must be in the list before the slot is shown, since slideRowTo() looks at the list
    // at once when the row needn't move.
    _waitingCards.push_back(createFreeItem(*PremiumItems::getItem(powerupID), {startX, startY}, tutorial));
    showFreePowerupSlot();
    return true;
}

void StoreInHoleBottom_v2::launchWaitingCards() {
    // The list is emptied before the loop, so a card that is added meanwhile waits for the next
    // launch. With the store closed, cards skip the flight and go straight to the clean-up in
    // landInFreeSlot().
    for (const auto& card : std::exchange(_waitingCards, {})) {
        _closed ? landInFreeSlot(card) : animatePowerupToFreeSlot(card);
    }
}

void StoreInHoleBottom_v2::animatePowerupToFreeSlot(const Ref<PowerupCard>& card) {
    Point destination = cardEffects()->globalToLocal(_freePowerupSlot->getWorldDestinationPoint());
    // Over an occupied slot the card stops short: one 100 units high ends 60 above the usual
    // point, from where it drops away.
    if (hasFreePowerup()) destination.y -= 0.6 * card->cardHeight();
    // Runs when the card has turned, halfway through the flight, and asks again whether the slot
    // is held.
    const Callback<> warn{this, [this] {
                              if (hasFreePowerup()) _freePowerupSlot->showBlocker();
                          }};
    flyCard(card, destination, 360, warn, {this, [this, card] { landInFreeSlot(card); }});
}

void StoreInHoleBottom_v2::landInFreeSlot(const Ref<PowerupCard>& card) {
    // Comes before the cases below because the blocker may have been shown during the flight,
    // whichever way it ends.
    _freePowerupSlot->hideBlocker();
    if (_closed) {
        card->cleanup();
        return onMovePowerupCardToStoreComplete(false);
    }
    if (hasFreePowerup()) {
        // Play resumes and the rays go before the lost card starts to fall.
        onMovePowerupCardToStoreComplete(false);
        return loseCard(card, *card->item(), "power_up_award_full");
    }
    // The slot may have been lowered while the card was on its way.
    showFreePowerupSlot();
    const Callback<> onSettled{this, [this] {
                                   if (!_closed && !Settings::hasSeen(Settings::TUTORIAL_FREE_POWERUP))
                                       Tutorial::showFreePowerupTutorial(_freePowerupSlot);
                                   onMovePowerupCardToStoreComplete(false);
                               }};
    if (!_freePowerupSlot->addFreeItem(card, onSettled)) card->cleanup();
}

// ---- Into the row

bool StoreInHoleBottom_v2::movePowerupArrayToStore(int powerupID,
                                                   const std::vector<Ref<GlimElementContainer>>& powerupIcons,
                                                   double startDelay, double pauseDelay, bool hideStoreOnComplete) {
    if (powerupIcons.empty()) return false;
    // The icons are taken off the stage here because no flight will carry them away.
    if (cleanedUp() || isLockedHere(powerupID)) {
        for (const auto& icon : powerupIcons) icon->removeFromParent();
        return false;
    }
    // Runs after this method has returned, so it holds copies of the arguments. With a start delay
    // of 0.5 and a pause of 0.2, three icons get 0.5, 0.7 and 0.9. If the first one brings a new
    // entry, those that find it still pending wait 0.6 longer, until 1.3 and 1.5.
    const Callback<> send{this, [=, this] {
                              double delay = startDelay;
                              for (const auto& icon : powerupIcons) {
                                  movePowerupCardToStore(powerupID, icon->x(), icon->y(), delay, icon,
                                                         hideStoreOnComplete);
                                  delay += pauseDelay;
                              }
                          }};
    showPowerup(powerupID, {this, [send] { TimeMan::callAfterNextFrame(send); }});
    return true;
}

// Without an icon a new card is made at the start point; with one, the icon itself flies from
// where it stands and startX and startY go unused.
bool StoreInHoleBottom_v2::movePowerupCardToStore(int powerupID, double startX, double startY, double delay,
                                                  const Ref<GlimElementContainer>& icon, bool hideStoreOnComplete) {
    const msg::PremiumItem* item = PremiumItems::getItem(powerupID);
    if (!item || cleanedUp() || isLockedHere(powerupID)) return false;

    Flight flight{getStoreItem(powerupID), icon, delay, hideStoreOnComplete};
    if (!flight.entry && _pendingNewPowerup && _pendingNewPowerup->itemID() == powerupID) {
        flight.entry = _pendingNewPowerup;
        flight.delay += PENDING_ENTRY_DELAY;
    }
    const bool newEntry = !flight.entry;
    if (newEntry) {
        // A card that brings its entry is a reward of play, never the hole's tutorial.
        const Ref<StoreInHoleBase> store(this);
        flight.entry = isGreatShot(*item) ? make<StoreInHoleBottomItemGreatShot_v2>(*item, store)
                                          : make<StoreInHoleBottomItem_v2>(*item, store);
        // Stays hidden until the card lands on it in animateToStorePowerup().
        flight.entry->setVisible(false);
        // Lets further cards of the same power-up find this entry before it has joined the row,
        // instead of making a second one.
        _pendingNewPowerup = flight.entry;
    }

    SoundEffects::play(SoundEffects::FreePowerupReceived);
    if (!isGreatShot(*item)) cardEffects()->addChild(_freePowerupRays);
    if (!icon) flight.image = createFreeItem(*item, {startX, startY}, false);
    _freePowerupRays->setPosition(flight.image->position());
    disableGame();
    turnRowFor(flight, newEntry);
    return true;
}

void StoreInHoleBottom_v2::turnRowFor(const Flight& flight, bool newEntry) {
    // An entry that another card is bringing in is turned to by that card.
    const bool inView = _containerWidth <= _windowWidth || flight.entry == _pendingNewPowerup;
    if (!newEntry && inView) return animateToStore(flight);
    const Callback<> turn{
        this, [this, flight, newEntry] {
            if (newEntry) {
                // Turns to the entry with the highest unlocking hole that is not past the new
                // one's. With entries for holes 5, 12 and 20, a new one for hole 15 turns the row
                // to 12.
                scrollToRecentPowerup(flight.entry->unlocksAt(), {this, [this, flight] { addItemToStore(flight); }});
            } else {
                scrollToPowerup(flight.entry, {this, [this, flight] { animateToStore(flight); }});
            }
        }};
    // A hidden row is shown first, because scrollToPowerup() doesn't scroll while the store isn't
    // showing. It calls back at once instead, which is also how a closed store passes through
    // here.
    _showing || _closed ? turn() : show(turn);
}

void StoreInHoleBottom_v2::animateToStore(const Flight& flight) {
    // The end of a slide or a scroll has given the taps back.
    if (flight.image && !cleanedUp()) disableGame();
    // The delay counts from the end of the scroll, not from the award.
    TimeMan::callAfter({this, [this, flight] { animateToStorePowerup(flight); }}, flight.delay);
}

Ref<StoreInHoleItemBase> StoreInHoleBottom_v2::getCurrentFreeStoreItem() const {
    for (const auto& entry : entries()) {
        if (entry->hasFreeItem()) return entry;
    }
    return {};
}

void StoreInHoleBottom_v2::animateToStorePowerup(const Flight& flight) {
    const Callback<> finish{this,
                            [this, hide = flight.hideStoreOnComplete] { onMovePowerupCardToStoreComplete(hide); }};
    if (!flight.image || cleanedUp()) return finish();

    const auto entry = flight.entry;
    const auto image = flight.image;
    // Great shots don't compete for the single free place. For other cards the entry itself can be
    // the rival, so a second free card of the same power-up is lost too.
    const auto rival = isGreatShot(entry->item()) ? nullptr : getCurrentFreeStoreItem();
    // An entry that has yet to join will come to the pole position.
    Point destination = cardEffects()->globalToLocal(
        entry->parent() ? entry->localToGlobal({-entry->itemWidth() / 2, -entry->itemHeight() / 2})
                        : getPolePosition());
    if (!rival) {
        return flyCard(image, destination, 350, {}, [entry, image, finish] {
            entry->setVisible(true);
            entry->addFreeItem(image, finish);
        });
    }

    // Moves the target from the entry's middle to above its left edge. For an unscaled entry 80
    // wide and 100 high that is 40 to the left and 70 up, 20 above its top.
    destination.x -= entry->itemWidth() / 2;
    destination.y -= entry->itemHeight() * 0.7;
    const Callback<> showRival{this, [this, rival] {
                                   if (_containerWidth > _windowWidth) scrollToPowerup(rival);
                               }};
    flyCard(image, destination, 350, {entry, &StoreInHoleItemBase::showBlocker},
            {this, [=, this] {
                 // The game is given back first, so play goes on while the card falls. Once it is
                 // gone, a row too long for its window turns to the entry that holds the free
                 // card.
                 finish();
                 entry->hideBlocker();
                 loseCard(image, entry->item(), "power_up_award_lost", showRival);
             }});
}
