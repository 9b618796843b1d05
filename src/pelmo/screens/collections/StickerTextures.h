// The pictures of stickers: one texture for each file, shared by all who show it.
#pragma once

#include "base/Ref.h"

class GlimTexture;

namespace msg {
class CollectionItem;
}

namespace Collections {

// Empty while the file is not on the device. Give each texture back once.
Ref<GlimTexture> getCollectionItemTexture(const msg::CollectionItem& item);
void disposeCollectionItemTexture(const msg::CollectionItem& item);
// Makes a picture 128 units across, whatever the screen's density.
double getCollectionItemTextureScale();

} // namespace Collections
