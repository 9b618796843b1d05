// The base of the dialogs that announce a feature, and fly its icon to its place on the top bar or the footer.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

// Draw the layout with the piece <feature-page> of assets/art/rewards/features.svg. Closing is immediate.
class NewFeatureDialog : public NewDialogBase {
public:
    using NewDialogBase::NewDialogBase;

    void close(const Callback<>& onClose = {}) override;
    void cleanup() override;

protected:
    // For createDialogElements: the layout with the changes, `_icon` at inst_icon unless its class is empty, and
    // `_button` at inst_button, which takes one tap.
    void installIntroduction(std::string_view layout, std::string_view iconClass, NewDialogModList mod,
                             const Callback<>& onConfirm);

    // To a point of the dialog's layer. Half-way through `animTime` the dialog and its backdrop leave.
    void flyIcon(Point endPos, double animTime = 1, double endRotation = 0, double endScale = 0.5,
                 double bezierProj = 0.5);
    // As the icon sets off, and when it has landed.
    virtual void sendFeatureUnlockedSignal() {}
    virtual void onIconArrival() { close(); }
    // Leaves the screen, but stays open.
    void animateDialogOut(const Callback<>& onHidden = {}) override;

    // ---- A shower of tokens (NewFeatureTokenShower.cpp)

    // From a point of the stage's top layer; the angle is in degrees, clockwise from the right.
    void spawnTokensAt(Point startPoint, double angle, int totalValue, int maxDrops = 5, double interval = 0.5);
    // Sends the tokens to their counter, `delay` seconds apart. False when there are none.
    bool startCollectingTokens(double delay = 0.1);
    // Runs once, with the real balance showing: when the last token has landed, or when collecting finds none.
    virtual void onTokensCollected() { close(); }

    Ref<GlimElementContainer> _icon;
    Ref<StretchableButton> _button;

private:
    struct Token;

    void addToken(Point startPoint, Point bouncePoint, Point endPoint, int value);
    void onClickToken(const Ref<Token>& token);
    void collectAfterWait() { startCollectingTokens(); }
    void flyTokenToBank(const Ref<Token>& token, double delay);
    void onTokenBanked(const Ref<Token>& token);
    void finishCollecting();
    void clearTokens();

    Ref<GlimTexture> _tokenTexture;
    std::vector<Ref<GlimImage>> _tokensContainer;
    bool _tokensCollected = false;
    bool _gone = false;
};
