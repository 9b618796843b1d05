/*
 * Builds a glowing picture from a texture's pixels as up to three centred layers: the base, an
 * overlay whose alpha pulses, and a rim shown while dimmed. The pixels are asked for after
 * construction, and build makes the layers when they arrive. Dimming set earlier is remembered and
 * applied then, whereas an earlier startAnimation does nothing. The pulses are kept in a list so
 * that they can be stopped together, and cleanup ends the object's use.
 */
#include "pelmo/ui/widgets/NewGlowAnimation.h"

#include "base/Numbers.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimImage.h"
#include "platform/clips/Bitmap.h"
#include "platform/clips/Picture.h"
#include "zeph/easing/GenericEaser.h"

namespace {

constexpr int RIM_WIDTH = 20;
constexpr int OVERLAY_WIDENING = 10;
constexpr uint32_t DIMMED_TINT = 0x666666;
constexpr double RIM_ALPHA = 0.5;

int forDensity(int pixels) {
    // At a density of 1.5 or less a width of 20 becomes 10; an odd one loses its half.
    return GlimUtils::ScreenPixelDensity <= 1.5 ? pixels / 2 : pixels;
}

Ref<GlimTexture> filtered(const Ref<clips::Bitmap>& pixels, int margin, clips::Filters filters) {
    const auto picture = make<clips::Picture>(pixels);
    picture->setFilters(std::move(filters));
    // The margin gives the filters room beyond the picture's edge. Pixels of 100 by 60 with a
    // margin of 20 need a canvas of 140 by 100, with the picture drawn at 20, 20.
    const auto canvas = make<clips::Bitmap>(pixels->width() + 2 * margin, pixels->height() + 2 * margin);
    canvas->draw(*picture, Matrix::translation(margin, margin));
    return GlimUtils::anythingToTexture(canvas, {.pixelDensity = GlimUtils::ScreenPixelDensity});
}

} // namespace

NewGlowStyle NewGlowStyle::NoGlow() {
    // Strength 0 leaves no glow to see, but the width still sets the margin in which the shadow
    // falls.
    NewGlowStyle style(0x999966, 40, 0);
    style.hasRim = false;
    return style;
}

NewGlowStyle NewGlowStyle::YellowStroke() {
    return NewGlowStyleWithColor(0xFFCC00);
}

NewGlowStyle NewGlowStyle::NewGlowStyleWithColor(uint32_t color) {
    return {color, 20, 100};
}

NewGlowStyle::NewGlowStyle(uint32_t color, int width, int strength, int quality)
    : strokeColor(color)
    , strokeWidth(forDensity(width))
    , strokeStrength(strength)
    , glowQuality(quality) {}

const NewGlowAnimStyle NewGlowAnimStyle::NoAnimation{};
// The overlay's alpha runs between 0 and 0.5 while the layers grow to 1.1. Equal limits switch a
// kind of pulse off: SlowImagePulse has both alphas at 1, so it gets no overlay.
const NewGlowAnimStyle NewGlowAnimStyle::SlowGlowThrob{1.5, 0, 0.5, 1, 1.1};
const NewGlowAnimStyle NewGlowAnimStyle::SlowGlowPulse{1.5, 0.25, 0.5};
const NewGlowAnimStyle NewGlowAnimStyle::SlowImagePulse{1.5, 1, 1, 1, 1.1};

NewGlowAnimation::NewGlowAnimation(Ref<GlimTexture> texture, const NewGlowStyle& glowStyle,
                                   const NewGlowAnimStyle& animStyle, bool autoStartAnim, int textureScale,
                                   const Loaded& loaded)
    : _texture(std::move(texture))
    , _glowStyle(glowStyle)
    , _animStyle(animStyle)
    , _autoStart(autoStartAnim)
    , _textureScale(std::max(1, textureScale))
    , _loaded(loaded) {
    setVisible(false);
}

void NewGlowAnimation::afterConstruction() {
    _texture->getBitmapData({this, &NewGlowAnimation::build});
}

void NewGlowAnimation::build(const Ref<clips::Bitmap>& pixels) {
    // cleanup may have run while the pixels were on their way; the dropped texture is the sign of
    // it.
    if (!_texture) return;
    _base = addLayer(createGlowImageTexture(pixels, false));
    if (_animStyle.hasGlowAnim()) _glow = addLayer(createGlowImageTexture(pixels, true));
    if (_glowStyle.hasRim) {
        _rim = addLayer(createStrokeImageTexture(pixels));
        // The rim's light is added to what lies beneath instead of covering it.
        _rim->DestinationBlend = BlendFactor::One;
        _rim->setAlpha(RIM_ALPHA);
    }
    // Brings the new layers in line with the last setDimmed, which may have come before they
    // existed.
    setDimmed(_dimmed);
    if (_autoStart) startAnimation();
    setVisible(true);
    // Called last, when the layers stand and the sizes of the base are known.
    _loaded.callOnce(this);
}

