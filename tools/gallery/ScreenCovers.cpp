#include "ScreenCovers.h"

#include "glimmet/GlimStage.h"
#include "glimmet/GlimTracker.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/elements/GlimMovie.h"
#include "glimmet/elements/GlimRect.h"
#include "glimmet/elements/ImageSlices.h"
#include "glimmet/text/GlimText.h"
#include "glimmet/text/GlimTextRendered.h"
#include "glimmet/texture/FileTextureSource.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "pelmo/ui/dialogs/DialogBase.h"
#include "platform/App.h"
#include "platform/Files.h"
#include "platform/clips/Bitmap.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <map>
#include <vector>

namespace {

constexpr double INVISIBLE_ALPHA = 0.01;
// What is drawn at least this opaque is a letter or its outline; fainter, a glow.
constexpr int LETTER_OPACITY = 128;
// A picture at least this opaque hides what it lies over; fainter, the letters read through it.
constexpr double HIDING_OPACITY = 0.5;
// More letter pixels than this under a picture are covered; fewer, the picture's edge only touches an outline.
constexpr int COVERED_PIXELS = 9;
constexpr size_t QUOTED = 40;
constexpr std::array SLICE_SUFFIXES{"TL", "TC", "TR", "L", "C", "R", "BL", "BC", "BR"};

// One quad of a picture, or a rectangle of one colour where it has no texture.
struct Picture {
    size_t order;
    const DialogBase* dialog;
    const GlimElement* element;
    Ref<GlimTexture> texture;
    // Of a rectangle of one colour, in its own space.
    Rect area;
    // From window pixels to the quad's own space.
    Matrix fromWindow;
    double alpha;
    // In window pixels, as far as the scissors let it show.
    Rect box;
};

// A text drawn of its own letters, or set from the glyphs of a bitmap font.
struct Text {
    size_t order;
    const DialogBase* dialog;
    GlimTextRendered* element;
    std::vector<Picture> glyphs;
    std::string text;
    // In window pixels, around the letters.
    Rect ink;
    // From window pixels to the drawn text's own device pixels.
    Matrix fromWindow;
};

// The pixels of each atlas's source that a picture lies over, read once while the source lives.
struct Pixels {
    WeakRef<GlimTextureSource> source;
    Ref<clips::Bitmap> bitmap;
};

std::map<const GlimTextureSource*, Pixels>& pixelsRead() {
    static std::map<const GlimTextureSource*, Pixels> read;
    return read;
}

// The source's whole picture, or none where it cannot be read at once.
Ref<clips::Bitmap> pixelsOf(const Ref<GlimTextureSource>& source) {
    auto& read = pixelsRead();
    std::erase_if(read, [](const auto& entry) { return !entry.second.source; });
    if (const auto found = read.find(source.get()); found != read.end()) return found->second.bitmap;
    Ref<clips::Bitmap> bitmap;
    if (source->compressed()) {
        // Read only by the GPU.
    } else if (const auto* file = dynamic_cast<const FileTextureSource*>(source.get())) {
        const std::string& url = file->url();
        if (!url.starts_with("http://") && !url.starts_with("https://")) {
            const std::string path = url.substr(url.starts_with("file://") ? std::string_view("file://").size() : 0);
            if (const auto bytes = platform::Files::read(path)) bitmap = clips::Bitmap::decode(*bytes);
        }
    } else {
        // A drawing is drawn only where someone watches; these pixels are looked at.
        const bool rasterising = clips::Bitmap::isRasterising();
        clips::Bitmap::setRasterising(true);
        source->getBitmapData([&bitmap](Ref<clips::Bitmap> delivered) { bitmap = std::move(delivered); });
        clips::Bitmap::setRasterising(rasterising);
    }
    read[source.get()] = {source, bitmap};
    return bitmap;
}

// How opaque the picture is at a point of the window, from 0 to 1.
double opacityAt(const Picture& picture, Point window) {
    if (!picture.box.contains(window)) return 0;
    const Point local = picture.fromWindow.transform(window);
    if (!picture.texture) return picture.area.contains(local) ? picture.alpha : 0;
    const GlimTexture& texture = *picture.texture;
    const Rect bounds = texture.getBounds();
    if (!bounds.contains(local) || bounds.width <= 0 || bounds.height <= 0) return 0;
    const GlimTextureSource& source = *texture.atlas()->textureSource();
    const Ref<clips::Bitmap> bitmap = pixelsOf(texture.atlas()->textureSource());
    if (!bitmap) return 0;
    double across = (local.x - bounds.x) / bounds.width;
    const double down = (local.y - bounds.y) / bounds.height;
    const TextureRegion& region = texture.region();
    if (region.Reflect) across = across < 0.5 ? 2 * across : 2 * (1 - across);
    if (region.Mirrored) across = 1 - across;
    const double scale = source.width() > 0 ? bitmap->width() / static_cast<double>(source.width()) : 1;
    const double width = region.SourceWidth == 0 ? source.width() : region.SourceWidth;
    const double height = region.SourceHeight == 0 ? source.height() : region.SourceHeight;
    const auto x = static_cast<int>(std::floor((region.SourceX + across * width) * scale));
    const auto y = static_cast<int>(std::floor((region.SourceY + down * height) * scale));
    return (bitmap->pixel(x, y) >> 24) / 255.0 * picture.alpha;
}

// Whether the text draws a letter at that point of the window.
bool drawsLetterAt(const Text& text, Point window) {
    if (!text.element) {
        return std::ranges::any_of(
            text.glyphs, [&](const Picture& glyph) { return opacityAt(glyph, window) * 255 >= LETTER_OPACITY; });
    }
    const Point pixel = text.fromWindow.transform(window);
    return text.element->opacityAt(static_cast<int>(std::floor(pixel.x)), static_cast<int>(std::floor(pixel.y))) >=
           LETTER_OPACITY;
}

struct Walk {
    size_t order = 0;
    std::vector<Text> texts;
    std::vector<Picture> pictures;
};

void addPicture(Walk& walk, const DialogBase* dialog, const GlimElement& element, Ref<GlimTexture> texture,
                const Matrix& toWindow, double alpha, const Rect& window) {
    const Rect local = texture ? texture->getBounds() : Rect{};
    const Rect box = toWindow.transformBounds(local).intersection(window);
    if (box.isEmpty() || toWindow.determinant() == 0) return;
    walk.pictures.push_back({walk.order++, dialog, &element, std::move(texture), {}, toWindow.inverted(), alpha, box});
}

// A sliced picture is drawn in nine pieces, of which the middle ones stretch as the image is scaled.
void addSlices(Walk& walk, const DialogBase* dialog, const GlimImage& image, const Matrix& toWindow, double alpha,
               const Rect& window) {
    const GlimTexture& whole = *image.texture();
    ImageSlices slices(whole);
    slices.columns.stretch(image.scaleX());
    slices.rows.stretch(image.scaleY());
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            Ref<GlimTexture> piece = whole.atlas()->getTexture(whole.name() + SLICE_SUFFIXES[row * 3 + column]);
            const Matrix place{
                slices.columns.scaleOf(column), 0, 0, slices.rows.scaleOf(row), slices.columns.start(column),
                slices.rows.start(row)};
            if (piece && place.determinant() != 0)
                addPicture(walk, dialog, image, std::move(piece), toWindow * place, alpha, window);
        }
    }
}

