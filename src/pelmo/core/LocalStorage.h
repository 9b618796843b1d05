// What the game remembers between runs: one store for the device, and one for each player.
#pragma once

#include "base/Callback.h"
#include "base/Value.h"

#include <optional>
#include <string>

namespace LocalStorage {

inline constexpr const char* GameDataSharedObjectName = "OstrelGame";
inline constexpr const char* UserDataSharedObjectName = "OstrelSettings";
inline constexpr const char* UserDataSharedObjectInfo = "OstrelInfo";

// Opens the device's store, checks the cached server settings and selects the player's store.
void init();
// Selects the store of the logged-in or remembered player, else the guest's. A player's first store inherits the
// guest's progress. `loggingOut` forgets the remembered player.
void updateUser(bool loggingOut = false);

// The current player's keys. Change them in place, then call update. The reference does not outlive updateUser.
// StoredRecords.h puts messages into values.
Value& Data();
// The keys that all players of the device share.
Value& GameData();

// Writes both stores. A failure is logged, and shown to the player once a run.
void update();
// The same, and `onSaved` runs on a later frame, once the player's store is on the disk as it is now: for a change that
// nothing else holds and that a killed run must not lose, such as a purchase that the server has not heard of yet,
// which the player is shown only then. No frame waits for the disk. A failed write is told, and written once more;
// should that fail too, `onSaved` runs all the same: the data stays in memory, and the next save writes it again.
void updateThen(const Callback<>& onSaved);
// Tells of a write that failed in the background since the last update, as update would, and, once the title screen
// has been reached, of a damaged login that was set aside and of a full disk that took the reserve. Every frame.
void tellFailedWrites();
// Empties the stores of the device, the current player and the guest.
void clear();
// Whether the device's store takes a test write; works before init.
bool canWrite();
// Why a store that the launch opens (the device's, the guest's, the remembered player's name) cannot be read, as a
// sentence; nothing when each can. Works before init.
std::optional<std::string> unreadableStore();
// Whether room of the disk is kept aside for the player's stores, keeping it now if the disk can spare it: without it,
// a disk that fills up may take one write and refuse the next.
bool keepsReserve();

// ---- Guarded by a digest; the setters do not write the store

// The server's last settings object.
const Value& gameSettings();
void setGameSettings(Value settings);
const Value& abvars();
void setAbvars(Value vars);

// The player-items record; null when there is none, or it was tampered with.
const Bytes* playerInfo();
void setPlayerInfo(Bytes bytes);

// ---- Progress that the server lacks

// The id whose data was carried into the current store, until the server has been told; else empty.
std::string getOldZezeID();
void forgetOldZezeID();
// Call these before and after the server's game data is applied: the second brings back what the device had won
// beyond it, and queues those holes as offline games.
void backupUserData();
void updateProgress();
// Adds a game to Data()["Games"] for each won hole of the range that has none.
void fixMissingOfflineGames(int holeFrom, int holeTo);

// ---- The player's counters and flags; a setter writes the store when it changes something

bool CanTriggerNewBundle();
void setCanTriggerNewBundle(bool flag);
bool getRateOptOut();
void setRateOptOut(bool flag);
int getCurrentRateClient();
// A new build asks for a rating afresh.
void setCurrentRateClient(int build);
int getNumRateDialogsClosed();
void setNumRateDialogsClosed(int count);
void increaseNumRateDialogsClosed();
// The build for which the full intro was last played.
int getCurrentAnimClient();
void setCurrentAnimClient(int build);
int ConsecutiveFails();

// Each call of these two counts as one chance to offer push notifications.
int getPushEnrollCounter();
bool canShowPushPrompt();
// Adds one to Data()["SessionCount"], without writing the store.
void countSession();

} // namespace LocalStorage
