// The pictures of the top bar's cross-promotions.
#pragma once

#include "base/Callback.h"

#include <string>

class GlimTexture;

namespace CrossPromoIcons {

// For an entry's "icon": a web address or the key of a packaged icon. Gives an empty Ref on failure.
void retrieveIcon(const std::string& iconURL, const Callback<Ref<GlimTexture>>& callback);

} // namespace CrossPromoIcons
