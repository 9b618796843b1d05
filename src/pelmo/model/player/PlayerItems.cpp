// The player's state: where it lives, and how it starts afresh.
#include "pelmo/model/player/State.h"

#include "base/Immortal.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/player/PlayerItemsEvent.h"
#include "zeph/TimeSync.h"

#include <algorithm>
#include <climits>

namespace PlayerItems {

namespace {

// What the player's record leaves out; clear() sets it back, as does a renewal of the managers.
struct Loose {
    int deltaTokens = 0;
    int DailyRewardIndex = 0;
    int DailyRewardConsecutiveTally = 0;
    std::optional<Date> DailyTimeLastPlayed;
    int NumGiftRequestsLeft = 0;
};

} // namespace

int& deltaTokens = anchored<Loose>().deltaTokens;
std::vector<msg::Prize>& DailyReward = state().DailyReward;
int& DailyRewardIndex = anchored<Loose>().DailyRewardIndex;
int& DailyRewardConsecutiveTally = anchored<Loose>().DailyRewardConsecutiveTally;
std::optional<Date>& DailyTimeLastPlayed = anchored<Loose>().DailyTimeLastPlayed;
int& NumGiftRequestsLeft = anchored<Loose>().NumGiftRequestsLeft;

State& state() {
    return anchored<State>();
}

void init() {
    clear();
    load();
}

void clear() {
    const int previousHole = state().CurrentHoleID;
    state() = State();
    state().Lives = GameSettings::MaxLivesGenerated;
    deltaTokens = 0;
    DailyRewardIndex = 0;
    DailyRewardConsecutiveTally = 0;
    DailyTimeLastPlayed.reset();
    NumGiftRequestsLeft = 0;

    // The end of an offer is announced only to a player who had come far enough to see one.
    state().CurrentHoleID = previousHole;
    setBundleOffers(-1, {}, std::nullopt);
    setPowerupStoreOffers(-1);
    updateCurrentHoleID();
}

Date now() {
    return fromNow(0);
}

Date fromNow(double milliseconds) {
    return {toInt64(TolvanePelmo::ServerTime().currentTime() + milliseconds)};
}

namespace {

// What the change under way keeps back; null when none does.
std::vector<std::function<void()>>* held = nullptr;

void tell(std::function<void()> announcement) {
    if (held) return held->push_back(std::move(announcement));
    announcement();
}

} // namespace

void announce(const char* event) {
    tell([type = std::string(event)] { TolvanePelmo::Singleton().dispatchEvent(type); });
}

void announceItem(int itemID, int quantity) {
    tell([itemID, quantity] {
        TolvanePelmo::Singleton().dispatchEvent(
            PlayerItemsEvent(PlayerItemsEvent::ItemUpdateEvent, {.ID = itemID, .Quantity = quantity}));
    });
}

std::vector<std::function<void()>> holdAnnouncements(const std::function<void()>& change) {
    std::vector<std::function<void()>> announcements;
    struct Holding {
        std::vector<std::function<void()>>* outer;
        ~Holding() { held = outer; }
    } const holding{std::exchange(held, &announcements)};
    change();
    return announcements;
}

int sum(int left, int right) {
    return static_cast<int>(std::clamp<int64_t>(int64_t{left} + right, INT_MIN, INT_MAX));
}

} // namespace PlayerItems
