/*
 * Measures SVG markup, rasterises it at the scale asked for and paints it through a canvas. Bounds
 * come first, from a recording of the silhouette; the frame around them sets the view box of the
 * markup and the size of its rasters. paint chooses between a direct rendering, for large upright
 * drawings, and a raster from the cache. The cache and the serial counter are shared by all
 * drawings without a lock, so they belong to one thread.
 */
#include "platform/clips/render/Drawing.h"

#include "base/Numbers.h"
#include "platform/clips/ClipError.h"
#include "platform/clips/render/Canvas.h"

#include <cmath>
#include <fmt/format.h>
#include <librsvg/rsvg.h>
#include <list>
#include <map>

namespace clips {
namespace {

// Larger rasters are not kept: only their visible part is drawn.
constexpr double MAX_RASTER_PIXELS = 2'500'000;
// About 16 MiB: the parts that a screen or a tween draws again, not those of every screen since the start.
constexpr double MAX_CACHED_PIXELS = 4'000'000;
// Rasters are made for this many positions within a pixel, each way.
constexpr double SUBPIXEL_STEPS = 4;
// A turned drawing is sampled from a finer raster, whose scale is rounded so that a tween finds it again.
constexpr double TURNED_OVERSAMPLING = 2;
constexpr double TURNED_SCALE_STEPS = 8;

// The rasters of all drawings, those used least lately given up first when they hold too many pixels.
class RasterCache {
public:
    using Key = std::tuple<int, double, double, double, double>;

    Ref<Bitmap> find(const Key& key) {
        const auto found = _rasters.find(key);
        if (found == _rasters.end()) return nullptr;
        // Splicing moves the list node without invalidating the iterator that the entry holds.
        _uses.splice(_uses.begin(), _uses, found->second.use);
        return found->second.raster;
    }

    // The latest stays, however large.
    void add(const Key& key, const Ref<Bitmap>& raster) {
        // A raster already held under the key goes first, or its pixels would stay in the sum and
        // its use in the list.
        if (const auto held = _rasters.find(key); held != _rasters.end()) {
            _pixels -= pixelsOf(*held->second.raster);
            _uses.erase(held->second.use);
            _rasters.erase(held);
        }
        _uses.push_front(key);
        _rasters[key] = {raster, _uses.begin()};
        _pixels += pixelsOf(*raster);
        while (_pixels > MAX_CACHED_PIXELS && _uses.size() > 1) {
            const auto oldest = _rasters.find(_uses.back());
            _pixels -= pixelsOf(*oldest->second.raster);
            _rasters.erase(oldest);
            _uses.pop_back();
        }
    }

private:
    struct Entry {
        Ref<Bitmap> raster;
        std::list<Key>::iterator use;
    };

    static double pixelsOf(const Bitmap& raster) { return 1.0 * raster.width() * raster.height(); }

    std::map<Key, Entry> _rasters;
    // The latest used first.
    std::list<Key> _uses;
    double _pixels = 0;
};

RasterCache rasterCache;
int drawingCount = 0;

// Gives 0.25 for 3.3, and 0 for 3.9, which rounds up to 4; the rounding in paint then moves the
// raster on to that pixel.
double subpixelOf(double position) {
    const double rounded = std::round(position * SUBPIXEL_STEPS) / SUBPIXEL_STEPS;
    return rounded - std::floor(rounded);
}

// Scale 1 gives 16 eighths, or 2; scale 1.03 gives 16.48, rounded up to 17 eighths, or 2.125. The
// small subtraction keeps a floating-point error in the scale from costing a whole step.
double turnedScale(double scale) {
    return std::ceil(scale * TURNED_OVERSAMPLING * TURNED_SCALE_STEPS - 1e-6) / TURNED_SCALE_STEPS;
}

} // namespace

class Drawing::Document {
public:
    Document(const std::string& rootAttributes, const std::string& content, std::string origin)
        : _origin(std::move(origin)) {
        const std::string text = fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" {}><g )"
                                             R"(stroke-linejoin="round" stroke-linecap="round">{}</g></svg>)",
                                             rootAttributes, content);
        GError* error = nullptr;
        _handle.reset(rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &error));
        check(error);
    }

    // librsvg's own boxes swell with every nested rotation; a recording of its strokes and fills is tight.
    Rect inkBounds(double stepsPerUnit) const {
        const Surface recording(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr));
        const Owned<cairo_t, cairo_destroy> context(cairo_create(recording.get()));
        cairo_scale(context.get(), stepsPerUnit, stepsPerUnit);
        // Cairo takes the tolerance in scaled units, so curves are flattened to a sixteenth of an
        // SVG unit at either scale.
        cairo_set_tolerance(context.get(), stepsPerUnit / 16);
        render(context.get(), {0, 0, 1, 1});
        Rect ink;
        cairo_recording_surface_ink_extents(recording.get(), &ink.x, &ink.y, &ink.width, &ink.height);
        return ink.isEmpty() ? Rect() : Matrix::scaling(1 / stepsPerUnit, 1 / stepsPerUnit).transformBounds(ink);
    }

    void render(cairo_t* context, const Rect& into) const {
        const RsvgRectangle viewport{into.x, into.y, into.width, into.height};
        GError* error = nullptr;
        rsvg_handle_render_document(_handle.get(), context, &viewport, &error);
        check(error);
    }

