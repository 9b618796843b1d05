// The player's sticker collections: the sets that the server keeps, and the deeds that may earn a sticker.
#include "pelmo/model/collections/Collections.h"

#include "base/Immortal.h"
#include "base/Text.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/CollectionScreens.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/model/collections/PlayerCollection.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/net/ServerGate.h"
#include "zeph/TimeMan.h"

#include <algorithm>

namespace Collections {
namespace {

using Action = msg::GiveCollectionItem;

// Keeps the player's sticker sets in one shared map that mirrors the server. A full fetch replaces
// the whole map through setCollections, while an award, answered or pushed, replaces single
// records that are already known and adds none. Deeds go out through report, and the reply to each
// comes back through onGiveCollectionItemReply, which refreshes the sets, hands the stickers to
// the screens and then logs them. The questions about places filter the map through setsWhere and
// answer with ids, so they find nothing until a fetch has filled it.
struct State {
    std::map<int, Ref<PlayerCollection>> collections;
    // A latch: clear leaves it alone and setCollections only ORs into it, so a later reply without
    // sets does not turn it off again.
    bool finishedLoading = false;
};

State& state() {
    return immortal<State>();
}

std::string eventName(int action) {
    // From action 1.
    static constexpr std::array NAMES = {
        "earn_hole_star_1",     "earn_hole_star_2", "earn_hole_star_3",     "clear_tableau",
        "increment_star_total", "accept_life",      "post_challenge_score", "post_challenge_score",
        "unlock_course",        "purchase_level_1", "purchase_level_2",     "purchase_level_3",
        "purchase_level_4",     "purchase_level_5", "bundle_purchase",      "tutorial"};
    // Actions count from 1 and the table from 0, so action 4 gives "clear_tableau", and 7 and 8
    // share one name. Zero, a negative or a number past the table becomes plain text: 17 gives
    // "17". The order of the table therefore has to follow the action numbers.
    return action >= 1 && action <= std::ssize(NAMES) ? NAMES[action - 1] : std::to_string(action);
}

void report(int action, int holeID = 0) {
    if (PlayerItems::getCurrentHoleID() < GameSettings::CollectionsUnlockHole) return;
    msg::GiveCollectionItem request;
    request.set_action(action);
    // The tutorial and debug deeds name no hole and arrive here with 0, which leaves the field
    // unset in the request.
    if (holeID > 0) request.set_hole_id(holeID);
    ServerGate::sendMessage(request, &onGiveCollectionItemReply);
}

void reportForHoleInPlay(int action) {
    // With no hole in play the lookup is made for id 0, and the null check on the next line drops
    // the deed if nothing is found.
    const auto hole = MapCourses::getHoleByID(HoleInPlay::port().holeID().value_or(0));
    if (hole && !hole->isTournament() && hole->hasStars()) report(action, hole->id());
}

void replaceIfKnown(const msg::CollectionSet& set) {
    // This reference keeps the old record alive after its place in the map is overwritten, so that
    // its count can still be compared below.
    const auto old = getCollection(set.id());
    if (!old) return;
    const auto record = state().collections[set.id()] = PlayerCollection::fromCollectionSet(set);
    const int unclaimed = record->getNumUnclaimedRewards();
    // Only a rise is an event: going from 1 unclaimed reward to 2 logs the value 2, while a repeat
    // of the same count, or a drop after a claim, logs nothing.
    if (unclaimed > old->getNumUnclaimedRewards())
        EventUtils::customEvent("complete", unclaimed, "1", "player_status", "collectables", std::to_string(set.id()));
}

void logAwards(const msg::GiveCollectionItemReply& reply) {
    // Built once for the whole reply; the loop then overwrites the same three sticker keys for
    // each item.
    Value details = HoleInPlay::port().inProgress() ? EventUtils::buildGamePlayRollUp() : Value(Value::Object());
    for (const msg::CollectionItem& item : reply.items()) {
        const std::string setID = std::to_string(item.collection_id());
        details.set("stickem_set_name", "stickems_set_" + setID);
        details.set("stickem_name", Text::asciiLower(item.image()));
        details.set("stickem_category", "n/a");
        EventUtils::customEvent(eventName(reply.action()), 1, "1", "collectables", setID, std::to_string(item.id()),
                                details);
    }
}

// Stickers never fly in the background.
void onPushedAward(const msg::GiveCollectionItemReply& award) {
    if (TolvanePelmo::isStageActive()) return onGiveCollectionItemReply(nullptr, &award);
    // The capture copies the award, because the reference may be gone by the time the game
    // resumes.
    TimeMan::callOnResume([award] { onGiveCollectionItemReply(nullptr, &award); });
}

// Ids come out in ascending order, since they are gathered in the order of the map's keys.
template <class Predicate>
std::vector<int> setsWhere(Predicate holds) {
    std::vector<int> ids;
    for (const auto& [id, set] : collections()) {
        if (holds(*set)) ids.push_back(id);
    }
    return ids;
}

} // namespace

void listenToServer() {
    ServerGate::onPush<msg::GiveCollectionItemReply>(&onPushedAward);
}

void init(const Callback<>& onDone) {
    updateFromServer(onDone);
}

void updateFromServer(const Callback<>& onComplete) {
    msg::GetCollections request;
    request.set_all(GameSettings::ShowAllCollectables);
    ServerGate::sendMessage(request,
                            [done = onComplete.retained()](const ServerError*, const msg::GetCollectionsReply* reply) {
                                // Skipped without a reply, because setCollections begins by
                                // emptying the map.
                                if (reply) setCollections({reply->collections().begin(), reply->collections().end()});
                                // Runs after the map is filled, so the caller already sees the new
                                // sets, and before the strip is refreshed.
                                done();
                                TopBar::port().updateNotificationStrip();
                            });
}

void setCollections(const std::vector<msg::CollectionSet>& sets) {
    // Emptying first drops the sets that the server no longer lists. If one id comes twice, the
    // later entry wins.
    clear();
    for (const auto& set : sets) state().collections[set.id()] = PlayerCollection::fromCollectionSet(set);
    state().finishedLoading |= hasCollections();
}

void clear() {
    state().collections.clear();
}

bool finishedLoading() {
    return state().finishedLoading;
}

const std::map<int, Ref<PlayerCollection>>& collections() {
    return state().collections;
}

Ref<PlayerCollection> getCollection(int id) {
    const auto found = collections().find(id);
    return found == collections().end() ? nullptr : found->second;
}

bool hasCollections() {
    return !collections().empty();
}

int getNumUnclaimedRewards() {
    int count = 0;
    for (const auto& [id, set] : collections()) count += set->getNumUnclaimedRewards();
    return count;
}

bool hasUnseenQuestables() {
    const Value::Array seen = Settings::getQuestablesSeen();
    // With questable stickers in sets 3 and 5 and only 3 in the seen list, set 5 remains and the
    // answer is true. Sets without such stickers do not count, seen or not.
    return !setsWhere([&](const PlayerCollection& set) {
                return set.hasQuestables() && std::ranges::count(seen, Value(set.id)) == 0;
            }).empty();
}

bool hasQuestablesForHole(const HoleDescriptor* hole) {
    return !getQuestablesByHole(hole).empty();
}

std::vector<int> getQuestablesByHole(const HoleDescriptor* hole) {
    return setsWhere([hole](const PlayerCollection& set) { return set.hasQuestablesForHole(hole); });
}

std::vector<int> getQuestablesByCourse(const CourseDescriptor* course) {
    return setsWhere([course](const PlayerCollection& set) {
        // A null course matches no set. The search stops at the first hole that fits, so a set
        // with stickers for several holes of the course is still listed once.
        return course && std::ranges::any_of(course->holes(), [&](const Ref<HoleDescriptor>& hole) {
                   return set.hasQuestablesForHole(hole.get());
               });
    });
}

void giveCollectionItemForStar(int star) {
    // The star number itself is sent as the action, so anything outside the three star actions is
    // dropped here rather than reported as some other deed.
    if (star >= Action::EARN_HOLE_STAR_1 && star <= Action::EARN_HOLE_STAR_3) reportForHoleInPlay(star);
}

void giveCollectionItemForClearingTableau() {
    reportForHoleInPlay(Action::CLEAR_TABLEAU);
}

void giveCollectionItemForTutorial() {
    report(Action::TUTORIAL);
}

void debugGiveCollectionItemToPlayer(int action) {
    report(action);
}

void onGiveCollectionItemReply(const ServerError*, const msg::GiveCollectionItemReply* reply) {
    if (!reply) return;
    // Sets are replaced before the screens are called, so a screen that looks a set up finds the
    // new counts.
    for (const auto& set : reply->collections()) replaceIfKnown(set);
    // The tutorial shows the first set of the reply instead of adding its stickers. An action of 0
    // shows nothing, yet its items are still logged below.
    if (reply->action() == Action::TUTORIAL) {
        if (!reply->collections().empty()) CollectionScreens::port().showTutorialSet(reply->collections(0));
    } else if (reply->action() > 0) {
        CollectionScreens::port().addItems({reply->items().begin(), reply->items().end()});
    }
    logAwards(*reply);
}

} // namespace Collections
