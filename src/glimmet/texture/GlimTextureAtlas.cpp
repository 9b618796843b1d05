// The atlas's table of textures; its life on the GPU is in AtlasBinding.cpp.
#include "glimmet/texture/GlimTextureAtlas.h"
#include "base/Immortal.h"

#include "base/Numbers.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/texture/GlimTextureBinding.h"
#include "platform/clips/Bitmap.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <pugixml.hpp>

#include <algorithm>
#include <set>
#include <utility>

namespace {

// Starting values behind the atlas's public limits, which are references into this struct. Until
// they are raised, updateSource refuses a source with a side of 2049.
struct Limits {
    int MaxTextureWidth = 2048;
    int MaxTextureHeight = 2048;
    int LargestTextureSide = 2048;
    bool PowerOfTwoRequired = false;
};

} // namespace

int& GlimTextureAtlas::MaxTextureWidth = anchored<Limits>().MaxTextureWidth;
int& GlimTextureAtlas::MaxTextureHeight = anchored<Limits>().MaxTextureHeight;
int& GlimTextureAtlas::LargestTextureSide = anchored<Limits>().LargestTextureSide;
bool& GlimTextureAtlas::PowerOfTwoRequired = anchored<Limits>().PowerOfTwoRequired;

namespace {

// Far beyond any texture, and small enough that sums and powers of two stay in range.
constexpr int LARGEST_SIDE = 1 << 28;

int nextAtlasId = 1;

// A missing or unreadable attribute counts as 0. The product is clamped while it is still a
// double, as converting one outside int's range is undefined, and then rounded down: 7 at a scale
// of 0.5 is 3.5 and gives 3.
int layoutNumber(const pugi::xml_node& node, const char* attribute, double scale) {
    const double number = static_cast<double>(parseLeadingInt(node.attribute(attribute).value()).value_or(0));
    return floorToInt(std::clamp<double>(number * scale, -LARGEST_SIDE, LARGEST_SIDE));
}

} // namespace

// Where powers of two are required, 300 becomes 512. The upper clamp is itself a power of two, so
// rounding up can't pass it.
int GlimTextureAtlas::fitSide(int pixels, bool compressed) {
    if (!compressed && !PowerOfTwoRequired) return pixels;
    return static_cast<int>(GlimUtils::getNextPowerOfTwo(std::clamp(pixels, 0, LARGEST_SIDE)));
}

// _premultiplied is worked out from _source, so _source must stay declared before it in the class.
GlimTextureAtlas::GlimTextureAtlas(Ref<GlimTextureSource> source)
    : _id(nextAtlasId++)
    , _source(std::move(source))
    , _premultiplied(!_source->compressed()) {
    updateSource();
}

// Premultiplied colours already carry their alpha. White at half alpha is stored as 0.5 and taken
// whole, while straight alpha stores 1 and has the blend multiply it by 0.5.
platform::gpu::BlendFactor GlimTextureAtlas::sourceBlend() const {
    return _premultiplied ? BlendFactor::One : BlendFactor::SourceAlpha;
}

// The size check comes first, so a refused source leaves the coordinates as they were. They are
// fractions of the source's size and change with it: an edge at pixel 128 is 0.5 of a width of
// 256, but 0.25 of 512.
void GlimTextureAtlas::updateSource() {
    if (_source->textureWidth() > LargestTextureSide || _source->textureHeight() > LargestTextureSide) {
        throw std::length_error(fmt::format("texture too large: {} {} x {}", _source->toString(),
                                            _source->textureWidth(), _source->textureHeight()));
    }
    for (Entry& entry : _entries) updateCoordinates(entry.region);
    _quadsStale = true;
}

