// A stretch of plain SVG, measured and rasterised by librsvg on first need.
#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"

#include <memory>
#include <optional>
#include <string>

namespace clips {

class Bitmap;
class Canvas;

class Drawing {
public:
    // Both are self-contained runs of elements; `silhouette` has the extent of `markup`. `origin` is for errors.
    Drawing(std::string markup, std::string silhouette, std::string origin);
    ~Drawing();

    const Rect& bounds() const;
    bool covers(Point point) const;
    void paint(Canvas& canvas) const;

private:
    class Document;

    // The bounds with room for smoothing: what a raster shows.
    Rect frame() const;
    // The frame at a scale, with its corner at a fraction of a pixel.
    Ref<Bitmap> raster(Point scale, Point corner) const;
    const Document& document() const;

    std::string _markup;
    std::string _silhouette;
    std::string _origin;
    int _serial;
    mutable std::optional<Rect> _bounds;
    mutable std::unique_ptr<Document> _document;
};

} // namespace clips
