// The player's sticker collections.
#include "pelmo/model/collections/Collections.h"

#include "base/Log.h"

void Collections::init(const Callback<>&) {
    notYetBuilt("Collections::init");
}