void GlimTextureAtlas::rescale(const Callback<>& onDone) {
    // Only one read runs at a time. Further requests fold into a single flag, and their own
    // callbacks are not kept.
    if (_rescaling) {
        _rescaleAgain = true;
        return;
    }
    if (compressed() || bitmapScaleFactor() == _placedScale) return onDone();
    // Without a GPU copy there is nothing to swap, so the regions can move at once.
    if (!_binding || !_binding->BaseTexture) {
        placeAllPixels();
        return onDone();
    }
    // Set before the source is asked, because a source may answer within the call, and the answer
    // clears it.
    _rescaling = true;
    _source->getBitmapData([self = Ref<GlimTextureAtlas>(this), onDone = onDone.retained()](Ref<clips::Bitmap> bitmap) {
        self->_rescaling = false;
        // A picture that did not come leaves the old copy in use; one disposed meanwhile is uploaded at the new
        // scale when it is next bound.
        const bool bound = self->_binding && self->_binding->BaseTexture;
        if (bitmap || !bound) {
            // The picture was read at the scale that the source gives now.
            self->placeAllPixels();
            if (bound) self->_binding->uploadTexture(bitmap);
        }
        // The flag is cleared before going round again, so one repeat is made however many
        // requests came in. The repeat ends at once if the scale already fits.
        if (std::exchange(self->_rescaleAgain, false)) return self->rescale(onDone);
        onDone();
    });
}

void GlimTextureAtlas::placeAllPixels() {
    const double scale = bitmapScaleFactor();
    if (scale == _placedScale) return;
    for (Entry& entry : _entries) placePixels(entry.region, scale);
    _placedScale = scale;
    _quadsStale = true;
}

void GlimTextureAtlas::placePixels(TextureRegion& region, double scale) const {
    region.PixelX = region.SourceX * scale;
    region.PixelY = region.SourceY * scale;
    // A size of 0 stands for the whole texture and must not be scaled, or it would stay 0.
    // Otherwise a SourceWidth of 10 at a scale of 2 covers 20 pixels.
    region.PixelWidth = region.SourceWidth == 0 ? _source->textureWidth() : region.SourceWidth * scale;
    region.PixelHeight = region.SourceHeight == 0 ? _source->textureHeight() : region.SourceHeight * scale;
    updateCoordinates(region);
}

void GlimTextureAtlas::updateCoordinates(TextureRegion& region) const {
    // A source that waits for its layout still has width 0, and the lower bound of 1 avoids
    // dividing by it.
    const double width = std::max(1, _source->textureWidth());
    const double height = std::max(1, _source->textureHeight());
    region.MinU = region.PixelX / width;
    region.MinV = region.PixelY / height;
    region.MaxU = (region.PixelX + region.PixelWidth) / width;
    region.MaxV = (region.PixelY + region.PixelHeight) / height;
    // Swapping the ends flips the picture: 0.25 to 0.5 is drawn from 0.5 to 0.25. Both ends were
    // worked out afresh above, so repeated calls don't flip it back.
    if (region.Mirrored) std::swap(region.MinU, region.MaxU);
}

// Makes or redefines an entry in place, so textures already handed out see the new geometry.
// Mirrored is cleared, but Reflect is kept, and callers that want either changed set it
// afterwards.
TextureRegion& GlimTextureAtlas::define(const std::string& name, int x, int y, int width, int height, int frameX,
                                        int frameY) {
    Entry*& entry = _lookup[name];
    // Textures and _lookup point into _entries. A deque leaves its elements where they are when
    // one is added at the end; a vector could move them.
    if (!entry) entry = &_entries.emplace_back(Entry{.region = {.Name = name}});

    const double scale = bitmapScaleFactor();
    const double density = _source->pixelDensity();
    TextureRegion& region = entry->region;
    region.SourceX = x;
    region.SourceY = y;
    region.SourceWidth = width;
    region.SourceHeight = height;
    // At a density of 2, a width of 100 source pixels is 50 virtual units.
    region.TextureWidth = width / density;
    region.TextureHeight = height / density;
    region.OffsetX = frameX / density;
    region.OffsetY = frameY / density;
    region.Mirrored = false;
    placePixels(region, scale);
    _placedScale = scale;
    _quadsStale = true;
    return region;
}

Ref<GlimTexture> GlimTextureAtlas::addTexture(const std::string& name, int x, int y, int width, int height, int frameX,
                                              int frameY) {
    define(name, x, y, width, height, frameX, frameY);
    return getTexture(name);
}