// Every text and picture on the screen in the order in which they are drawn, each with the dialog that holds it.
void collect(GlimElement& element, Rect window, const DialogBase* dialog, double alpha, Walk& walk) {
    if (!element.visible() || element.alpha() < INVISIBLE_ALPHA) return;
    alpha *= element.alpha();
    if (const auto* inner = dynamic_cast<const DialogBase*>(&element)) dialog = inner;
    const Matrix toWindow = element.localToGlobalTransform();
    if (auto* text = dynamic_cast<GlimTextRendered*>(&element)) {
        const Rect pixels = text->getPixelBounds();
        if (text->text().empty() || pixels.isEmpty()) return;
        const double density = GlimUtils::ScreenPixelDensity;
        const Rect local{pixels.x / density, pixels.y / density, pixels.width / density, pixels.height / density};
        const Rect ink = toWindow.transformBounds(local).intersection(window);
        if (!ink.isEmpty()) {
            walk.texts.push_back({walk.order++,
                                  dialog,
                                  text,
                                  {},
                                  text->text(),
                                  ink,
                                  Matrix::scaling(density, density) * toWindow.inverted()});
        }
        return;
    }
    // Its glyphs are pictures of its letters.
    if (auto* glyphs = dynamic_cast<GlimText*>(&element)) {
        if (glyphs->text().empty()) return;
        Walk letters;
        for (const auto& child : glyphs->children()) collect(*child, window, dialog, alpha, letters);
        Text text{walk.order++, dialog, nullptr, std::move(letters.pictures), glyphs->text(), {}, {}};
        for (const Picture& glyph : text.glyphs) text.ink = text.ink.united(glyph.box);
        if (!text.ink.isEmpty()) walk.texts.push_back(std::move(text));
        return;
    }
    if (const auto* image = dynamic_cast<const GlimImage*>(&element)) {
        if (!image->texture()) return;
        if (image->texture()->atlas()->isSliced(image->texture())) {
            addSlices(walk, dialog, *image, toWindow, alpha, window);
        } else {
            addPicture(walk, dialog, element, image->texture(), toWindow, alpha, window);
        }
        return;
    }
    if (const auto* movie = dynamic_cast<const GlimMovie*>(&element)) {
        if (movie->currentTexture())
            addPicture(walk, dialog, element, movie->currentTexture(), toWindow, alpha, window);
        return;
    }
    if (const auto* rect = dynamic_cast<const GlimRect*>(&element)) {
        const Rect area{0, 0, static_cast<double>(rect->width()), static_cast<double>(rect->height())};
        const Rect box = toWindow.transformBounds(area).intersection(window);
        if (!box.isEmpty() && toWindow.determinant() != 0)
            walk.pictures.push_back({walk.order++, dialog, &element, {}, area, toWindow.inverted(), alpha, box});
        return;
    }
    auto* container = dynamic_cast<GlimElementContainer*>(&element);
    if (!container) return;
    if (const auto& scissor = container->scissorRect()) {
        const double scale = GlimStage::current()->scaleY();
        window = window.intersection(Matrix::scaling(scale, scale).transformBounds(*scissor));
    }
    for (const auto& child : container->children()) collect(*child, window, dialog, alpha, walk);
}

