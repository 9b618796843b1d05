// Packs the named parts of a sprite into one atlas, and rebuilds the sprite from it as elements.
#include "glimmet/GlimUtils.h"

#include "base/Log.h"
#include "base/Numbers.h"
#include "glimmet/convert/RectanglePacker.h"
#include "glimmet/texture/CustomTextureSource.h"
#include "platform/clips/Bitmap.h"
#include "platform/clips/Sprite.h"
#include "platform/clips/TextField.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using Object = Ref<clips::DisplayObject>;
using Names = std::set<std::string, std::less<>>;

// A starting density of 2 is thus tried as 2, 1 and 0.5.
constexpr int PACKING_TRIES = 3;

// An object that is no sprite gives an empty span, so callers can loop without a check. The span
// looks into the sprite's own list, which must not change meanwhile.
std::span<const Object> childrenOf(const Object& object) {
    const auto sprite = object.as<clips::Sprite>();
    return sprite ? std::span<const Object>(sprite->children()) : std::span<const Object>();
}

// Of the object's ancestors up to and including `last`, or of all of them when it is not one; none when the object is
// `last` itself, whose parents lie outside what is converted.
Point ancestorScale(const Object& object, const Object& last = nullptr) {
    Point scale{1, 1};
    if (object == last) return scale;
    // Multiplies the scales on the way up, that of `last` included: a parent at 2 inside a `last`
    // at 3 gives 6. Rotation and skew are left out.
    for (auto ancestor = object->parent(); ancestor; ancestor = ancestor->parent()) {
        scale = {scale.x * ancestor->scaleX(), scale.y * ancestor->scaleY()};
        if (ancestor == last) break;
    }
    return scale;
}

// Grows the total to hold what the object's filters draw outside it, in the coordinates of
// `space`. Inner filters and bevels add no room. Each filter is measured from the plain bounds and
// united, not stacked on the one before.
Rect withFilters(Rect total, const Object& object, const Object& space) {
    for (const clips::Filter& filter : object->filters()) {
        if (filter.inner || filter.kind == clips::Filter::Kind::Bevel) continue;
        const double distance = filter.kind == clips::Filter::Kind::DropShadow ? std::abs(filter.distance) : 0;
        const Rect bounds = object->getBounds(*space);
        // Half the blur falls on either side: a drop shadow with blurX 8 and distance 3 needs 7
        // more on the left and on the right, whatever its angle.
        total = total.united(bounds.inflated(filter.blurX / 2 + distance, filter.blurY / 2 + distance));
    }
    return total;
}

// Filters count for the part and its direct, visible children only. Whatever a deeper one draws
// past these bounds is cut off by the clip in draw.
Rect boundsWithFilters(const Object& part) {
    Rect bounds = withFilters(part->bounds(), part, part);
    for (const Object& child : childrenOf(part)) {
        if (child->visible()) bounds = withFilters(bounds, child, part);
    }
    return bounds;
}

// Hides the named objects below a part for as long as it lives.
class HiddenParts {
public:
    HiddenParts(const Object& part, const Names& names) { hideBelow(part, names); }
    HiddenParts(const HiddenParts&) = delete;
    ~HiddenParts() {
        for (const Object& object : _hidden) object->setVisible(true);
    }

private:
    // Stops at the first named object on each branch, since hiding it hides all below. Objects
    // already hidden are passed over and not recorded, so the destructor cannot reveal something
    // that was hidden before.
    void hideBelow(const Object& object, const Names& names) {
        for (const Object& child : childrenOf(object)) {
            if (!child->visible()) continue;
            if (names.contains(child->name())) {
                _hidden.emplace_back(child)->setVisible(false);
            } else {
                hideBelow(child, names);
            }
        }
    }

    std::vector<Object> _hidden;
};

// Where each part of a sprite lies in its atlas. The atlas's source keeps it, to draw from at each upload.
class SpritePacking {
public:
    SpritePacking(Object sprite, const std::vector<std::string>& names, double maxWidth, int padding)
        : _sprite(std::move(sprite))
        , _names(names.begin(), names.end())
        , _maxWidth(maxWidth)
        , _padding(padding) {
        // A copy, because collectParts strikes out each name as it is found, while _names must
        // stay complete for draw and the rebuilder.
        Names wanted = _names;
        collectParts(_sprite, wanted);
        // Big parts go first, while the free areas are still large; equal ones stay in tree order.
        // The areas are unscaled and leave filters out.
        std::ranges::stable_sort(_parts, std::greater(), &Part::area);
    }

    // Must run before createAtlas, which uses the places, the sides and the final density found
    // here.
    void pack(double textureWidth, double textureHeight, double density) {
        _density = density;
        // The sides are set once, before the tries, so that halving the density shrinks the parts
        // and not the space offered to them.
        _width =
            GlimTextureAtlas::fitSide(std::min(GlimTextureAtlas::MaxTextureWidth, ceilToInt(textureWidth * density)));
        _height =
            GlimTextureAtlas::fitSide(std::min(GlimTextureAtlas::MaxTextureHeight, ceilToInt(textureHeight * density)));
        for (int attempt = 1; !tryPacking(); ++attempt) {
            Log::debug("Reducing the pixel density by half to fit all textures");
            // Gives up without an exception: parts placed in this last try keep their places, and
            // the others get no texture.
            if (attempt == PACKING_TRIES) return;
            _density /= 2;
        }
    }

