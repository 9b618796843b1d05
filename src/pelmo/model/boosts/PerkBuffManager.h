// The perks and buffs that are running, and what they add up to.
#pragma once

#include "pelmo/model/boosts/ActivePerkBuff.h"

#include <map>
#include <vector>

namespace msg {
class ActivePerk;
class Notification;
} // namespace msg

using PerkBuffList = std::vector<Ref<ActivePerkBuff>>;
// The entries that count, by type. The board keeps one as its snapshot.
using PerkBuffMap = std::map<int, PerkBuffList>;

struct PerkBuffValue {
    double value = 0;
    bool active = false;
};

// A `type` is a msg::PerkBuff::PerkBuffType. PerkBuffEvent tells of changes.
namespace PerkBuffManager {

// ---- The running set

// Starts the ticker that ends entries. It follows real time, and is paused only while the application is suspended.
void init();
void pauseTimer(bool paused);

// Replaces the running perks. One that stays keeps its first definition, and only its end moves.
void setActivePerks(const std::vector<msg::ActivePerk>& perks);
// Asks the server for them, and calls back whether or not it answered.
void updateActivePerks(const Callback<>& onUpdate = {});
// Rebuilds the running buffs from those that PlayerItems has on record.
void updateActiveBuffs();
// For logout: ends the perks, and forgets the buffs without a word.
void clear();
// For the end of a hole: stops the entries that outlasted their time in it.
void cleanup();

// Empty for none.
Ref<ActivePerkBuff> getActivePerkBuffByID(int id);
// With `restricted`, only those that apply now.
PerkBuffList getActivePerks(bool restricted = false);
PerkBuffList getActiveBuffs(bool restricted = false);
// The seconds of the perk that lasts longest, or 0.
double getRemainingTimeOnPerks();

// ---- What counts now

// The entries of a type that count: all stackable ones that apply, and the best of the others, buffs before perks
// among equals. In the order met, buffs first.
PerkBuffList getBestActivePerkBuffForType(int type);
// The same, for every type at once.
PerkBuffMap getBestActivePerksAndBuffsMap();
// The sum, and the largest, of the values in that map.
PerkBuffValue getPerkBuffValue(int type);
PerkBuffValue getPerkBuffValueMax(int type);

// These three read a snapshot, and pass over the entries that have stopped since it was taken.
// Folds the values from 0, an absent one as 0. Without a snapshot it reads the current map.
PerkBuffValue getPerkBuffValueBase(const PerkBuffMap* buffs, int type, double (*compare)(double, double));
// The same, by addition.
PerkBuffValue getPerkBuffSum(const PerkBuffMap* buffs, int type);
// The value of the type's first entry; 1 without one, or without a snapshot.
double getPerkBuffFactor(const PerkBuffMap* buffs, int type);

// True for null, and while the player has not passed its minimum hole.
bool isDefLocked(const msg::PerkBuff* def);
// It is for tournaments only, and none can be played.
bool isTournamentRestricted(const msg::PerkBuff* def);
// The running entry that activating the buff would compete with, or empty.
Ref<ActivePerkBuff> getCurrentSimilarBuff(const msg::PerkBuff& buff);

// ---- Showing them

// Those that apply, better first; those that do not apply here; the locked ones, by their minimum hole.
PerkBuffList sortList(const PerkBuffList& perkBuffList);
// Both are empty for null, and for a kind that this version does not know.
std::string getDescriptionString(const msg::PerkBuff* def);
std::string getRestrictionString(const msg::PerkBuff* def);

// A perk has arrived that the splash has not announced.
extern bool& TriggerPerkSplash;
bool canShowPerkSplash();
// Does nothing, and does not call back, when it cannot be shown.
void showPerkSplash(const Callback<>& onClose = {});
// Introduces the feature the first time; later it calls back at once.
void showTutorial(const Callback<>& onComplete = {});
// Shows the reward screen, after the introduction. It credits nothing. The screen writes into the notification.
void awardBuff(int id, int quantity = 1, const Callback<>& onComplete = {},
               std::shared_ptr<msg::Notification> notification = {});

} // namespace PerkBuffManager
