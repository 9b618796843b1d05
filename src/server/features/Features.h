// Every feature of the server. Each is one file of this folder.
#pragma once

namespace server {

class Registry;

void addAccounts(Registry& registry);
void addAchievements(Registry& registry);
void addBoosts(Registry& registry);
void addDailyChallenge(Registry& registry);
void addDailyVideos(Registry& registry);
void addDebugging(Registry& registry);
void addDiagnostics(Registry& registry);
void addDownloads(Registry& registry);
void addFriends(Registry& registry);
void addGames(Registry& registry);
void addGophers(Registry& registry);
void addIncentives(Registry& registry);
void addLosses(Registry& registry);
void addNotifications(Registry& registry);
void addPlayerState(Registry& registry);
void addPrizes(Registry& registry);
void addPrizeWheel(Registry& registry);
void addProgression(Registry& registry);
void addResults(Registry& registry);
void addSettings(Registry& registry);
void addSocial(Registry& registry);
void addStickers(Registry& registry);
void addStore(Registry& registry);
void addTournaments(Registry& registry);

// Their hooks run in this order.
inline void addFeatures(Registry& registry) {
    addLosses(registry); // Gives out no id that the clients may have seen before a damage.
    addAccounts(registry);
    addSocial(registry);
    addSettings(registry);
    addDownloads(registry);
    addDiagnostics(registry);
    addPlayerState(registry);
    addResults(registry);
    addGames(registry);
    addProgression(registry);
    addBoosts(registry);
    addFriends(registry);
    addGophers(registry);
    addNotifications(registry);
    addTournaments(registry); // Offers prizes before they are listed.
    addPrizes(registry);
    addStickers(registry);
    addAchievements(registry);
    addStore(registry);
    addDailyChallenge(registry);
    addDailyVideos(registry);
    addPrizeWheel(registry);
    addIncentives(registry);
    addDebugging(registry);
}

} // namespace server
