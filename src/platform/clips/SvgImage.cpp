// Draws a plain SVG picture with librsvg.
#include "platform/clips/SvgImage.h"

#include "base/Numbers.h"

#include <librsvg/rsvg.h>
#include <memory>

namespace clips {

// Parses the SVG, sizes a bitmap from its stated size and lets librsvg paint straight into that
// bitmap's memory through a cairo surface.
Ref<Bitmap> rasteriseSvg(std::string_view svg, double scale) {
    const std::unique_ptr<RsvgHandle, void (*)(gpointer)> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), nullptr), g_object_unref);
    double width = 0;
    double height = 0;
    if (!handle || !rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height)) return nullptr;

    const auto bitmap = make<Bitmap>(roundToInt(width * scale), roundToInt(height * scale));
    // With rasterising off, callers still get a bitmap of the right size.
    if (!Bitmap::isRasterising()) return bitmap;

    // The surface borrows the pixels, so the bitmap must outlive it. A row is four bytes per pixel
    // with no padding.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(bitmap->pixels().data()), CAIRO_FORMAT_ARGB32, bitmap->width(),
        bitmap->height(), bitmap->width() * static_cast<int>(sizeof(uint32_t)));
    cairo_t* context = cairo_create(surface);
    // The scale takes effect here: the document is fitted to the bitmap's rectangle.
    const RsvgRectangle viewport{0, 0, bitmap->rect().width, bitmap->rect().height};
    const bool drawn = rsvg_handle_render_document(handle.get(), context, &viewport, nullptr);
    cairo_destroy(context);
    cairo_surface_destroy(surface);
    return drawn ? bitmap : nullptr;
}

} // namespace clips
