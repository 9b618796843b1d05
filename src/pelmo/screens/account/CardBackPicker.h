// The strip of card backs in the options: a tap or a drag brings one into the frame.
#pragma once

#include "pelmo/ui/scroll/NewDialogScrollComponent.h"

class GlimImage;

class CardBackPicker : public NewDialogScrollComponent {
public:
    static constexpr char CLIP[] = "settings_cardScroller";

    // The stored back is selected.
    CardBackPicker();

    // Flies the backs in.
    void start();
    // A place in CardImages::getCardbackTextures.
    int cardIndex() const { return _cardIndex; }

private:
    Ref<GlimImage> makeCard(int index, const Rect& size);
    void addRingEnds(int offset, const Rect& size);
    void onCardScrolled();
    void onCardReleased(int index);
    int getCardScrollIndex() const;

    double _cardWidth = 0;
    int _cardCount = 0;
    int _cardIndex;
    // The back touched last, or the one that the strip has since moved to.
    int _cardBackDragged = -1;
};
