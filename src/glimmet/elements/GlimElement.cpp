/*
 * Turns an element's position, rotation, skew, scale and pivot into a matrix, and carries tints,
 * stage changes, scissoring and pointer events for the scene graph. Setters only mark the matrix
 * dirty; getLocalTransform rebuilds it on demand and marks the inverse dirty in turn. The global
 * transforms chain these matrices through the parents. Pointer handlers ask the virtual hitTest
 * first, and here it never hits, so an element reacts only once a subclass overrides it.
 */
#include "glimmet/elements/GlimElement.h"

#include "base/Numbers.h"
#include "glimmet/GlimStage.h"
#include "glimmet/GlimTracker.h"

#include <cmath>

namespace {

constexpr double CHANNEL_MAX = 255;

void requireFiniteScale(double scale) {
    if (!std::isfinite(scale)) throw std::invalid_argument("Scale must be finite!");
}

// Both 180 and -180 stay as they are; an angle that is not finite becomes 0.
double normalisedDegrees(double degrees) {
    if (!std::isfinite(degrees)) return 0;
    // fmod keeps the sign, leaving a value between -360 and 360 that needs one turn at most: 270
    // becomes -90, -190 becomes 170, and 540 becomes 180.
    degrees = std::fmod(degrees, 360);
    if (degrees > 180) return degrees - 360;
    return degrees < -180 ? degrees + 360 : degrees;
}

// The shift binds tighter than the mask: 0xFF8000 shifted by 8 leaves 0x80, so green is 128 / 255,
// about 0.5.
double channel(uint32_t color, int shift) {
    return (color >> shift & 0xFF) / CHANNEL_MAX;
}

} // namespace

void GlimElement::setPosition(double x, double y) {
    setX(x);
    setY(y);
}

void GlimElement::setScaleX(double scale) {
    requireFiniteScale(scale);
    setTransformValue(_scaleX, scale);
}

void GlimElement::setScaleY(double scale) {
    requireFiniteScale(scale);
    setTransformValue(_scaleY, scale);
}

