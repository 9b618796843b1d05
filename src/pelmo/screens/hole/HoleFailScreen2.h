// The light out-of-cards screen: a bar to abandon or restart, and a panel that offers more cards.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"
#include "pelmo/screens/hole/GiveUp.h"

#include <optional>

class GenericEaser;
class StretchableButton;

// No dialog: the board and its store stay in play beneath it.
class HoleFailScreen2 : public GlimElementContainer {
public:
    HoleFailScreen2();
    ~HoleFailScreen2() override;

    void show();
    // Without `shouldCleanup` it may be shown again.
    void close(bool shouldCleanup = true);
    bool isOpen() const { return _isOpen; }

    // The bar takes its turn among the top bar's messages.
    void showQuitButton();
    void hideQuitButtons();

    // The panel of extra cards stands, and takes a tap: the only time that they are for sale.
    bool offersMoreCards() const;
    // What a tap on the panel does.
    void takeMoreCards() { onMoreCards(); }

private:
    void buildQuitBar();
    void buildPlusFivePanel();
    void slideQuitBarIn();
    void slideQuitBarOut();
    void showPlusFiveCards();
    void hidePlusFiveCards(const Callback<>& onHidden = {});
    void setQuitButtonsEnabled(bool enabled);
    void disableButtons();
    void onMoreCards();
    void getMoreCards();
    void offerAgain();
    void giveUp(GiveUp::Then then);
    void cleanup();

    bool _isOpen = false;
    std::optional<int> _quitQueueID;
    Ref<GlimElementContainer> _quitButtonsContainer;
    Ref<GlimImage> _quitBarArt;
    std::vector<Ref<StretchableButton>> _quitButtons;
    // Empty while extra cards are locked.
    Ref<GlimElementContainer> _plusFiveContainer;
    Ref<StretchableButton> _plusFiveButton;
    WeakRef<GenericEaser> _quitInOutAnim;
    WeakRef<GenericEaser> _plusFiveAnim;
};