Ref<GlimImage> NewGlowAnimation::addLayer(const Ref<GlimTexture>& texture) {
    auto layer = addImage(texture);
    // The layers' canvases may have different margins, so they are matched by their middles and
    // not by their corners.
    layer->center();
    return layer;
}

Ref<GlimTexture> NewGlowAnimation::createGlowImageTexture(const Ref<clips::Bitmap>& pixels, bool extraWidth) const {
    const NewGlowStyle& style = _glowStyle;
    // With a stroke of 20 and a texture scale of 2, the base is blurred by 10 and the overlay by
    // 100. Only the blur is divided: the margin stays at the full stroke width, on which width and
    // height rely.
    const int blur = style.strokeWidth * (extraWidth ? OVERLAY_WIDENING : 1) / _textureScale;
    return filtered(
        pixels, style.strokeWidth,
        {clips::Filter::glow(style.strokeColor, 1, blur, blur, style.strokeStrength, style.glowQuality, true),
         clips::Filter::dropShadow(8, 45, 0x000000, 0.6, 4, 4, 10)});
}

Ref<GlimTexture> NewGlowAnimation::createStrokeImageTexture(const Ref<clips::Bitmap>& pixels) const {
    // The rim has its own width, whatever the style's stroke is.
    const int width = forDensity(RIM_WIDTH);
    return filtered(pixels, width, {clips::Filter::glow(_glowStyle.strokeColor, 1, width, width, 2, 1, true, true)});
}

void NewGlowAnimation::setDimmed(bool dim) {
    _dimmed = dim;
    for (const auto& layer : {_base, _glow}) {
        if (layer) layer->setTintMult(dim ? DIMMED_TINT : 0xFFFFFF);
    }
    if (_rim) _rim->setVisible(dim);
}

void NewGlowAnimation::startAnimation() {
    const NewGlowAnimStyle& style = _animStyle;
    if (style.pulseSpeed == 0 || !_base) return;
    // Starting again replaces the running pulses, so that two never drive one layer.
    stopAnimation();
    // It pulses for as long as it stands: ambient motion.
    setAmbient(true);
    if (_glow) {
        _glow->DestinationBlend = BlendFactor::One;
        addPulse(GenericEaser::ease(_glow, style.pulseSpeed, GenericEaser::CUBEWAVE))
            ->addProp("alpha", style.minAlpha, style.maxAlpha);
    }
    // Base and overlay share speed, wave and limits, so they grow together and stay aligned.
    for (const auto& layer : {_base, _glow}) {
        if (!layer || !style.hasScaleAnim()) continue;
        addPulse(GenericEaser::ease(layer, style.pulseSpeed, GenericEaser::WAVE))
            ->addProp("scale", style.minScale, style.maxScale);
    }
}

Ref<GenericEaser> NewGlowAnimation::addPulse(const Ref<GenericEaser>& pulse) {
    pulse->Repeat = true;
    // Handed back so that the caller can add the property to ease.
    return _pulses.emplace_back(pulse);
}

void NewGlowAnimation::stopAnimation() {
    // The list is emptied before the first pulse is stopped; the loop runs over the old contents.
    for (const auto& pulse : std::exchange(_pulses, {})) pulse->stop();
    setAmbient(false);
}

// The pulses stop before their layers go, and the atlases are disposed of while the layers are
// still children. Dropping the texture also makes a late build and hitTest do nothing.
void NewGlowAnimation::cleanup() {
    stopAnimation();
    GlimUtils::disposeAtlases(this);
    removeChildren();
    _base = _glow = _rim = nullptr;
    _texture.reset();
}

double NewGlowAnimation::getBaseWidth() const {
    return _base ? _base->pictureSize().x : 0;
}

double NewGlowAnimation::getBaseHeight() const {
    return _base ? _base->pictureSize().y : 0;
}

int NewGlowAnimation::width() const {
    // A texture 100 wide with a stroke of 20 gives 140, the width of the base's canvas. It needs
    // the texture, so it can be asked before the build but not after cleanup.
    return toInt(_texture->width()) + 2 * _glowStyle.strokeWidth;
}

int NewGlowAnimation::height() const {
    return toInt(_texture->height()) + 2 * _glowStyle.strokeWidth;
}

Ref<GlimElement> NewGlowAnimation::hitTest(double localX, double localY) {
    if (!_texture) return nullptr;
    // The origin is the middle of the picture: in a texture of 100 by 60 the local point -50, -30
    // becomes 0, 0. The glow's margin takes no hits.
    const Point inTexture{localX + _texture->width() / 2, localY + _texture->height() / 2};
    return _texture->getBounds().contains(inTexture) ? this : nullptr;
}

Ref<GlimElement> NewGlowAnimation::handleMouseEvent(MouseEvent& event, double localX, double localY) {
    return hitTest(localX, localY) ? dispatchMouseEvent(event, localX, localY) : nullptr;
}
