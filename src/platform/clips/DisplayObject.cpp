/*
 * Keeps a node's pose, colours, mask and parent link, and answers questions of size and position
 * from them. Setters store a value and call `invalidate`, which climbs from parent to parent.
 * Conversions between spaces compose matrices along the same chain, and hit tests bring the point
 * into the object's own space, then into its mask's. Placement and colour setters also raise the
 * flags that mark a part as taken over by code.
 */
#include "platform/clips/DisplayObject.h"

#include "platform/clips/Stage.h"
#include "platform/clips/format/Timeline.h"

#include <cmath>

namespace clips {

DisplayObject::DisplayObject()
    : _name(newInstanceName()) {}

std::string DisplayObject::toString() const {
    return "[object " + className() + "]";
}

double DisplayObject::rotation() const {
    // Wraps only what is reported, while `_pose` keeps the angle as set: 270 reads as -90.
    return std::remainder(_pose.rotation, 360);
}

void DisplayObject::place(double Pose::*property, double value) {
    // Raised before the early return, so that even placing a part where it already stands takes it
    // from the timeline.
    _placedByCode = true;
    if (_pose.*property == value || !std::isfinite(value)) return;
    _pose.*property = value;
    invalidate();
}

void DisplayObject::setX(double x) {
    place(&Pose::x, x);
}

void DisplayObject::setY(double y) {
    place(&Pose::y, y);
}

void DisplayObject::setPosition(Point position) {
    setX(position.x);
    setY(position.y);
}

void DisplayObject::setScaleX(double scale) {
    place(&Pose::scaleX, scale);
}

void DisplayObject::setScaleY(double scale) {
    place(&Pose::scaleY, scale);
}

void DisplayObject::setScale(double scale) {
    setScaleX(scale);
    setScaleY(scale);
}

void DisplayObject::setRotation(double degrees) {
    place(&Pose::rotation, degrees);
}

void DisplayObject::setMatrix(const Matrix& matrix) {
    _pose = Pose::fromMatrix(matrix);
    _placedByCode = true;
    invalidate();
}

double DisplayObject::width() const {
    return boundsUnder(matrix()).width;
}

double DisplayObject::height() const {
    return boundsUnder(matrix()).height;
}

void DisplayObject::setWidth(double width) {
    // The scale is measured against the unscaled bounds and keeps its sign, so a mirrored object
    // stays mirrored: 50 wide at scale -1, set to 100, gives -2. An object without width is left
    // alone, as nothing could be divided.
    if (const double own = bounds().width; own > 0) setScaleX(std::copysign(width / own, scaleX()));
}

void DisplayObject::setHeight(double height) {
    if (const double own = bounds().height; own > 0) setScaleY(std::copysign(height / own, scaleY()));
}

void DisplayObject::setVisible(bool visible) {
    if (std::exchange(_visible, visible) != visible) invalidate();
}

void DisplayObject::setAlpha(double alpha) {
    // Starts from the current colours, so that a tint survives a change of opacity.
    ColorTransform colors = _colors;
    colors.alphaMultiplier = alpha;
    setColorTransform(colors);
}

void DisplayObject::setColorTransform(const ColorTransform& colors) {
    _fadedByCode = true;
    if (std::exchange(_colors, colors) != colors) invalidate();
}

void DisplayObject::setFilters(Filters filters) {
    _filters = std::move(filters);
    invalidate();
}

void DisplayObject::setBlendMode(BlendMode mode) {
    _blendMode = mode;
    invalidate();
}

void DisplayObject::setMask(const Ref<DisplayObject>& mask) {
    // The old mask's back link is cleared only if it still points here, since another object may
    // have taken that mask meanwhile.
    if (_mask && _mask->_masked == this) _mask->_masked.reset();
    _mask = mask;
    if (mask) mask->_masked = this;
    invalidate();
}

Ref<Sprite> DisplayObject::parent() const {
    return _parent.lock();
}

void DisplayObject::removeFromParent() {
    if (_parent) _parent->removeChild(this);
}

Ref<Stage> DisplayObject::stage() const {
    const DisplayObject* top = this;
    while (top->_parent) top = top->_parent.get();
    return dynamic_cast<const Stage*>(top) ? &Stage::instance() : nullptr;
}

Rect DisplayObject::getBounds(const DisplayObject& space) const {
    if (&space == this) return bounds();
    if (&space == _parent.get()) return boundsUnder(matrix());
    // Goes from the object's space up to the global one, then down into `space`; the two cases
    // above need no inverse.
    return boundsUnder(space.globalMatrix().inverted() * globalMatrix());
}

Rect DisplayObject::boundsUnder(const Matrix& matrix) const {
    const Rect own = contentBounds();
    // Without this, a translation could give an empty object a position, where callers are
    // promised all zeros.
    return own.isEmpty() ? Rect() : matrix.transformBounds(own);
}

Matrix DisplayObject::globalMatrix() const {
    return _parent ? _parent->globalMatrix() * matrix() : matrix();
}

Point DisplayObject::localToGlobal(Point local) const {
    return globalMatrix().transform(local);
}

Point DisplayObject::globalToLocal(Point global) const {
    return globalMatrix().inverted().transform(global);
}

bool DisplayObject::hitTestPoint(Point global, bool byShape) const {
    // The box is upright in global space, so a rotated object is also hit in the box's empty
    // corners; only `covers` asks the mask.
    return byShape ? covers(globalToLocal(global)) : boundsUnder(globalMatrix()).contains(global);
}

void DisplayObject::invalidate() {
    if (DisplayObject* above = _parent.get()) above->invalidate();
}

Matrix DisplayObject::maskMatrix() const {
    // Both matrices lead to the same space here, so the ancestors drop out: with the object at x
    // 10 and the mask at x 30, the mask's origin lies at x 20 in the object's space. Callers check
    // first that there is a mask.
    if (!_mask->_parent || _mask->_parent == _parent) return matrix().inverted() * _mask->matrix();
    return globalMatrix().inverted() * _mask->globalMatrix();
}

bool DisplayObject::maskAdmits(Point local) const {
    return !_mask || _mask->covers(maskMatrix().inverted().transform(local));
}

bool DisplayObject::covers(Point local) const {
    return contentCovers(local) && maskAdmits(local);
}

} // namespace clips
