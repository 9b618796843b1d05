// The picture of another game, under the token counter; a tap shows its advertisement.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

class GlimTexture;

class CrossPromoIcon : public GlimElementContainer {
public:
    // Pictures are fitted into a square of that side. It starts hidden.
    explicit CrossPromoIcon(double side);

    // Chooses a promotion, unless one is showing.
    void update();
    void hide() { setVisible(false); }

private:
    void showPicture(const Ref<GlimTexture>& texture);
    void onClick();

    double _side;
    std::string _placement;
};
