// The two sets of running entries, and the ticker that ends them.
#include "pelmo/model/boosts/PerkBuffManager.h"

#include "base/Immortal.h"
#include "messages/proto/perks.pb.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/model/boosts/PerkBuffEvent.h"
#include "pelmo/model/player/Inventory.h"
#include "pelmo/net/ServerGate.h"
#include "platform/Timer.h"
#include "zeph/TimeSync.h"

#include <algorithm>
#include <set>

namespace PerkBuffManager {

namespace {

// Kept as a field of an object rather than as a plain global, so that the reference below has
// something to bind to.
struct Splash {
    bool TriggerPerkSplash = false;
};

} // namespace

// The header exposes this same reference, so every user shares one flag. setActivePerks raises it
// for a perk it did not know, and showPerkSplash lowers it.
bool& TriggerPerkSplash = anchored<Splash>().TriggerPerkSplash;
namespace {

constexpr double TICK_MILLISECONDS = 1000;

using EntrySet = std::map<int, Ref<ActivePerkBuff>>;

// Declared ahead because State's constructor registers it, while its body needs state().
void onEnded(const PerkBuffEvent& event);

struct State {
    // Not left to init: loading the save can end a buff before that.
    State() {
        TolvanePelmo::Singleton().keep(
            TolvanePelmo::Singleton().addEventListener(GameEvents::PERK_BUFF_ENDED, &onEnded));
    }

    EntrySet ActivePerks;
    EntrySet ActiveBuffs;
    Ref<platform::Timer> BuffTicker;
};

State& state() {
    return immortal<State>();
}

// A copy, because an entry that stops leaves its set at once.
PerkBuffList entriesOf(const EntrySet& set, bool restricted = false) {
    PerkBuffList entries;
    // The map yields ascending ids. The stacking rules keep the first met among equals, so of two
    // equal buffs the one with the lower id counts.
    for (const auto& [id, entry] : set)
        if (!restricted || entry->isActive()) entries.push_back(entry);
    return entries;
}

Ref<ActivePerkBuff> find(const EntrySet& set, int id) {
    const auto found = set.find(id);
    return found == set.end() ? nullptr : found->second;
}

void announceUpdate() {
    TolvanePelmo::Singleton().dispatchEvent(PerkBuffEvent(GameEvents::PERK_BUFF_UPDATED));
}

// The single place where an ended entry leaves its set. The id alone decides which set: one that
// has a buff definition is a buff, any other a perk. The update is announced last, so that its
// listeners already read the sets without the entry.
void onEnded(const PerkBuffEvent& event) {
    if (BuffDefHandler::isBuff(event.ID)) {
        PlayerItems::removeBuff(event.ID);
        state().ActiveBuffs.erase(event.ID);
    } else {
        state().ActivePerks.erase(event.ID);
    }
    announceUpdate();
}

// Both loops walk copies, so an update that ends its entry, and so erases it through onEnded, does
// not disturb the walk.
void tick() {
    for (const auto& perk : getActivePerks()) perk->update();
    for (const auto& buff : getActiveBuffs()) buff->update();
}

void stopAllBut(const std::set<int>& kept, const EntrySet& set) {
    for (const auto& entry : entriesOf(set))
        if (!kept.contains(entry->getID())) entry->stop();
}

} // namespace

void init() {
    // A second call keeps the ticker that exists, so entries are not updated twice a second.
    if (!state().BuffTicker) state().BuffTicker = platform::Timer::every(TICK_MILLISECONDS, &tick);
}

void pauseTimer(bool paused) {
    const Ref<platform::Timer>& ticker = state().BuffTicker;
    // Before init there is no ticker, and the call does nothing.
    if (ticker) paused ? ticker->stop() : ticker->start();
}

void setActivePerks(const std::vector<msg::ActivePerk>& perks) {
    EntrySet& running = state().ActivePerks;
    std::set<int> listed;
    for (const msg::ActivePerk& record : perks) {
        // A skipped record is not listed either, so a running perk with its id is stopped at the
        // end.
        if (!record.has_perk() || !BuffDefHandler::hasEffect(record.perk())) continue;
        const int id = record.perk().id();
        // The server sends a time left, which is turned into a fixed end on the server's clock: at
        // 1000 with 60 left the perk ends at 1060, whatever the device's own clock says.
        const Date end{toInt64(TolvanePelmo::ServerTime().currentTime() + record.time_remaining())};
        listed.insert(id);
        // An id that comes twice in the list finds its own first record here, so the later one
        // only moves the end.
        if (const auto known = find(running, id)) {
            known->setExpiration(end);
        } else {
            TriggerPerkSplash = true;
            running[id] = make<ActivePerkBuff>(id, record.perk(), end);
        }
    }
    // Comes after the loop, when the list of ids is complete. An empty list therefore stops every
    // perk, which clear relies on.
    stopAllBut(listed, running);
}

void updateActivePerks(const Callback<>& onUpdate) {
    ServerGate::sendMessage(msg::GetActivePerks(),
                            [done = onUpdate.retained()](const ServerError*, const msg::GetActivePerksReply* reply) {
                                // Without a reply the running perks stay as they are; an empty
                                // reply ends them all.
                                if (reply) setActivePerks({reply->perks().begin(), reply->perks().end()});
                                done();
                            });
}

void updateActiveBuffs() {
    EntrySet& running = state().ActiveBuffs;
    std::set<int> listed;
    PerkBuffList toStart;
    for (const ActiveBuffInfo& record : PlayerItems::getAllActiveBuffInfo()) {
        // Listed before the definition is looked up, so a running buff is not stopped for want of
        // one.
        listed.insert(record.buffID);
        if (const auto known = find(running, record.buffID)) {
            known->setExpiration(record.buffEndDate);
        } else if (const msg::PerkBuff* def = BuffDefHandler::getBuff(record.buffID)) {
            toStart.push_back(make<ActivePerkBuff>(record.buffID, *def, record.buffEndDate));
        }
    }
    stopAllBut(listed, running);
    // All new buffs enter the set before the first one starts, so whatever a start sets off finds
    // the whole set, without those just stopped.
    for (const auto& buff : toStart) running[buff->getID()] = buff;
    for (const auto& buff : toStart) buff->start();
    announceUpdate();
}

void clear() {
    setActivePerks({});
    // Erased without stop, so onEnded does not run and PlayerItems keeps its record of the buffs.
    // updateActiveBuffs can rebuild them from it.
    state().ActiveBuffs.clear();
}

void cleanup() {
    for (const PerkBuffList& entries : {getActiveBuffs(), getActivePerks()})
        for (const auto& entry : entries)
            if (entry->isExpired()) entry->stop();
}

Ref<ActivePerkBuff> getActivePerkBuffByID(int id) {
    // Should a buff and a perk share an id, the buff is returned.
    const auto buff = find(state().ActiveBuffs, id);
    return buff ? buff : find(state().ActivePerks, id);
}

PerkBuffList getActivePerks(bool restricted) {
    return entriesOf(state().ActivePerks, restricted);
}

PerkBuffList getActiveBuffs(bool restricted) {
    return entriesOf(state().ActiveBuffs, restricted);
}

double getRemainingTimeOnPerks() {
    double longest = 0;
    // Starting from 0 also keeps a perk that is past its end from giving a negative time.
    for (const auto& perk : getActivePerks()) longest = std::max(longest, perk->expiresIn());
    return longest;
}

} // namespace PerkBuffManager
