// Reports each played hole to the server, and keeps what the reply granted for the result screens.
#pragma once

#include "base/Callback.h"

#include <vector>

class HoleDescriptor;
struct ServerError;

namespace msg {
class SeasonPointsInfo;
}

// What the hole's log counted, as far as the report carries it.
struct HoleCounts {
    int cardsCleared = 0;
    int clubsCleared = 0;
    int heartsCleared = 0;
    int spadesCleared = 0;
    int diamondsCleared = 0;
    int sandHazardsCleared = 0;
    int waterHazardsCleared = 0;
    int roughsCleared = 0;
    int crabgrassCleared = 0;
    int flawlessEntered = 0;
    int vaveEntered = 0;
    int pelmoEntered = 0;
    int highestStreak = 0;
};

// How a hole stood when it ended.
struct FinishedHole {
    Ref<HoleDescriptor> hole;
    bool metChallenge = false;
    bool playedAllStrokes = false;
    // With a tournament's bonus medals.
    int stars = 0;
    int score = 0;
    // For leftover cards or time; it counts only when all strokes were played.
    int endBonus = 0;
    int longestDrive = 0;
    int drawCardsLeft = 0;
    HoleCounts counts{};
    // Of a tournament hole: the tournament that was on when it began, 0 for none.
    int tournamentID = 0;
    // Of a tournament hole: the free hole before its end made the next one free.
    int freeHoleBefore = 0;
};

namespace EndGameManager {

// Records the result at once; one that the server does not settle waits in OfflineGames. `onReply` runs once, with
// null on success, after the reply and any refresh that it asks for have been applied. `onSaved` runs on a later
// frame, once the result is on the disk: the hole's end is shown only then. What the result changes is announced then.
void sendEndGameMessage(const FinishedHole& result, const Callback<const ServerError*>& onReply = {},
                        const Callback<>& onSaved = {});

// Calls `then` once every hole's end that has gone to the server is answered, at once when none waits. A report that
// the network lost is tried again a few seconds later, and what a later hole sends meanwhile would reach the server
// before it: the start of a hole that the end opens, or that takes the life that the end gives back.
void afterSentEnds(const Callback<>& then);

// Of the last reply, one entry for each star.
const std::vector<int>& tokensGrantedArray();
// Over all replies since clearGrantedItems.
int tokensGrantedCount();
// Null for none.
const msg::SeasonPointsInfo* seasonsGrantedInfo();
// New stars have earned tokens that no reply has confirmed yet.
bool showOfflineMessage();
void clearGrantedItems();

// The server refused the last result of that hole that went to it, which the hole's result screen may have begun to
// celebrate: the hole is as it was before, and the screen shows it so. "ResultRefused" announces it. Until the next
// hole's result.
bool resultRefused(int holeID);

// The player has come far enough to earn tokens for stars, and has been told of them.
bool starsEarnTokens();

} // namespace EndGameManager
