// The pop-up that brings in the limited draw pile: its six cards fly into the pile and count it up.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

class TutorialIntro : public NewDialogBase {
public:
    static constexpr int NUMCARDS = 6;

    // `onCloseFunction` runs when the last card has landed.
    static void showHole3Intro(const Callback<>& onCloseFunction);

    TutorialIntro(std::string text, const Callback<>& onCloseFunction);

    void cleanup() override;

private:
    void createDialogElements() override;
    void onDialogReady() override;
    void dealCards();
    void flyCard(const Ref<GlimImage>& card, int order);
    void onCardLanded();

    std::string _text;
    Ref<StretchableButton> _button;
    // In the order of their places.
    std::vector<Ref<GlimImage>> _shownCards;
    // Their doubles on the table, from the intro's arrival until they take off.
    std::vector<Ref<GlimImage>> _animCards;
    int _cardsLanded = 0;
};
