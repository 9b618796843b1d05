/*
 * Paints the picture that a recipe describes and encodes it as JPEG or PNG. For an atlas, the
 * sprites of a clip and any plain SVG files are cut into tiles, packed onto the canvas and listed
 * in an XML layout; otherwise one clip is drawn straight onto the canvas. Cutting comes first,
 * since packing needs the pixel sizes, and both copying and layout need the places that packing
 * sets. A picture that cannot be rasterised or a tile without room ends the run with an exception.
 */
#include "Painter.h"

#include "platform/clips/Library.h"
#include "platform/clips/SvgImage.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace {

// Clear pixels between textures, so that smoothing never picks up a neighbour.
constexpr int GAP = 2;
constexpr int JPEG_QUALITY = 92;

struct Tile {
    std::string name;
    Ref<clips::Bitmap> pixels;
    // Where the top-left pixel lies, seen from the texture's origin.
    Point offset;
    // The top-left pixel in the atlas, which is (0, 0) until pack() sets it.
    Point place;
};

// The area "crop", or else everything that is drawn.
Rect cropOf(const clips::Sprite& sprite) {
    const auto crop = sprite.getChildByName("crop");
    return crop ? crop->getBounds(sprite) : sprite.bounds();
}

// The corner is moved to the origin before scaling, so it lands on pixel (0, 0). With corner (10,
// 5) and density 2, the point (13, 9) falls on pixel (6, 8).
Matrix toPixels(Point corner, double density) {
    return Matrix::scaling(density, density) * Matrix::translation(-corner.x, -corner.y);
}

Tile cut(const clips::Sprite& part, double density) {
    const Rect crop = cropOf(part);
    // A bitmap needs whole pixels: 10.3 units at density 2 are 20.6, so 21. The offset stays
    // unrounded until the layout is written.
    const auto pixels = [density](double units) { return static_cast<int>(std::lround(units * density)); };
    const auto bitmap = make<clips::Bitmap>(pixels(crop.width), pixels(crop.height));
    bitmap->draw(part, toPixels({crop.x, crop.y}, density));
    return {part.name(), bitmap, {crop.x * density, crop.y * density}, {}};
}

std::vector<Tile> cutTiles(const Recipe& recipe, const platform::Path& assets) {
    std::vector<Tile> tiles;
    const auto sheet = clips::Library::create(recipe.clip, 1);
    for (const auto& child : sheet->children()) {
        // Children that are not sprites give no tile.
        if (const auto part = child.as<clips::Sprite>()) tiles.push_back(cut(*part, recipe.density));
    }
    for (const platform::Path& file : recipe.plainPictures) {
        const auto bitmap = clips::rasteriseSvg(platform::Files::readText(assets / file).value_or(""), recipe.density);
        if (!bitmap) throw std::runtime_error(fmt::format("{} is not an SVG picture", file.string()));
        tiles.push_back({file.stem(), bitmap, {}, {}});
    }
    return tiles;
}

// Largest first, each at the highest and then leftmost free corner beside or below one that is already placed.
void pack(std::vector<Tile>& tiles, int width, int height) {
    // Pointers are sorted instead of the tiles, so the layout keeps the order of cutting. The
    // vector must not grow while they are in use. Tiles with equal longer sides keep their order
    // too, which makes the packing repeatable.
    std::vector<Tile*> bySize;
    bySize.reserve(tiles.size());
    for (Tile& tile : tiles) bySize.push_back(&tile);
    std::ranges::stable_sort(bySize, std::greater(),
                             [](const Tile* tile) { return std::max(tile->pixels->width(), tile->pixels->height()); });

    std::vector<Rect> taken;
    std::vector<Point> corners{{0, 0}};
    for (Tile* tile : bySize) {
        const auto roomAt = [&](Point corner) {
            return Rect{corner.x, corner.y, tile->pixels->rect().width + GAP, tile->pixels->rect().height + GAP};
        };
        const auto corner = std::ranges::find_if(corners, [&](Point candidate) {
            const Rect room = roomAt(candidate);
            // The gap counts between tiles but not at the canvas edge: a tile 100 wide has a room
            // of 102 and still fits a canvas of 100.
            return room.right() - GAP <= width && room.bottom() - GAP <= height &&
                   std::ranges::none_of(taken, [&](const Rect& other) { return room.intersects(other); });
        });
        if (corner == corners.end()) throw std::runtime_error(fmt::format("no room for \"{}\"", tile->name));
        tile->place = *corner;
        // The room is copied here because the insertion below may invalidate the iterator
        // "corner".
        const Rect room = taken.emplace_back(roomAt(*corner));
        // A 10 by 20 tile at (0, 0) takes a room of 12 by 22 and offers (12, 0) and (0, 22). Used
        // corners stay in the list, where the overlap test turns them down. Sorting by y and then
        // x makes the first match the highest and leftmost.
        corners.insert(corners.end(), {{room.right(), room.y}, {room.x, room.bottom()}, {0, room.bottom()}});
        std::ranges::sort(corners, {}, [](Point point) { return std::pair(point.y, point.x); });
    }
}

std::string layoutOf(const std::vector<Tile>& tiles) {
    std::string xml = "<TextureAtlas>\n";
    for (const Tile& tile : tiles) {
        // The frame is the negated offset: a crop that starts 5 pixels left of the origin has
        // offset -5 and gets frameX 5.
        xml += fmt::format(R"(  <SubTexture name="{}" x="{}" y="{}" width="{}" height="{}" frameX="{}" frameY="{}"/>)"
                           "\n",
                           tile.name, tile.place.x, tile.place.y, tile.pixels->width(), tile.pixels->height(),
                           -std::lround(tile.offset.x), -std::lround(tile.offset.y));
    }
    return xml + "</TextureAtlas>\n";
}

} // namespace

Baked paint(const Recipe& recipe, const platform::Path& assets) {
    Baked baked;
    const auto canvas = make<clips::Bitmap>(recipe.width, recipe.height);
    if (recipe.isAtlas) {
        std::vector<Tile> tiles = cutTiles(recipe, assets);
        pack(tiles, recipe.width, recipe.height);
        for (const Tile& tile : tiles) canvas->copyPixels(*tile.pixels, tile.pixels->rect(), tile.place);
        baked.layout = layoutOf(tiles);
    } else {
        const auto clip = clips::Library::create(recipe.clip, 1);
        // Without a crop area the clip's own origin stays at the top left, whereas cropOf() would
        // fall back to the bounds of what is drawn and shift the picture.
        const Rect crop = clip->getChildByName("crop") ? cropOf(*clip) : Rect{};
        canvas->draw(*clip, toPixels({crop.x, crop.y}, recipe.density));
    }
    // Only the exact extension ".jpg" gives a JPEG; any other becomes a PNG.
    baked.picture = recipe.file.extension() == ".jpg" ? canvas->encodeJpeg(JPEG_QUALITY) : canvas->encodePng();
    return baked;
}