private:
    void check(GError* error) const {
        // Owned from the start, so that the error is freed even when the exception leaves; null
        // means success.
        const Owned<GError, g_error_free> owned(error);
        if (error) throw ClipError(fmt::format("{}: {}", _origin, error->message));
    }

    std::string _origin;
    Owned<RsvgHandle, g_object_unref> _handle;
};

// Each drawing gets a new serial, so rasters that stay cached after one is gone do not turn up for
// another.
Drawing::Drawing(std::string markup, std::string silhouette, std::string origin)
    : _markup(std::move(markup))
    , _silhouette(std::move(silhouette))
    , _origin(std::move(origin))
    , _serial(++drawingCount) {}

Drawing::~Drawing() = default;

const Rect& Drawing::bounds() const {
    if (!_bounds) {
        // FreeType refuses glyphs as large as the finer steps would make them.
        const double stepsPerUnit = _silhouette.find("<text") == std::string::npos ? 64 : 1;
        _bounds = Document(R"(width="1" height="1")", _silhouette, _origin).inkBounds(stepsPerUnit);
    }
    return *_bounds;
}

bool Drawing::covers(Point point) const {
    if (!bounds().contains(point)) return false;
    const Rect area = frame();
    if (!Bitmap::isRasterising() || area.width * area.height > MAX_RASTER_PIXELS) return true;
    // At one pixel per unit, with a frame that starts at -3, a point at 2.4 falls in column 5. Any
    // opacity above zero counts.
    return raster({1, 1}, {})->pixel(floorToInt(point.x - area.x), floorToInt(point.y - area.y)) >> 24 != 0;
}

void Drawing::paint(Canvas& canvas) const {
    if (bounds().isEmpty()) return;
    const Matrix matrix = canvas.matrix();
    const Rect area = frame();
    const bool upright = matrix.b == 0 && matrix.c == 0;
    Point scale{std::hypot(matrix.a, matrix.b), std::hypot(matrix.c, matrix.d)};
    const double pixels = area.width * scale.x * area.height * scale.y;

    if (upright && pixels > MAX_RASTER_PIXELS) {
        // librsvg sizes its scratch surfaces well only when the viewport is in pixels and nothing is mirrored.
        cairo_save(canvas.context());
        // The scale moves from the context into the viewport: at scale 3 an area from 10 to 20 is
        // rendered as 30 to 60, with one unit to a pixel.
        cairo_scale(canvas.context(), 1 / scale.x, 1 / scale.y);
        document().render(canvas.context(), Matrix::scaling(scale.x, scale.y).transformBounds(area));
        cairo_restore(canvas.context());
        return;
    }

    Point corner;
    if (upright) {
        const Point position = matrix.transform(area.topLeft());
        // A mirrored raster runs from right to left, so its fraction is taken from the negated
        // position.
        corner = {subpixelOf(matrix.a > 0 ? position.x : -position.x),
                  subpixelOf(matrix.d > 0 ? position.y : -position.y)};
    } else {
        // The pixel count grows with the square of the scale, hence the root. 10 million pixels
        // give 0.25, which turnedScale doubles to half the scale, about 2.5 million pixels; up to
        // 625,000 keep the full oversampling.
        const double affordable = std::min(1.0, std::sqrt(MAX_RASTER_PIXELS / pixels) / TURNED_OVERSAMPLING);
        scale = {turnedScale(scale.x * affordable), turnedScale(scale.y * affordable)};
    }
    Matrix placement = matrix * Matrix::translation(area.x, area.y) * Matrix::scaling(1 / scale.x, 1 / scale.y) *
                       Matrix::translation(-corner.x, -corner.y);
    if (upright) {
        // The raster already has the right scale, so only signs and whole pixels remain, and
        // nearest sampling can copy it exactly. Position 3.3 with corner 0.25 gives 3.05 and lands
        // on 3.
        placement = {std::round(placement.a), 0, 0, std::round(placement.d), std::round(placement.tx),
                     std::round(placement.ty)};
    }
    canvas.paintBitmap(*raster(scale, corner), placement, upright ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
}

Rect Drawing::frame() const {
    // Bounds from 0.5 to 9.2 give a frame from -1 to 11.
    return wholePixels(bounds().inflated(1, 1));
}

Ref<Bitmap> Drawing::raster(Point scale, Point corner) const {
    const RasterCache::Key key{_serial, scale.x, scale.y, corner.x, corner.y};
    if (auto cached = rasterCache.find(key)) return cached;

    const Rect into{corner.x, corner.y, frame().width * scale.x, frame().height * scale.y};
    // The corner's fraction needs room too: 10 units at scale 1.5 from 0.75 end at 15.75 and take
    // 16 pixels.
    auto made = make<Bitmap>(ceilToInt(into.right()), ceilToInt(into.bottom()));
    document().render(Canvas(*made, made->rect()).context(), into);
    rasterCache.add(key, made);
    return made;
}

const Drawing::Document& Drawing::document() const {
    if (!_document) {
        const Rect area = frame();
        // With the aspect ratio ignored, the frame fills its viewport exactly, as raster needs
        // when the two scales differ.
        const auto view =
            fmt::format(R"(viewBox="{} {} {} {}" preserveAspectRatio="none")", area.x, area.y, area.width, area.height);
        _document = std::make_unique<Document>(view, _markup, _origin);
    }
    return *_document;
}

} // namespace clips