    Ref<GlimTextureAtlas> createAtlas() const {
        // Captures a copy of the whole packing, so the source can draw after this object is gone.
        // The copy shares the display objects and keeps them alive.
        const auto builder = [packing = *this](int width, int height, double scale) {
            return packing.draw(width, height, scale);
        };
        const auto atlas = make<GlimTextureAtlas>(make<CustomTextureSource>(builder, _width, _height, _density));
        for (const Part& part : _parts) {
            if (!part.place) continue;
            atlas->addTexture(part.object->name(), toInt(part.place->x), toInt(part.place->y),
                              ceilToInt(part.scaled.width), ceilToInt(part.scaled.height), toInt(part.scaled.x),
                              toInt(part.scaled.y));
        }
        return atlas;
    }

    const Names& names() const { return _names; }
    const Object& sprite() const { return _sprite; }

    // What shows a part's texture at its logical size.
    double imageScale(const std::string& name) const {
        const auto part = std::ranges::find(_parts, name, [](const Part& each) { return each.object->name(); });
        // With the atlas at density 2, a part held to density 1 must be shown at 2 / 1 = 2; a part
        // at full density gets 1.
        return part == _parts.end() ? 1 : _density / part->density;
    }

private:
    struct Part {
        Object object;
        double area = 0;
        double density = 1;
        Matrix scaling;
        // The bounds, with filters, in source pixels.
        Rect scaled;
        // Empty while the part is hidden or has not been fitted in the current try; such a part is
        // neither drawn nor added to the atlas.
        std::optional<Point> place;
    };

    // Walks parents before children and erases a name at its first match, so of several objects
    // with one name only the first becomes a part.
    void collectParts(const Object& object, Names& wanted) {
        if (wanted.erase(object->name())) {
            const Rect bounds = object->bounds();
            _parts.push_back({.object = object, .area = bounds.width * bounds.height});
        }
        for (const Object& child : childrenOf(object)) collectParts(child, wanted);
    }

    bool tryPacking() {
        RectanglePacker packer(_width, _height, _padding);
        // Clears every place first, so that a try which stops early leaves none from the try
        // before.
        for (Part& part : _parts) part.place.reset();
        for (Part& part : _parts) {
            // A hidden part takes no room and does not make the try fail.
            if (!part.object->visible()) continue;
            measure(part);
            const double width = std::ceil(part.scaled.width);
            const double height = std::ceil(part.scaled.height);
            part.place = packer.place(width, height);
            if (part.place) continue;
            Log::debug(fmt::format("no room for texture {} need: {} x {}", part.object->name(), width, height));
            return false;
        }
        const Point used = packer.used();
        Log::debug(fmt::format("Original Atlas Size: {} {} used Size: {} {}", _width, _height, used.x, used.y));
        // On success the sides shrink to the used extent. A failed try leaves them alone for the
        // next one.
        _width = GlimTextureAtlas::fitSide(toInt(used.x));
        _height = GlimTextureAtlas::fitSide(toInt(used.y));
        return true;
    }

    void measure(Part& part) {
        const Object& object = part.object;
        const Rect bounds = boundsWithFilters(object);
        // Too wide a part is held to density 1 at most: with a limit of 500, one 300 wide at
        // scaleX 2 counts as 600, and density 2 drops to 1. A density already below 1 stays.
        part.density = bounds.width * std::abs(object->scaleX()) > _maxWidth ? std::min(_density, 1.0) : _density;
        const Point scale = ancestorScale(object, _sprite) * part.density;
        part.scaling = Matrix::scaling(object->scaleX() * scale.x, object->scaleY() * scale.y);
        part.scaled = part.scaling.transformBounds(bounds);
        // Filters take one factor, the vertical one. The sign is dropped, since a mirrored part
        // still needs positive blurs.
        if (std::abs(part.scaling.d) != 1) scaleFiltersOnce(object, std::abs(part.scaling.d));
    }

    // Replaces filters on the live objects, and nothing here puts the old ones back.
    void scaleFiltersOnce(const Object& object, double scale) {
        if (!object->visible()) return;
        if (!object->filters().empty() && _filtersScaled.insert(object.get()).second)
            object->setFilters(GlimUtils::scaleFilters(object->filters(), scale));
        for (const Object& child : childrenOf(object)) scaleFiltersOnce(child, scale);
    }

