// Conversions that give an atlas holding one picture.
#include "glimmet/GlimUtils.h"

#include "base/Numbers.h"
#include "glimmet/convert/ScaledFilters.h"
#include "glimmet/texture/BitmapTextureSource.h"
#include "glimmet/texture/CustomTextureSource.h"
#include "glimmet/texture/DisplayObjectTextureSource.h"
#include "glimmet/texture/EmbeddedTextureSource.h"
#include "glimmet/texture/FileTextureSource.h"
#include "platform/clips/Bitmap.h"
#include "platform/clips/MovieClip.h"
#include "zeph/UtilDisplay.h"

namespace {

// Gives no source for an empty image.
struct SourceChooser {
    using Source = Ref<GlimTextureSource>;

    Source operator()(const Source& source) const { return source; }
    // A bitmap brings its own pixels, so none of the options reach its source.
    Source operator()(const Ref<clips::Bitmap>& bitmap) const {
        return bitmap ? make<BitmapTextureSource>(bitmap) : nullptr;
    }
    Source operator()(const Ref<clips::DisplayObject>& object) const {
        return object ? sized<DisplayObjectTextureSource>(object) : nullptr;
    }
    Source operator()(const std::string& url) const {
        return sized<FileTextureSource>(url, options.compressed, options.centered);
    }
    Source operator()(const ClipClass& clipClass) const {
        return sized<EmbeddedTextureSource>(clipClass.name, options.compressed);
    }
    Source operator()(const CustomTextureSource::Builder& builder) const {
        return builder ? sized<CustomTextureSource>(builder) : nullptr;
    }

    // Passes the shared options in the order these sources take them; flags carry the extra
    // arguments of a single kind.
    template <class Kind>
    Source sized(const auto& content, auto... flags) const {
        return make<Kind>(content, options.width, options.height, options.transparent, options.pixelDensity, flags...);
    }

    // Only borrowed, so a chooser must not outlive the options it was made with.
    const TextureOptions& options;
};

// Draws with the filters at the size for which their room was measured.
class DenseObjectSource : public DisplayObjectTextureSource {
public:
    using DisplayObjectTextureSource::DisplayObjectTextureSource;

    // The filters stay scaled just for the base class's call and are restored on return, so
    // repeated calls do not scale them twice.
    void getBitmapData(const BitmapCallback& callback) override {
        const ScaledFilters scaled(object(), pixelDensity() * bitmapScaleFactor());
        DisplayObjectTextureSource::getBitmapData(callback);
    }
};

// The result is computed before the local goes, so the widths and heights are those of the scaled
// filters although the object gets its old ones back.
Point filterMargins(const Ref<clips::DisplayObject>& object, double density) {
    const ScaledFilters scaled(object, density);
    return {Util::getFilterWidth(object), Util::getFilterHeight(object)};
}

} // namespace

namespace GlimUtils {

// A null bitmap, object, builder or source all end here as no source, and so as an exception.
Ref<GlimTextureAtlas> anythingToTextureAtlas(const TextureImage& image, const TextureOptions& options) {
    const Ref<GlimTextureSource> source = std::visit(SourceChooser{options}, image);
    if (!source) throw std::invalid_argument("invalid texture image");
    return make<GlimTextureAtlas>(source);
}

Ref<GlimTexture> anythingToTexture(const TextureImage& image, TextureOptions options) {
    Rect bounds{0, 0, static_cast<double>(options.width), static_cast<double>(options.height)};
    // The alternative held decides, not the object's own class: a bitmap passed as a display
    // object is measured by its bounds. The other kinds keep the size from the options.
    if (const auto* object = std::get_if<Ref<clips::DisplayObject>>(&image); object && *object) {
        if (object->as<clips::MovieClip>()) Util::stopAll(*object);
        bounds = (*object)->bounds();
    } else if (const auto* bitmap = std::get_if<Ref<clips::Bitmap>>(&image); bitmap && *bitmap) {
        bounds = (*bitmap)->rect();
    }
    // Zero means "measure it": bounds 40.2 wide give 41. A size given by the caller wins for the
    // source, while the texture's region below still follows the bounds.
    if (options.width == 0) options.width = ceilToInt(bounds.width);
    if (options.height == 0) options.height = ceilToInt(bounds.height);
    return anythingToTextureAtlas(image, options)
        ->addTexture("default", 0, 0, toInt(bounds.width), toInt(bounds.height), toInt(bounds.x), toInt(bounds.y));
}

// Changes its argument for good: the object is stopped, its scale is multiplied by the density,
// and it moves into a new sprite that the atlas's source draws from.
Ref<GlimTexture> displayObjectToTexture(const Ref<clips::DisplayObject>& object, double pixelDensity) {
    const double density = pixelDensity > 0 ? pixelDensity : ScreenPixelDensity;
    // The argument may be an entry of the child list that the object is about to leave.
    const Ref<clips::DisplayObject> content = object;
    Util::stopAll(content);
    const Point margins = filterMargins(content, density);
    content->setScaleX(content->scaleX() * density);
    content->setScaleY(content->scaleY() * density);
    // The bounds are in the object's own space, so its new scale must be applied: 30 units at
    // scale 1 and density 2 take 60 pixels.
    const Rect area = Matrix::scaling(content->scaleX(), content->scaleY()).transformBounds(content->bounds());

    const auto wrapper = make<clips::Sprite>();
    wrapper->addChild(content);
    // The size is rounded up before the filter margins are added: 60.4 with a margin of 8 gives
    // 69.
    const int width = toInt(ceilToInt(area.width) + margins.x);
    const int height = toInt(ceilToInt(area.height) + margins.y);
    return make<GlimTextureAtlas>(make<DenseObjectSource>(wrapper, width, height, true, density))
        ->addTexture("default", 0, 0, width, height, toInt(area.x), toInt(area.y));
}

} // namespace GlimUtils