void GlimElement::setScale(double scaleX, double scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void GlimElement::setRotation(double degrees) {
    setTransformValue(_rotation, normalisedDegrees(degrees));
}

// Points pass through scale, skew, rotation and translation in that order; swapping the factors
// would change the result.
const Matrix& GlimElement::getLocalTransform() const {
    if (!_localTransformDirty) return _localTransform;
    Matrix matrix = Matrix::translation(_x, _y);
    if (_rotation != 0) matrix = matrix * Matrix::rotation(toRadians(_rotation));
    if (_skewX != 0 || _skewY != 0)
        matrix = matrix * Matrix{std::cos(_skewY), std::sin(_skewY), -std::sin(_skewX), std::cos(_skewX)};
    // Moves the pivot to the origin before anything turns: with offset 10 and scale 2, the point
    // 10 maps to 20 - 20 = 0 and so lands exactly at x.
    _localTransform = matrix * Matrix{_scaleX, 0, 0, _scaleY, -_offsetX * _scaleX, -_offsetY * _scaleY};
    _localTransformDirty = false;
    _inverseDirty = true;
    return _localTransform;
}

const Matrix& GlimElement::getInverseLocalTransform() const {
    // Must come before the flag is read, because a rebuild here is what marks the inverse as
    // stale.
    const Matrix& local = getLocalTransform();
    if (std::exchange(_inverseDirty, false)) _inverseLocalTransform = local.inverted();
    return _inverseLocalTransform;
}

// Clearing the dirty flag keeps the given matrix from being rebuilt. A setter called with the
// value it already holds does not discard it either.
void GlimElement::applyMatrix2D(const Matrix& matrix) {
    _localTransform = matrix;
    _localTransformDirty = false;
    _inverseDirty = true;
}

void GlimElement::applyMatrix2DValues(double a, double b, double c, double d, double tx, double ty) {
    applyMatrix2D({a, b, c, d, tx, ty});
}

double GlimElement::mRotation() const {
    const Matrix& local = getLocalTransform();
    return toDegrees(std::atan2(local.b, local.a));
}

double GlimElement::mScaleX() const {
    const Matrix& local = getLocalTransform();
    return std::hypot(local.a, local.b);
}

// The sign comes from the determinant, so a mirror in x is read as one in y: scales of -1 and 1
// come back as rotation 180, mScaleX 1 and mScaleY -1.
double GlimElement::mScaleY() const {
    const Matrix& local = getLocalTransform();
    return std::hypot(local.c, local.d) * (local.determinant() < 0 ? -1 : 1);
}

Matrix GlimElement::localToGlobalTransform() const {
    return _parent ? _parent->localToGlobalTransform() * getLocalTransform() : getLocalTransform();
}

// The inverse of a product reverses its factors, so the parent's inverse applies first and this
// element's last.
Matrix GlimElement::globalToLocalTransform() const {
    return _parent ? getInverseLocalTransform() * _parent->globalToLocalTransform() : getInverseLocalTransform();
}

void GlimElement::snapToPixel() {
    if (!_stage || !_parent) return;
    // The position lies in the parent's space, so the parent's transforms are used, not the
    // element's own.
    const Point pixel = _parent->localToGlobal(position());
    setPosition(_parent->globalToLocal({roundHalfUp(pixel.x), roundHalfUp(pixel.y)}));
}

void GlimElement::setTintMult(uint32_t color) {
    TintMultRed = channel(color, 16);
    TintMultGreen = channel(color, 8);
    TintMultBlue = channel(color, 0);
}

void GlimElement::setTintAdd(uint32_t color) {
    TintAddRed = channel(color, 16);
    TintAddGreen = channel(color, 8);
    TintAddBlue = channel(color, 0);
}

// Tints are held in 0..1 but offsets in 0..255, so an added red of 0.5 is given as 127.5;
// setColorTransform divides it back.
ColorTransform GlimElement::colorTransform() const {
    return {.redMultiplier = TintMultRed,
            .greenMultiplier = TintMultGreen,
            .blueMultiplier = TintMultBlue,
            .alphaMultiplier = _alpha,
            .redOffset = TintAddRed * CHANNEL_MAX,
            .greenOffset = TintAddGreen * CHANNEL_MAX,
            .blueOffset = TintAddBlue * CHANNEL_MAX};
}

void GlimElement::setColorTransform(const ColorTransform& transform) {
    TintMultRed = transform.redMultiplier;
    TintMultGreen = transform.greenMultiplier;
    TintMultBlue = transform.blueMultiplier;
    TintAddRed = transform.redOffset / CHANNEL_MAX;
    TintAddGreen = transform.greenOffset / CHANNEL_MAX;
    TintAddBlue = transform.blueOffset / CHANNEL_MAX;
    _alpha = transform.alphaMultiplier;
}

// The multiplier's fourth value is the alpha itself, while that of the added tint is 0, so adding
// colour never adds opacity.
void GlimElement::fillTintVectors(double combinedAlpha) {
    const auto weighted = [=](double value) { return static_cast<float>(value * combinedAlpha); };
    TintMultVector = {weighted(TintMultRed), weighted(TintMultGreen), weighted(TintMultBlue), weighted(1)};
    TintAddVector = {weighted(TintAddRed), weighted(TintAddGreen), weighted(TintAddBlue), 0};
}

void GlimElement::removeFromParent() {
    if (_parent) _parent->removeChild(this);
}

void GlimElement::setStage(GlimStage* stage) {
    const bool changed = stage != _stage;
    // Disposes while _stage is still the old one, as a subclass may need it to release what it
    // took. Binding follows the switch, and the event comes last, when listeners see the new
    // state. Setting the same stage again only binds again.
    if (changed && _stage) dispose();
    _stage = stage;
    if (stage) bind();
    if (changed) dispatchEvent(stage ? ADDED_TO_STAGE : REMOVED_FROM_STAGE);
}

void GlimElement::render(const Matrix&, double) {}

bool GlimElement::usesAtlas(const GlimTextureAtlas&) const {
    return false;
}

bool GlimElement::applyScissorRect(const Rect& rect) {
    if (!_stage) return false;
    const Matrix toPixels = Matrix::scaling(_stage->scaleX(), _stage->scaleY()) * _stage->scissorTransform();
    const Point topLeft = toPixels.transform(rect.topLeft());
    const Point bottomRight = toPixels.transform(rect.bottomRight());
    Rect pixels = Rect::fromEdges(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    // Intersecting with the current scissor means that a nested one can only narrow it.
    if (const auto& current = _stage->getScissorRect()) pixels = pixels.intersection(*current);
    pixels = pixels.intersection({0, 0, _stage->viewport().width, _stage->viewport().height});
    // Written as a negation so that a NaN side, for which every comparison is false, is refused
    // too.
    if (!(pixels.width >= 1 && pixels.height >= 1)) return false;
    _stage->setScissorRect(pixels);
    return true;
}

Ref<GlimElement> GlimElement::hitTest(double, double) {
    return nullptr;
}

Ref<GlimElement> GlimElement::dispatchMouseEvent(MouseEvent& event, double localX, double localY) {
    // Holds a reference, since a listener may drop the last other one during the dispatch.
    const Ref<GlimElement> self = this;
    event.localX = localX;
    event.localY = localY;
    // Clears stops left by an earlier dispatch of the same event object, which would otherwise
    // carry over to this element.
    event.propagationStopped = event.immediatePropagationStopped = false;
    dispatchEvent(event);
    return self;
}

Ref<GlimElement> GlimElement::handleMouseEvent(MouseEvent& event, double localX, double localY) {
    return hitTest(localX, localY) ? dispatchMouseEvent(event, localX, localY) : nullptr;
}

// Acts only if the pointer was over the element and now misses it. The flag changes before the
// dispatch, so a listener that causes another pass does not get the event twice.
Ref<GlimElement> GlimElement::handleMouseOutEvent(MouseEvent& event, double localX, double localY) {
    if (!IsMouseOver || hitTest(localX, localY)) return nullptr;
    IsMouseOver = false;
    return dispatchMouseEvent(event, localX, localY);
}

Ref<GlimElement> GlimElement::handleMouseOverEvent(MouseEvent& event, double localX, double localY) {
    if (IsMouseOver || !hitTest(localX, localY)) return nullptr;
    IsMouseOver = true;
    return dispatchMouseEvent(event, localX, localY);
}

std::string GlimElement::toString() const {
    const std::string className = GlimTracker::className(*this);
    return _name.empty() ? className : className + " " + _name;
}