    Ref<clips::Bitmap> draw(int width, int height, double scale) const {
        const auto bitmap = make<clips::Bitmap>(width, height);
        const Matrix toTexture = Matrix::scaling(scale, scale);
        for (const Part& part : _parts) {
            if (!part.place) continue;
            // Named parts inside this one have textures of their own, so they are hidden while it
            // is drawn. They show again at the end of each pass, in time for their own turn.
            const HiddenParts hidden(part.object, _names);
            // Shifts the scaled bounds onto the place: a place at (100, 0) with bounds starting at
            // (-5, -8) gives (105, 8).
            const Point origin = *part.place - part.scaled.topLeft();
            // Clipped, so that a filter deep inside one part cannot spill into its neighbour.
            const Rect cell{part.place->x, part.place->y, std::ceil(part.scaled.width), std::ceil(part.scaled.height)};
            // The matrices apply from right to left: scale the part, move it to its place, then
            // scale atlas pixels to the bitmap. The clip is in bitmap pixels too, hence its own
            // transform.
            bitmap->draw(*part.object, toTexture * Matrix::translation(origin.x, origin.y) * part.scaling, {},
                         toTexture.transformBounds(cell));
        }
        return bitmap;
    }

    Object _sprite;
    Names _names;
    double _maxWidth;
    int _padding;
    double _density = 1;
    int _width = 0;
    int _height = 0;
    // Largest first.
    std::vector<Part> _parts;
    // Objects whose filters are done. A retry, or a part nested in another, reaches the same
    // object again, and a second scaling would compound the first.
    std::set<const clips::DisplayObject*> _filtersScaled;
};

struct SpriteRebuilder {
    const SpritePacking& packing;
    Ref<GlimTextureAtlas> atlas;

    // Gives null for a hidden object or one without a texture, a container where a named part lies
    // somewhere below, and otherwise a single image.
    Ref<GlimElement> convert(const Object& object) const {
        if (!object->visible()) return nullptr;
        if (holdsNamedPart(object)) return toContainer(object);
        const auto image = imageOf(object);
        if (!image) return nullptr;
        const Point scale = ancestorScale(object, packing.sprite());
        image->setName(object->name());
        // The containers get no scale, as it is already drawn into the textures, so the position
        // must carry it: x 10 under ancestors at scale 2 becomes 20.
        image->setPosition(object->x() * scale.x, object->y() * scale.y);
        // The part's matrix held scale alone, so the rotation is set on the image.
        image->setRotation(object->rotation());
        image->setColorTransform(object->colorTransform());
        if (object.as<clips::TextField>()) {
            image->setOffsetX(image->texture()->offsetX());
            image->setOffsetY(image->texture()->offsetY());
        }
        return image;
    }

    Ref<GlimElement> toContainer(const Object& object) const {
        const auto container = make<GlimElementContainer>();
        container->setName(object->name());
        container->setPosition(object->position());
        // The object's own picture goes in before the children. It was drawn with the named parts
        // hidden, so they do not appear twice.
        if (const auto image = imageOf(object)) container->addChild(image);
        for (const Object& child : childrenOf(object)) {
            // An unnamed child with no named part below gives null here; its drawing already
            // belongs to the picture of the nearest named ancestor, if there is one.
            if (const auto element = convert(child)) container->addChild(element);
        }
        return container;
    }

    Ref<GlimImage> imageOf(const Object& object) const {
        const auto texture = atlas->getTexture(object->name());
        if (!texture) return nullptr;
        const auto image = make<GlimImage>(texture);
        image->setInteractive(false);
        image->setScale(packing.imageScale(object->name()));
        return image;
    }

    // Searches the whole depth and does not look at visibility, so a hidden named part still makes
    // its ancestors containers.
    bool holdsNamedPart(const Object& object) const {
        return std::ranges::any_of(childrenOf(object), [this](const Object& child) {
            return packing.names().contains(child->name()) || holdsNamedPart(child);
        });
    }
};

} // namespace

namespace GlimUtils {

Ref<GlimTextureAtlas> buildTextureAtlas(const Object& sprite, const std::vector<std::string>& names,
                                        double textureWidth, double textureHeight, double maxWidth, double pixelDensity,
                                        int padding) {
    SpritePacking packing(sprite, names, maxWidth, padding);
    packing.pack(textureWidth, textureHeight, pixelDensity > 0 ? pixelDensity : ScreenPixelDensity);
    return packing.createAtlas();
}

Ref<GlimElementContainer> spriteToGlimElement(const Object& sprite, std::vector<std::string> names, double textureWidth,
                                              double textureHeight, double maxWidth, int padding) {
    // With no names the sprite itself is the one part, and the whole of it becomes a single
    // picture.
    if (names.empty()) names = {sprite->name()};
    SpritePacking packing(sprite, names, maxWidth, padding);
    packing.pack(textureWidth, textureHeight, ScreenPixelDensity);
    // The rebuilder only refers to the packing, which must therefore be a local that outlives it.
    const Ref<GlimElement> element = SpriteRebuilder{packing, packing.createAtlas()}.convert(sprite);
    if (const auto container = element.as<GlimElementContainer>()) return container;
    // A lone image is wrapped, and a sprite that gave nothing yields an empty container, so
    // callers always get a container.
    const auto holder = make<GlimElementContainer>();
    if (element) holder->addChild(element);
    return holder;
}

} // namespace GlimUtils
