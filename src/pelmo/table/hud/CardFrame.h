// The tray around the piles, with the pail that counts the cards left and the x-ray's peek at the next one.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

class GameCard;
class GlimText;
class GlimTextRendered;
class XRayPeek;

// The frame itself lies behind the piles; the board puts `front()` above them.
class CardFrame : public GlimElementContainer {
public:
    static constexpr double WIDTH_2_CARDS = 450;
    static constexpr double OFFSET_2_CARDS = -70;
    static constexpr double WIDTH_3_CARDS = 500;
    static constexpr double OFFSET_3_CARDS = -120;

    CardFrame();
    ~CardFrame() override;

    const Ref<GlimElementContainer>& front() const { return _front; }
    // Moves the front layer too.
    void setY(double y) override;
    void remove();
    void cleanup();

    // 3 makes room for a double deal.
    void setCardCount(int card_count = 2);
    void setWidth(double new_width, double offset = 0);

    // For a limited pile; without it setCardsLeft does nothing.
    void showCardCount();
    void setCardsLeft(int val);
    // Shows as many of the board's card backs as suit a pile of this size.
    void updateCardStack(int val);
    void cardHitPail();

    // A flash, and then the x-ray is on.
    void xRayStart(const Callback<>& onComplete = {});
    void activateXRayVision(bool activate);
    bool xRayEnabled() const;
    // No card turns the x-ray off.
    void setXRayCard(const Ref<GameCard>& card);
    void xRayPause();
    void xRayResume();

private:
    // Where the stroke's plank leaves it room.
    void placePail();

    Ref<GlimElementContainer> _front;
    Ref<GlimImage> _tray;
    Ref<GlimImage> _footer;
    Ref<GlimElementContainer> _pail;
    Ref<GlimElementContainer> _badge;
    Ref<GlimImage> _badgeMany;
    Ref<GlimImage> _badgeFew;
    Ref<GlimTextRendered> _label;
    Ref<GlimText> _count;
    Ref<XRayPeek> _peek;
    // Framing a double deal.
    bool _wide = false;
};
