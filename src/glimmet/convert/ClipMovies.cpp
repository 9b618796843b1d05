// Turns the frames of a clip into a movie, packed in rows into one atlas.
#include "glimmet/GlimUtils.h"

#include "base/Log.h"
#include "base/Numbers.h"
#include "glimmet/elements/GlimMovie.h"
#include "glimmet/texture/CustomTextureSource.h"
#include "platform/clips/Bitmap.h"
#include "platform/clips/MovieClip.h"
#include "zeph/UtilDisplay.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <unordered_set>

namespace {

constexpr int FRAME_GAP = 2;
constexpr int SHEET_TRIES = 3;

struct FrameSheet {
    struct Cell {
        Point place;
        // The frame's bounds in source pixels.
        Rect scaled;
    };

    Ref<clips::MovieClip> clip;
    int firstFrame = 1;
    int lastFrame = 0;
    Matrix scaling;
    int width = GlimTextureAtlas::MaxTextureWidth / 2;
    int height = 0;
    // By frame number; a frame without room has none.
    std::map<int, Cell> cells;

    // Shows each frame in turn, with the clips directly inside it looping along from their first frames.
    void forEachFrame(const std::function<void(int)>& visit) const {
        std::unordered_set<Ref<clips::MovieClip>> running;
        for (int frame = firstFrame; frame <= lastFrame; ++frame) {
            clip->gotoAndStop(frame);
            for (const auto& child : clip->children()) {
                const auto nested = child.as<clips::MovieClip>();
                if (!nested || nested->totalFrames() <= 1) continue;
                nested->gotoAndStop(running.insert(nested).second ? 1 : nested->currentFrame() + 1);
                if (nested->currentFrame() == nested->totalFrames()) running.erase(nested);
            }
            visit(frame);
        }
    }

    void layOut(double inflate) {
        const int rowWidth = width;
        Point cursor;
        forEachFrame([&](int frame) {
            const Rect scaled = scaling.transformBounds(clip->bounds().inflated(inflate, inflate));
            if (cursor.x + scaled.width > rowWidth) cursor = {0, static_cast<double>(height)};
            if (cursor.y + scaled.height > GlimTextureAtlas::MaxTextureHeight) {
                Log::debug("no room for frame " + std::to_string(frame));
                return;
            }
            cells[frame] = {cursor, scaled};
            width = std::max(width, ceilToInt(scaled.width));
            height = std::max(height, toInt(cursor.y + scaled.height + FRAME_GAP));
            cursor.x = toInt(cursor.x + scaled.width + FRAME_GAP);
        });
        width = std::min(width, GlimTextureAtlas::MaxTextureWidth);
        height = GlimTextureAtlas::fitSide(std::min(height, GlimTextureAtlas::MaxTextureHeight));
    }

    Ref<clips::Bitmap> operator()(int bitmapWidth, int bitmapHeight, double scale) const {
        const auto bitmap = make<clips::Bitmap>(bitmapWidth, bitmapHeight);
        const Matrix toTexture = Matrix::scaling(scale, scale);
        forEachFrame([&](int frame) {
            if (!cells.contains(frame)) return;
            const auto& [place, scaled] = cells.at(frame);
            const Point origin = place - scaled.topLeft();
            bitmap->draw(*clip, toTexture * Matrix::translation(origin.x, origin.y) * scaling, {},
                         toTexture.transformBounds(scaled.translated(origin)));
        });
        return bitmap;
    }
};

// A frame's place in the atlas as it is defined, in source pixels.
struct FramePlace {
    int x, y, width, height, frameX, frameY;