// Letter pixels of the text that the picture hides.
int coveredPixels(const Text& text, const Picture& picture, const Rect& both) {
    int covered = 0;
    for (double y = std::floor(both.y) + 0.5; y < both.y + both.height; ++y) {
        for (double x = std::floor(both.x) + 0.5; x < both.x + both.width; ++x) {
            if (drawsLetterAt(text, {x, y}) && opacityAt(picture, {x, y}) >= HIDING_OPACITY) ++covered;
        }
    }
    return covered;
}

std::string headOf(const std::string& text) {
    return text.size() <= QUOTED ? text : text.substr(0, QUOTED) + "...";
}

std::string nameOf(const Picture& picture) {
    std::string name = GlimTracker::className(*picture.element);
    if (const size_t colons = name.rfind("::"); colons != std::string::npos) name = name.substr(colons + 2);
    if (picture.texture) name += " \"" + picture.texture->name() + "\"";
    return name;
}

} // namespace

std::string textsCovered() {
    const Ref<GlimStage> stage = GlimStage::current();
    if (!stage) return {};
    Walk walk;
    collect(*stage, {0, 0, 1e9, 1e9}, nullptr, 1, walk);
    // A picture over the whole window is a screen of its own, as a loading screen or a dialog's blurred backdrop:
    // what it hides beneath it is not covered, and what is drawn over it stands on it.
    const Rect whole{0, 0, 1.0 * platform::stageWidth(), 1.0 * platform::stageHeight()};
    const auto screenOfItsOwn = [&](const Picture& picture) {
        return picture.box.contains({whole.x + 1, whole.y + 1}) &&
               picture.box.contains({whole.right() - 1, whole.bottom() - 1});
    };
    std::vector<Picture> screens;
    std::ranges::copy_if(walk.pictures, std::back_inserter(screens), screenOfItsOwn);
    std::erase_if(walk.pictures, screenOfItsOwn);
    std::erase_if(walk.texts, [&](const Text& text) {
        return std::ranges::any_of(screens, [&](const Picture& screen) {
            // A picture that the GPU draws, as a backdrop, is taken as whole as its alpha says.
            const bool drawn = screen.texture && !pixelsOf(screen.texture->atlas()->textureSource());
            return screen.order > text.order && (!screen.dialog || screen.dialog == text.dialog) &&
                   (drawn ? screen.alpha : opacityAt(screen, text.ink.center())) >= HIDING_OPACITY;
        });
    });
    std::string faults;
    for (Text& text : walk.texts) {
        bool drawn = false;
        for (const Picture& picture : walk.pictures) {
            // Drawn beneath the text, or a dialog's own over what lies beneath that dialog.
            if (picture.order < text.order || (picture.dialog && picture.dialog != text.dialog)) continue;
            const Rect both = text.ink.intersection(picture.box);
            if (both.isEmpty()) continue;
            if (text.element && !std::exchange(drawn, true)) text.element->drawLetters();

            const int covered = coveredPixels(text, picture, both);
            if (covered <= COVERED_PIXELS) continue;

            faults += fmt::format("{}{} covers {} pixels of \"{}\" at {:.0f},{:.0f} {:.0f}x{:.0f}",
                                  faults.empty() ? "" : "; ", nameOf(picture), covered, headOf(text.text), both.x,
                                  both.y, both.width, both.height);
        }
    }
    return faults;
}
