// The picture of any prize, as a clip, for every screen that lists prizes.
#pragma once

#include "base/Ref.h"

namespace clips {
class MovieClip;
}

namespace PrizeSlot {

// Drawn around its origin, and about as large as a card (96 x 132). Empty for an item without a picture.
Ref<clips::MovieClip> picture(int itemID);
// Makes the picture all that a part of a clip shows, around the part's origin. A part without a picture is hidden.
void fill(const Ref<clips::MovieClip>& slot, int itemID, double scale = 1);

} // namespace PrizeSlot
