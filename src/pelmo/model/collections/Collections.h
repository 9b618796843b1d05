// The player's sticker collections: the sets that the server keeps, and the deeds that may earn a sticker.
#pragma once

#include "base/Callback.h"
#include "base/Ref.h"

#include <map>
#include <vector>

class CourseDescriptor;
class HoleDescriptor;
class PlayerCollection;
struct ServerError;

namespace msg {
class CollectionSet;
class GiveCollectionItemReply;
} // namespace msg

namespace Collections {

// Takes the awards that the server pushes.
void listenToServer();
// After each load of the game data.
void init(const Callback<>& onDone = {});
// `onComplete` also runs after a failure, which leaves the sets as they were.
void updateFromServer(const Callback<>& onComplete = {});
void setCollections(const std::vector<msg::CollectionSet>& sets);
void clear();
// Some set has arrived in this run of the game.
bool finishedLoading();

// By id.
const std::map<int, Ref<PlayerCollection>>& collections();
// Empty for none.
Ref<PlayerCollection> getCollection(int id);
bool hasCollections();
int getNumUnclaimedRewards();

// ---- Stickers that are tied to a place. Sets are given by id.

bool hasUnseenQuestables();
bool hasQuestablesForHole(const HoleDescriptor* hole);
std::vector<int> getQuestablesByHole(const HoleDescriptor* hole);
std::vector<int> getQuestablesByCourse(const CourseDescriptor* course);

// ---- Earning. Nothing is reported before the hole that unlocks the collections.

// These two are about the hole in play, unless it is a tournament's or has no stars.
void giveCollectionItemForStar(int star);
void giveCollectionItemForClearingTableau();
void giveCollectionItemForTutorial();
void debugGiveCollectionItemToPlayer(int action);
void onGiveCollectionItemReply(const ServerError* error, const msg::GiveCollectionItemReply* reply);

} // namespace Collections
