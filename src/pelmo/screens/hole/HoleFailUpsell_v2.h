// The dialogs of a player who is stuck: out of cards, or no longer able to meet the objective.
#pragma once

#include "pelmo/screens/hole/GiveUp.h"
#include "pelmo/ui/dialogs/NewDialogBase.h"

// Near the end of a hole it suggests one purchase that could finish it.
class HoleFailUpsell_v2 : public NewDialogBase {
public:
    static constexpr int NO_SUGGESTION = -1;

    // The item for the board in play.
    static int getSuggestedUpsell();

    explicit HoleFailUpsell_v2(int suggestedPowerup = NO_SUGGESTION);

    void onClickClose() override;

protected:
    // Empty for none.
    virtual std::string getTip() const { return {}; }
    virtual std::string getBodyText() const;

private:
    bool isUpsell() const { return SuggestedPowerup > 0; }
    void createDialogElements() override;
    void addCardFan();
    void giveUp(GiveUp::Then then);
    void keepGoing();

    int SuggestedPowerup;
    int RemainingCards;
};

class ChallengeFailDialog_v2 : public HoleFailUpsell_v2 {
public:
    explicit ChallengeFailDialog_v2(std::string message = {})
        : _message(std::move(message)) {}

private:
    std::string getTip() const override;
    std::string getBodyText() const override;

    std::string _message;
};
