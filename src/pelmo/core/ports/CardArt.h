// The pictures of the cards, as far as the preferences steer them.
#pragma once

#include "pelmo/core/ports/Port.h"

class CardArt : public Port<CardArt> {
public:
    // Takes the back that Settings::CardBack names, and resets an index that names none.
    virtual void updateCardback() {}
};