// Reads every piece first, then checks them, then sizes the source if it has no width, and defines
// textures last. That order is what lets a layout that fails a check leave the atlas's table
// alone.
void GlimTextureAtlas::addTextureData(std::string_view layout, double scale) {
    pugi::xml_document document;
    if (const auto result = document.load_buffer(layout.data(), layout.size()); !result)
        throw std::runtime_error(
            fmt::format("broken atlas layout for {}: {}", _source->toString(), result.description()));

    struct Piece {
        std::string name;
        int x, y, width, height, frameX, frameY;
    };
    std::vector<Piece> pieces;
    int right = 0;
    int bottom = 0;
    for (const pugi::xml_node& node : document.document_element().children("SubTexture")) {
        const auto number = [&](const char* attribute) { return layoutNumber(node, attribute, scale); };
        // The layout gives the frame's corner relative to the piece, so its sign is turned to get
        // the quad's offset: a frameX of -4 moves the quad 4 to the right.
        const Piece& piece =
            pieces.emplace_back(Piece{node.attribute("name").value(), number("x"), number("y"), number("width"),
                                      number("height"), -number("frameX"), -number("frameY")});
        // The furthest edges become the size of a source without one: pieces at 0 and 64, with
        // widths 64 and 32, need a width of 96.
        right = std::max(right, piece.x + piece.width);
        bottom = std::max(bottom, piece.y + piece.height);
    }
    // A layout cut short may still read, and must not pass for one whose pictures are all there: none is a fault, and
    // so is one that reaches outside a source of a known size.
    if (pieces.empty())
        throw std::runtime_error(fmt::format("atlas layout for {} holds no pictures", _source->toString()));
    // So must one that lacks a picture that is asked for: a layout cut short at a line's end reads as a whole one.
    std::set<std::string_view> given;
    // These views point into the names in pieces, which must not grow from here on, as a move
    // could leave them dangling.
    for (const Piece& piece : pieces) given.insert(piece.name);
    std::vector<std::string_view> lacking;
    for (const std::string& name : _required) {
        if (!given.contains(name)) lacking.push_back(name);
    }
    if (!lacking.empty()) {
        constexpr size_t NAMED = 3;
        const std::string named =
            fmt::format("{}", fmt::join(lacking.begin(), lacking.begin() + std::min(NAMED, lacking.size()), ", "));
        throw std::runtime_error(fmt::format(
            "atlas layout for {} lacks {} of the {} pictures that the game takes: {}{}", _source->toString(),
            lacking.size(), _required.size(), named, lacking.size() > NAMED ? " and more" : ""));
    }
    // A layout that sizes its source checks the size before it defines anything, so that a refused one changes nothing.
    const bool sizesSource = _source->width() == 0;
    for (const Piece& piece : pieces) {
        const bool inside = piece.x >= 0 && piece.y >= 0 && piece.width >= 0 && piece.height >= 0 &&
                            piece.x + piece.width <= _source->width() && piece.y + piece.height <= _source->height();
        if (!sizesSource && _source->height() > 0 && !inside) {
            throw std::runtime_error(
                fmt::format("atlas layout for {} places {} outside its picture", _source->toString(), piece.name));
        }
    }
    if (sizesSource) {
        // Kept so that a refusal can put back the width of 0 and the old height, and a later
        // layout can still size the source.
        const int height = _source->height();
        _source->resize(right, bottom);
        if (_source->fullTextureWidth() > MaxTextureWidth || _source->fullTextureHeight() > MaxTextureHeight) {
            // Taken before the size is put back, as a source's text may include its size.
            const std::string wanted = _source->toString();
            _source->resize(0, height);
            throw std::runtime_error(fmt::format("atlas layout for {} needs too large a texture", wanted));
        }
    }
    for (const Piece& piece : pieces) {
        define(piece.name, piece.x, piece.y, piece.width, piece.height, piece.frameX, piece.frameY);
    }
    // The new pieces were placed after the resize, but textures defined earlier still have
    // coordinates for the old size.
    if (sizesSource) updateSource();
}

