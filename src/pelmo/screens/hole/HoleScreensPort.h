// Answers the lower floors' questions about the screens around a hole.
#pragma once

#include "pelmo/core/ports/HoleScreens.h"

// Puts the screens around a hole behind the HoleScreens interface, so that code holding the
// interface can open, close and query them without including the dialogs. The class keeps no state
// and adds nothing to the interface: each member overrides one declared there, so a signature
// changed in one header alone no longer compiles. Commands and questions stand side by side, which
// lets a caller ask whether a screen is up before acting on it.
class HoleScreensPort : public HoleScreens {
public:
    void startGame(const Ref<HoleDescriptor>& hole) override;
    void startFirstHole() override;

    void showBegin(int holeID) override;
    void showOnMap(int holeID, int returnHoleID) override;
    void pauseByBackKey() override;
    void pauseOnSuspend(const Callback<>& onClose) override;
    void showResult(const Ref<HoleDescriptor>& hole) override;
    void closeHoleDialog() override;
    bool handleBackKey() override;
    // Empty is distinct from any ID, 0 included: test it before reading the number.
    std::optional<int> dialogHoleID() override;
    bool dialogLeaving() override;
    bool pauseMenuShowing() override;
    void clearFirstTimeFirstHoleFlag() override;

    void showHoleFailUpsell() override;
    bool holeFailUpsellShowing() override;
    void showHoleFailScreen() override;
    void closeHoleFailScreen(bool forget) override;
    bool holeFailScreenOpen() override;
    bool moreCardsOffered() override;
    void takeMoreCards() override;
    void showHoleFailQuitButton() override;
    void showChallengeFail(const std::string& text) override;
    void closeChallengeFail() override;
    bool challengeFailShowing() override;

    void startScoreRollup(bool allCardsCleared, const Callback<>& onDone, const Callback<>& onScoreUpdate) override;
    void removeScoreRollup() override;
    void sendEndGameMessage(const Ref<GameBoard>& board, const Callback<const ServerError*>& onReply,
                            const Callback<>& onSaved) override;
    void showRatingDialog() override;
};
