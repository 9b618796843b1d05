/*
 * Draws a part of a clip into its own texture and poses the resulting element from recorded
 * frames. partToTexture measures the part and wraps it in a source that draws the bitmap on
 * request. The element must be set before addFrame if recording frame 1 is to make it visible;
 * after that, goToFrame alone decides whether it shows, and with which matrix and alpha.
 */
#include "pelmo/effects/animation/AnimationElement.h"

#include "base/Numbers.h"
#include "glimmet/convert/ScaledFilters.h"
#include "platform/clips/Bitmap.h"
#include "platform/clips/DisplayObject.h"
#include "zeph/UtilDisplay.h"

#include <cmath>

namespace {

// Draws a part where it stands in its clip, which is left as it is.
class PartSource : public GlimTextureSource {
public:
    PartSource(Ref<clips::DisplayObject> part, const Rect& pixels)
        : GlimTextureSource(toInt(pixels.width), toInt(pixels.height), true, GlimUtils::ScreenPixelDensity)
        , _part(std::move(part))
        , _corner(pixels.topLeft()) {}

    void getBitmapData(const BitmapCallback& callback) override {
        // Below the source's density only for a part wider than the GPU takes.
        const double scale = bitmapScaleFactor();
        const double density = pixelDensity() * scale;
        const ScaledFilters scaled(_part, density);
        ColorTransform colors = _part->colorTransform();
        // The recorded frames put the part's alpha on the element. Drawn in here as well it would
        // count twice, and 0.5 would show as 0.25.
        colors.alphaMultiplier = 1;
        const auto bitmap = createBitmap();
        // Scales first and then moves the corner to the bitmap's origin. At a density of 2 and a
        // scale of 1, a corner at pixel -10 belongs to x = -5, which lands on 0.
        bitmap->draw(*_part,
                     Matrix::translation(-_corner.x * scale, -_corner.y * scale) * Matrix::scaling(density, density),
                     colors);
        callback(bitmap);
    }

    Rescaling rescaling() const override { return Rescaling::Any; }
    std::string toString() const override { return "PartSource " + _part->name() + " " + sizeText(); }

private:
    Ref<clips::DisplayObject> _part;
    Point _corner;
};

// Whole pixels keep the joints of a figure together, and a clear rim keeps a turned part's edges smooth.
Ref<GlimTexture> partToTexture(const Ref<clips::DisplayObject>& part) {
    constexpr double RIM_PIXELS = 1;
    const double density = GlimUtils::ScreenPixelDensity;
    const Rect withFilters = part->bounds().inflated(Util::getFilterWidth(part), Util::getFilterHeight(part));
    const Rect area = Matrix::scaling(density, density).transformBounds(withFilters).inflated(RIM_PIXELS, RIM_PIXELS);
    // Rounds outwards, so nothing is cut off: edges at -3.2 and 7.1 become -4 and 8, 12 pixels
    // wide.
    const Rect pixels =
        Rect::fromEdges(std::floor(area.x), std::floor(area.y), std::ceil(area.right()), std::ceil(area.bottom()));
    // The corner goes with the texture because the recorded matrices count from the part's own
    // origin, not from the bitmap's edge.
    return make<GlimTextureAtlas>(make<PartSource>(part, pixels))
        ->addTexture("default", 0, 0, toInt(pixels.width), toInt(pixels.height), toInt(pixels.x), toInt(pixels.y));
}

} // namespace

AnimationFrameInfo::AnimationFrameInfo(const Ref<clips::DisplayObject>& object) {
    // Without an object the defaults stay, yet addFrame still stores the result as a recorded
    // frame.
    if (!object) return;
    static_cast<Matrix&>(*this) = object->matrix();
    alpha = object->alpha();
}

void AnimationElement::setGlimElement(const Ref<GlimElement>& element) {
    // Hidden until a frame calls for it, so a part that enters late does not show early.
    element->setVisible(false);
    _image = element;
}

Ref<GlimImage> AnimationElement::makeGlimElement() {
    if (!_displayObject) return nullptr;
    // Hands the part over to the texture's source, so a second call finds none and returns null.
    const auto image = make<GlimImage>(partToTexture(std::exchange(_displayObject, nullptr)));
    image->setName(_instanceName);
    setGlimElement(image);
    return image;
}

void AnimationElement::addFrame(int frameNumber, const Ref<clips::DisplayObject>& object) {
    // Frames count from 1, so entry 0 stays unset. Frame 5 on an empty list makes six entries, and
    // those skipped hide the element until they are recorded.
    if (frameNumber >= std::ssize(*_frameInfo)) _frameInfo->resize(frameNumber + 1);
    _frameInfo->at(frameNumber) = AnimationFrameInfo(object);
    if (_image && frameNumber == 1) _image->setVisible(true);
}

void AnimationElement::goToFrame(int frame) {
    if (!_image) return;
    // A frame outside the list counts as absent, like a gap in it: the element is hidden and keeps
    // its last pose.
    const bool present = frame >= 0 && frame < std::ssize(*_frameInfo) && (*_frameInfo)[frame];
    _image->setVisible(present);
    if (!present) return;
    // NOLINTNEXTLINE(bugprone-unchecked-optional-access): present says that the frame is set
    const AnimationFrameInfo& info = *(*_frameInfo)[frame];
    _image->applyMatrix2D(info);
    _image->setAlpha(info.alpha);
}