void GlimTextureAtlas::requireTextures(const std::vector<std::string>& names) {
    _required.clear();
    for (const std::string& name : names) {
        // Repeats are dropped, so the counts in the error for a lacking picture are of different
        // names.
        if (std::ranges::find(_required, name) == _required.end()) _required.push_back(name);
    }
}

// Callers share one object for as long as somebody holds it. After that the next call makes
// another on the same region, and no geometry is lost.
Ref<GlimTexture> GlimTextureAtlas::textureOf(Entry& entry) {
    if (entry.texture) return entry.texture.lock();
    const auto texture = make<GlimTexture>(this, entry.region);
    entry.texture = texture;
    return texture;
}

Ref<GlimTexture> GlimTextureAtlas::getTexture(std::string_view name) {
    const auto found = _lookup.find(name);
    if (found != _lookup.end()) return textureOf(*found->second);
    // Reached only for a name without an entry, so a required texture that was defined by hand is
    // still found.
    if (std::ranges::find(_required, name) != _required.end()) {
        throw std::runtime_error(
            fmt::format("no picture {} in {}: its layout did not load", name, _source->toString()));
    }
    return nullptr;
}

std::vector<Ref<GlimTexture>> GlimTextureAtlas::subTextures() {
    std::vector<Ref<GlimTexture>> textures;
    textures.reserve(_entries.size());
    for (Entry& entry : _entries) textures.push_back(textureOf(entry));
    return textures;
}

std::optional<std::string> GlimTextureAtlas::lookupTextureName(const Ref<GlimTexture>& texture) const {
    if (!texture || texture->atlas() != this) return std::nullopt;
    return texture->name();
}

// The grid counts from the texture's own corner. With a height of 30 and a grid from 10 to 20, the
// rows are 0 to 10, 10 to 20 and 20 to 30. A top or bottom row without height is left out, but the
// middle row is always defined, under the plain name.
void GlimTextureAtlas::sliceTexture(const std::string& name, const Rect& grid) {
    const auto texture = getTexture(name);
    if (!texture) throw std::invalid_argument("no texture " + name + " to slice in " + toString());
    const TextureRegion& whole = texture->region();
    const int top = toInt(grid.top());
    const int bottom = toInt(grid.bottom());
    if (top > 0) sliceRow(whole, name + "T", grid, 0, top);
    sliceRow(whole, name, grid, top, bottom - top);
    if (bottom < whole.SourceHeight) sliceRow(whole, name + "B", grid, bottom, whole.SourceHeight - bottom);
}

// For a reflected texture the grid spans the full, doubled width, while only the left half is
// stored. With 20 stored pixels and a grid from 10 to 30, the centre takes (30 - 10) / 2 = 10
// stored pixels and is reflected to 20, and the right edge is the left one drawn flipped.
void GlimTextureAtlas::sliceRow(const TextureRegion& whole, const std::string& prefix, const Rect& grid, int top,
                                int height) {
    const int x = whole.SourceX;
    const int y = whole.SourceY + top;
    const int left = toInt(grid.left());
    const int right = toInt(grid.right());
    define(prefix + "L", x, y, left, height);
    define(prefix + "C", x + left, y, (right - left) / (whole.Reflect ? 2 : 1), height).Reflect = whole.Reflect;
    if (whole.Reflect) {
        TextureRegion& mirrored = define(prefix + "R", x, y, left, height);
        mirrored.Mirrored = true;
        // define worked out the coordinates with Mirrored cleared, so they need another pass to be
        // flipped.
        updateCoordinates(mirrored);
    } else {
        define(prefix + "R", x + right, y, whole.SourceWidth - right, height);
    }
}

bool GlimTextureAtlas::isSliced(const Ref<GlimTexture>& texture) const {
    const auto name = lookupTextureName(texture);
    // Looks at the middle row alone, since the other two may be missing.
    return name && _lookup.contains(*name + "L") && _lookup.contains(*name + "C") && _lookup.contains(*name + "R");
}

std::string GlimTextureAtlas::toString() const {
    return fmt::format("GlimTextureAtlas {} {}", _id, _source->toString());
}