    bool sameQuad(const FramePlace& other) const {
        return width == other.width && height == other.height && frameX == other.frameX && frameY == other.frameY;
    }
};

// For each frame, the first frame of the same size and trim whose texels in the drawn sheet are the same, itself if
// none. A frame whose corner does not fall on a texel shares with none, since it shows its texels otherwise.
std::vector<int> findSameTexels(const clips::Bitmap& sheet, const std::vector<FramePlace>& places, double scale) {
    struct Block {
        int x, y, width, height;
    };
    const auto blockOf = [&](const FramePlace& place) -> std::optional<Block> {
        const double x = place.x * scale;
        const double y = place.y * scale;
        if (x != std::floor(x) || y != std::floor(y)) return std::nullopt;
        const Block block{toInt(x), toInt(y), ceilToInt(place.width * scale), ceilToInt(place.height * scale)};
        if (block.x + block.width > sheet.width() || block.y + block.height > sheet.height()) return std::nullopt;
        return block;
    };
    const auto pixels = sheet.pixels();
    const auto row = [&](const Block& block, int line) {
        return pixels.subspan(static_cast<size_t>(block.y + line) * sheet.width() + block.x, block.width);
    };
    std::vector<int> same(places.size());
    for (size_t frame = 0; frame < places.size(); ++frame) {
        same[frame] = static_cast<int>(frame);
        const auto block = blockOf(places[frame]);
        if (!block) continue;
        for (size_t earlier = 0; earlier < frame; ++earlier) {
            if (same[earlier] != static_cast<int>(earlier) || !places[earlier].sameQuad(places[frame])) continue;
            const auto other = blockOf(places[earlier]);
            if (!other) continue;
            bool alike = true;
            for (int line = 0; alike && line < block->height; ++line)
                alike = std::ranges::equal(row(*block, line), row(*other, line));
            if (alike) {
                same[frame] = static_cast<int>(earlier);
                break;
            }
        }
    }
    return same;
}

} // namespace

namespace GlimUtils {

Ref<GlimMovieDef> clipToGlimMovieDef(const Ref<clips::MovieClip>& clip, int firstFrame, int lastFrame, double frameRate,
                                     double scaleX, double scaleY, bool repeating, double inflate) {
    Util::stopAll(clip);
    const int first = std::max(firstFrame, 1);
    const int last = lastFrame > 0 ? std::min(lastFrame, clip->totalFrames()) : clip->totalFrames();
    // On a screen so dense that the frames overflow the sheet, they are drawn at half its density, as often as it
    // takes, rather than left out.
    double density = ScreenPixelDensity;
    FrameSheet sheet;
    for (int attempt = 1;; ++attempt) {
        sheet = {clip, first, last, Matrix::scaling(scaleX * density, scaleY * density)};
        sheet.layOut(inflate);
        if (std::ssize(sheet.cells) >= last - first + 1 || attempt == SHEET_TRIES) break;
        Log::debug("Reducing the pixel density by half to fit all frames");
        density /= 2;
    }

    std::vector<FramePlace> places;
    places.reserve(sheet.cells.size());
    for (const auto& [frame, cell] : sheet.cells) {
        places.push_back({toInt(cell.place.x), toInt(cell.place.y), toInt(cell.scaled.width), toInt(cell.scaled.height),
                          toInt(cell.scaled.x), toInt(cell.scaled.y)});
    }
    // Held pictures are told once the sheet is drawn, at every upload alike.
    const auto sameTexels = std::make_shared<std::vector<int>>();
    const auto draw = [sheet, places, sameTexels](int width, int height, double scale) {
        auto bitmap = sheet(width, height, scale);
        *sameTexels = findSameTexels(*bitmap, places, scale);
        return bitmap;
    };
    const auto atlas = make<GlimTextureAtlas>(make<CustomTextureSource>(draw, sheet.width, sheet.height, density));
    for (size_t index = 0; const auto& [frame, cell] : sheet.cells) {
        const FramePlace& place = places[index++];
        atlas->addTexture("frame" + std::to_string(frame), place.x, place.y, place.width, place.height, place.frameX,
                          place.frameY);
    }
    auto def = make<GlimMovieDef>(atlas->subTextures(), frameRate, repeating);
    def->SameTexels = sameTexels;
    return def;
}

Ref<GlimMovie> clipToGlimMovie(const Ref<clips::MovieClip>& clip, int firstFrame, int lastFrame, double frameRate,
                               double scaleX, double scaleY, bool repeating, double inflate) {
    return make<GlimMovie>(
        clipToGlimMovieDef(clip, firstFrame, lastFrame, frameRate, scaleX, scaleY, repeating, inflate));
}

} // namespace GlimUtils
