// The two map dialogs that announce tokens, and let the player collect them into the top bar.
#pragma once

#include "pelmo/topbar/NewFeatureDialog.h"

// The tokens are in the wallet already: the shower only counts the top bar up.
class TokenAnnouncement : public NewFeatureDialog {
protected:
    // As `tokensGained`: the player's balance when the button is pressed.
    static constexpr int WHOLE_BALANCE = -1;

    TokenAnnouncement(std::string_view layout, int tokensGained, const Callback<>& onClose);

    void installTexts(std::string_view iconClass, const std::string& firstLine, const std::string& secondLine);
    // The button was pressed, and the top bar shows the balance before the tokens.
    virtual void onCounterShown() = 0;
    void spawnTokens();
    void collectSoon();

private:
    void onConfirm();

    std::string _layout;
    int _tokensGained;
    bool _wholeBalance;
};

// Introduces tokens, with the player's whole balance.
class NewFeatureTokens : public TokenAnnouncement {
public:
    explicit NewFeatureTokens(const Callback<>& onClose = {});

private:
    void createDialogElements() override;
    void onCounterShown() override;
    void sendFeatureUnlockedSignal() override { spawnTokens(); }
    void onIconArrival() override;
};

// Tells what the holes that were played offline have earned.
class OfflineTokensDialog : public TokenAnnouncement {
public:
    explicit OfflineTokensDialog(int tokensGained, const Callback<>& onClose = {});

private:
    void createDialogElements() override;
    void onCounterShown() override;

    std::string _earned;
};
