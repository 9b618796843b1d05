// The dialogs and pickups of sticker collections.
#pragma once

#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"

#include <string>

class CollectionScreens : public Port<CollectionScreens> {
public:
    // A pack of sticker pictures has arrived, or the download queue has run empty.
    virtual void onDownloadComplete() {}

    // Removes the collected items that are waiting or flying on the screen.
    virtual void removeAllGoobers() {}
};
