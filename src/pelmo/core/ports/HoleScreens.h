// The dialogs before, during and after a hole.
#pragma once

#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"
#include "platform/Timer.h"

#include <optional>
#include <string>

class GameBoard;
class HoleDescriptor;
struct ServerError;

class HoleScreens : public Port<HoleScreens> {
public:
    // Gives the Back key to the open hole dialog; on the pause menu it abandons the hole. False when none is open.
    virtual bool handleBackKey() { return false; }
    // Opens the pause menu of the hole in play, with its interstitial allowed.
    virtual void pauseByBackKey() {}

    // The hole of the open hole dialog; nothing while it is closed.
    virtual std::optional<int> dialogHoleID() { return std::nullopt; }
    // The open hole dialog has been given its answer, as Back, and is on its way out.
    virtual bool dialogLeaving() { return false; }
    // Clears NewHoleInNOutDialog::firstTimeFirstHoleFlag.
    virtual void clearFirstTimeFirstHoleFlag() {}

    // ---- For the board in play

    // As NewHoleInNOutDialog::startGame.
    virtual void startGame(const Ref<HoleDescriptor>& /*hole*/) {}
    // The hole dialog is open in its paused state.
    virtual bool pauseMenuShowing() { return false; }
    virtual void showRatingDialog() {}

    // HoleFailUpsell_v2, with its suggested purchase.
    virtual void showHoleFailUpsell() {}
    virtual bool holeFailUpsellShowing() { return false; }
    // HoleFailScreen2, on top of the board's CardStage. One is made when none is kept; `forget` cleans it up.
    virtual void showHoleFailScreen() {}
    virtual void closeHoleFailScreen(bool /*forget*/) {}
    virtual bool holeFailScreenOpen() { return false; }
    // Its panel of extra cards takes a tap now; and what that tap does.
    virtual bool moreCardsOffered() { return false; }
    virtual void takeMoreCards() {}
    virtual void showHoleFailQuitButton() {}
    // ChallengeFailDialog_v2. An empty text leaves it its own.
    virtual void showChallengeFail(const std::string& /*text*/) {}
    virtual void closeChallengeFail() {}
    virtual bool challengeFailShowing() { return false; }

    // EndGameScoreRollup with its bonus text, on CardStage at (ScreenWidth / 2, 75). `onDone` never runs at once.
    virtual void startScoreRollup(bool /*allCardsCleared*/, const Callback<>& onDone,
                                  const Callback<>& /*onScoreUpdate*/) {
        platform::post(onDone);
    }
    // Takes away the roll-up, if one is still there.
    virtual void removeScoreRollup() {}
    // As EndGameManager::sendEndGameMessage. The error is null on success.
    virtual void sendEndGameMessage(const Ref<GameBoard>& /*board*/, const Callback<const ServerError*>& onReply,
                                    const Callback<>& onSaved) {
        onReply(nullptr);
        platform::post(onSaved);
    }
    // Opens the hole dialog in its result mode.
    virtual void showResult(const Ref<HoleDescriptor>& /*hole*/) {}
    // Starts hole 1 for a new player: without dialog or interstitial, and with the first-time flag set.
    virtual void startFirstHole() {}
    // Opens the hole dialog in its map mode.
    virtual void showOnMap(int /*holeID*/, int /*returnHoleID*/) {}
    // Opens the pause menu of the hole in play, as the game goes to the background.
    virtual void pauseOnSuspend(const Callback<>& onClose) { onClose(); }
    // Opens the hole dialog in its begin mode, unless one is open.
    virtual void showBegin(int /*holeID*/) {}
    virtual void closeHoleDialog() {}
};
