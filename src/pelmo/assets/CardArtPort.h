// Lets the preferences change the card back.
#pragma once

#include "pelmo/assets/CardImages.h"
#include "pelmo/core/ports/CardArt.h"

class CardArtPort : public CardArt {
public:
    void updateCardback() override { CardImages::updateCardback(); }
};
