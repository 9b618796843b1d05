// The one Pango context, set up so that text measures the same at every scale.
#pragma once

#include "platform/clips/TextFormat.h"
#include "platform/clips/render/Owned.h"

#include <pango/pangocairo.h>

namespace clips::Typesetter {

using Layout = Owned<PangoLayout, g_object_unref>;

PangoContext* context();
// An empty layout in the format's font and size.
Layout newLayout(const TextFormat& format);
// The height of the format's capitals.
double capHeight(const TextFormat& format);

} // namespace clips::Typesetter
