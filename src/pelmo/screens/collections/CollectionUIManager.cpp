// The pickup of stickers that have been won: they wait on a ring, then fly to their sets' strips, set by set.
#include "pelmo/screens/collections/CollectionUIManager.h"

#include "base/Immortal.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "pelmo/model/collections/Collections.h"
#include "pelmo/screens/collections/CollectionGoober.h"
#include "pelmo/screens/collections/CollectionNotification.h"
#include "pelmo/topbar/NotificationStrip.h"
#include "pelmo/topbar/footer/FooterIcons.h"
#include "pelmo/ui/widgets/TopBarMessageQueue.h"
#include "platform/Random.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"

#include <algorithm>
#include <bitset>
#include <cmath>

namespace CollectionUIManager {
namespace {

using Goober = Ref<CollectionGoober>;
using Strip = Ref<CollectionNotification>;

// Lays won stickers out on a ring, gathers them into a queue, and flies them one at a time to the
// strip of their set. Taps and a timer feed the queue, askForTurn waits for the top bar, and
// showNextStrip then starts a loop: a strip enters, animateNextGoober sends its stickers one after
// another, and the strip leaves for the next. When no strip is left, cleanup ends the run or
// starts over for stickers that are still queued. All of it shares one State, so there is at most
// one run at a time.
constexpr Point CENTRE{AppBase::ScreenWidth / 2.0, AppBase::ScreenHeight / 2.0};
constexpr double TARGET_RADIUS = 150;
constexpr int MOST_STRETCH = 100;
constexpr double HUMP_RADIUS_1 = 200;
constexpr double HUMP_RADIUS_2 = 300;
constexpr double HUMP_DEGREES = 15;
constexpr int NUM_SLOTS = 13;
constexpr double SLOT_DEGREES = 30;
constexpr int SLOT_DRAWS = 20;
constexpr double STAGGER_SECONDS = 0.1;
constexpr double WAIT_SECONDS = 5;
constexpr double LAST_STRIP_SECONDS = 1;
constexpr double NEXT_STRIP_SECONDS = 0.5;
// Longer than any message but a hint of the open panel keeps the top bar before it makes way.
constexpr double MOST_TURN_WAIT_SECONDS = 10;

struct State {
    Strip currentNotification;
    // The sticker in flight. It has left goobersQueued by then, so removeAllGoobers has to clean
    // it up separately.
    Goober currentGoober;
    // The strip on screen has had its last sticker, and takes no more.
    bool stripLeaving = false;
    // Set when a strip is brought in and cleared by cleanup, so it stays true between two strips
    // of one run.
    bool isCollecting = false;
    Callback<> completionCallback;
    std::optional<Point> nextSpawnLocation;
    // Resting on the screen. The other lists have the oldest first.
    std::vector<Goober> goobersCollected;
    // While any rest on the screen.
    Subscription schedulerCleared;
    std::vector<Goober> goobersQueued;
    std::vector<Strip> notifications;
    // Strips that fade out under their successors.
    std::vector<Strip> fading;
    std::optional<int> queueID;
    // True from the request for a turn until the turn is taken away or the run is cleaned up; it
    // keeps a second request from being made.
    bool wantsTurn = false;
};

State& state() {
    return immortal<State>();
}

void cleanup();
void animateNextGoober();
void goWithoutTurn();

// ---- Placing

int randomBelow(int limit) {
    return toInt(platform::Random::next() * limit);
}

// Draws at random until it finds a free slot, but gives up after 20 draws. With more than 13
// stickers in a batch every slot is taken, and the later ones share.
int pickSlot(std::bitset<NUM_SLOTS>& used) {
    for (int draw = 0; draw < SLOT_DRAWS; ++draw) {
        const int slot = randomBelow(NUM_SLOTS);
        if (used[slot]) continue;
        used[slot] = true;
        return slot;
    }
    return randomBelow(NUM_SLOTS);
}

Point onRing(double degrees, double radiusX, double radiusY) {
    return CENTRE + Point{radiusX * std::cos(toRadians(degrees)), radiusY * std::sin(toRadians(degrees))};
}

CollectionGoober::Route routeTo(int slot, Point spawn) {
    const double angle = slot * SLOT_DEGREES;
    // Slot 3 lies at 90 degrees, so its sticker rests level with the centre horizontally and at
    // least 150 units from it vertically. Its path bends through two points at 75 or at 105
    // degrees, 200 and 300 units out.
    const Point rest = onRing(angle, TARGET_RADIUS, TARGET_RADIUS + randomBelow(MOST_STRETCH));
    const double hump = angle + (platform::Random::next() > 0.5 ? -HUMP_DEGREES : HUMP_DEGREES);
    return {spawn, rest, onRing(hump, HUMP_RADIUS_1, HUMP_RADIUS_1), onRing(hump, HUMP_RADIUS_2, HUMP_RADIUS_2)};
}

// ---- Queuing

// Empty when the set has none that still takes stickers.
Strip stripOf(int collectionId) {
    State& s = state();
    // A strip that is about to leave is passed over, so a late sticker of the same set gets a new
    // strip.
    if (s.currentNotification && !s.stripLeaving && s.currentNotification->collectionId() == collectionId)
        return s.currentNotification;
    const auto waiting =
        std::ranges::find(s.notifications, collectionId, [](const Strip& strip) { return strip->collectionId(); });
    return waiting == s.notifications.end() ? nullptr : *waiting;
}

// False for a sticker that has gone, or whose set has.
bool addNotification(const Goober& goober) {
    if (!goober->textureLoaded()) return false;
    Strip strip = stripOf(goober->collectionId);
    // startCollectingItems checks the whole queue again each time, and without this a sticker
    // would lower its strip's count twice. If its strip has gone, it goes on to a new one, which
    // has not been lowered for it yet.
    if (strip && goober->notified) return true;
    if (!strip) {
        const auto set = Collections::getCollection(goober->collectionId);
        if (!set) return false;
        strip = state().notifications.emplace_back(make<CollectionNotification>(set));
    }
    strip->decrementItemCount(goober->itemId);
    goober->notified = true;
    return true;
}

// ---- The run

void showNextStrip() {
    State& s = state();
    if (s.notifications.empty()) return cleanup();
    s.isCollecting = true;
    s.stripLeaving = false;
    s.currentNotification = s.notifications.front();
    s.notifications.erase(s.notifications.begin());
    // Comes last, because animateNextGoober reads the current strip when it is called back.
    s.currentNotification->show(&animateNextGoober);
}

void onCollectionSetHidden() {
    showNextStrip();
    if (NotificationStrip::exists()) NotificationStrip::instance()->icons().updateCollectionRewardCount();
}

void hideStrip() {
    state().currentNotification->hide(&onCollectionSetHidden);
}

void fadeStrip() {
    // The list holds on to the strip while it fades, since showNextStrip puts another one in
    // currentNotification.
    state().fading.emplace_back(state().currentNotification)->fade();
    onCollectionSetHidden();
}

void collectItemsToNextSet() {
    State& s = state();
    s.stripLeaving = true;
    // The last strip stays a second and has to leave before the run goes on; otherwise the next
    // one enters after half a second, over the fading one. A sticker that comes in during the wait
    // has its strip in the list by the time showNextStrip looks.
    if (s.notifications.empty()) return TimeMan::callAfter(&hideStrip, LAST_STRIP_SECONDS);
    TimeMan::callAfter(&fadeStrip, NEXT_STRIP_SECONDS);
}

void onGooberHitsNotification() {
    // The slot is emptied first, as animateNextGoober may fill it with the next sticker.
    const Goober goober = std::exchange(state().currentGoober, {});
    state().currentNotification->onGooberHits(goober->itemId);
    goober->cleanup();
    animateNextGoober();
}

void animateNextGoober() {
    State& s = state();
    const auto next = std::ranges::find(s.goobersQueued, s.currentNotification->collectionId(),
                                        [](const Goober& goober) { return goober->collectionId; });
    if (next == s.goobersQueued.end()) return collectItemsToNextSet();
    // Copied before the erase, which makes the iterator invalid.
    const Goober goober = s.currentGoober = *next;
    s.goobersQueued.erase(next);
    goober->animateIconToDropDown(s.currentNotification->getLandingPosition(goober->itemId), &onGooberHitsNotification);
}

void startCollectItem() {
    TimeMan::cancelCall(&goWithoutTurn);
    // A run that began without its turn must not bring in a second strip when the turn arrives.
    if (!state().isCollecting) showNextStrip();
}

// The run goes on without its turn, and one that was still waiting for it begins at once: the stickers that it would
// carry take no more taps, and would lie over whatever opens beneath them for good.
void stopCollectItem() {
    state().wantsTurn = false;
    state().queueID.reset();
    startCollectItem();
}

// A turn that never comes, kept by a message that does not make way or lost with a cleared queue, holds no run back.
void goWithoutTurn() {
    if (state().isCollecting) return;
    if (const auto id = std::exchange(state().queueID, {})) TopBarMessageQueue::removeFromQueue(*id);
    stopCollectItem();
}

// One turn serves a whole run. It may begin inside this call.
void askForTurn() {
    State& s = state();
    // A run under way needs no new turn: it finds the added stickers in the queue by itself.
    if (s.isCollecting || std::exchange(s.wantsTurn, true)) return;
    const int id =
        TopBarMessageQueue::addToQueue(&startCollectItem, &stopCollectItem, TopBarMessageQueue::MED_HIGH_PRIORITY);
    // The turn may have begun and ended inside addToQueue; the id is then of no more use and must
    // not be kept.
    if (!s.wantsTurn) return;
    s.queueID = id;
    if (!s.isCollecting) TimeMan::callAfter(&goWithoutTurn, MOST_TURN_WAIT_SECONDS);
}

void onSchedulerCleared() {
    removeAllGoobers();
}

void cleanup() {
    State& s = state();
    // hideStrip and fadeStrip use currentNotification without a check, so neither may run once it
    // is empty.
    TimeMan::cancelCall(&hideStrip);
    TimeMan::cancelCall(&fadeStrip);
    TimeMan::cancelCall(&goWithoutTurn);
    if (s.currentNotification) std::exchange(s.currentNotification, {})->cleanup();
    for (const Strip& strip : std::exchange(s.fading, {})) strip->cleanup();
    s.notifications.clear();
    s.isCollecting = s.wantsTurn = false;
    if (const auto id = std::exchange(s.queueID, {})) TopBarMessageQueue::removeFromQueue(*id);

    // Stickers left over get new strips and a new turn. The completion callback waits until they
    // are done too.
    if (!s.goobersQueued.empty()) return startCollectingItems();
    if (s.goobersCollected.empty()) s.schedulerCleared.reset();
    s.completionCallback.callOnce();
}

void putOnScreen(const Goober& goober) {
    state().goobersCollected.push_back(goober);
    state().schedulerCleared = TimeMan::addEventListener(TimeMan::CLEAR, &onSchedulerCleared);
}

} // namespace

void addItems(const std::vector<msg::CollectionItem>& items) {
    // Taking the point out of the state makes it count for one batch; the next falls back to the
    // centre.
    const Point spawn = std::exchange(state().nextSpawnLocation, {}).value_or(CENTRE);
    std::bitset<NUM_SLOTS> usedSlots;
    double delay = 0;
    bool setIsMissing = false;
    for (const msg::CollectionItem& item : items) {
        if (!Collections::getCollection(item.collection_id())) {
            setIsMissing = true;
            continue;
        }
        const auto goober = make<CollectionGoober>(Collectable(item), routeTo(pickSlot(usedSlots), spawn));
        if (!goober->textureLoaded()) continue;
        putOnScreen(goober);
        goober->show(delay);
        // Grows only for stickers that are shown, so three of them start at 0, 0.1 and 0.2
        // seconds, with no gap for one left out.
        delay += STAGGER_SECONDS;
    }
    TimeMan::callAfter(&startCollectingItems, WAIT_SECONDS);
    // One request after the loop is enough, however many sets are unknown.
    if (setIsMissing) Collections::updateFromServer();
}

void addTutorialGoober(const Goober& goober) {
    Log::info("addTutorialGoober");
    putOnScreen(goober);
}

void setNextSpawnLocation(Point point) {
    state().nextSpawnLocation = point;
}

void collectItem(const Goober& goober) {
    // Further taps on a sticker that is already queued are ignored.
    if (std::exchange(goober->isQueued, true)) return;
    TimeMan::callAfter(&startCollectingItems, WAIT_SECONDS);
    std::erase(state().goobersCollected, goober);
    if (!addNotification(goober)) return goober->cleanup();
    state().goobersQueued.push_back(goober);
    askForTurn();
}

void startCollectingItems() {
    State& s = state();
    if (s.goobersCollected.empty() && s.goobersQueued.empty()) return;
    for (const Goober& goober : std::exchange(s.goobersCollected, {}))
        s.goobersQueued.emplace_back(goober)->isQueued = true;
    // Runs backwards so that an erase moves only entries already checked: removing index 2 of 5
    // shifts 3 and 4. New strips are thus created from the newest sticker's set onwards.
    for (auto index = std::ssize(s.goobersQueued); index-- > 0;) {
        if (addNotification(s.goobersQueued[index])) continue;
        s.goobersQueued[index]->cleanup();
        s.goobersQueued.erase(s.goobersQueued.begin() + index);
    }
    if (!s.goobersQueued.empty()) return askForTurn();
    // Nothing could be queued and no run will come to its end, so the callback and the listener
    // are dealt with here. The queue is empty, which keeps cleanup from calling back into this
    // method.
    if (!s.isCollecting) cleanup();
}

void callAfterCollectingDone(const Callback<>& callback) {
    if (!state().isCollecting) return callback();
    state().completionCallback = callback.retained();
    // Stickers that still rest on the screen join the run, so the callback waits for them as well.
    startCollectingItems();
}

void removeAllGoobers() {
    State& s = state();
    if (s.currentGoober) std::exchange(s.currentGoober, {})->cleanup();
    // Both lists must be empty before cleanup, which would otherwise start the pickup again.
    for (auto* list : {&s.goobersQueued, &s.goobersCollected}) {
        for (const Goober& goober : std::exchange(*list, {})) goober->cleanup();
    }
    cleanup();
}

} // namespace CollectionUIManager
