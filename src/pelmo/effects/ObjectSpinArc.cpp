/*
 * Throws elements along a parabola while they spin, scale and, if asked, fade. An arc reads the
 * start pose when it is constructed, then works out each frame's position, scale and opacity from
 * the elapsed time, not from the last frame. spinArcChildrenTo() first moves a container's
 * children to the UI layer, then launches an arc for each, so start and destination are both in
 * that layer's coordinates.
 */
#include "pelmo/effects/ObjectSpinArc.h"

#include "glimmet/GlimStage.h"
#include "glimmet/particle/GlimEmitter.h"
#include "glimmet/texture/GlimTexture.h"
#include "pelmo/effects/Elapsed.h"
#include "pelmo/effects/Particles.h"
#include "zeph/TimeMan.h"

#include <cmath>

namespace {

constexpr double BURST_TIME = 0.3;

// The position and rotation are converted through the old parent, so both steps must come before
// addChild.
void moveToLayer(const Ref<GlimElement>& child, GlimElementContainer& layer) {
    child->setPosition(layer.globalToLocal(child->parent()->localToGlobal(child->position())));
    child->setRotation(child->rotation() + child->parent()->rotation());
    layer.addChild(child);
}

} // namespace

Point ObjectSpinArc::pointOnArc(Point start, Point destination, double time) {
    Point point = Point::lerp(start, destination, time / ARC_TIME);
    // The added term is zero at both ends, so it bends the path without moving its ends. Halfway,
    // at 0.3 seconds, it is 2290 * 0.3 * -0.3, about -206 units.
    point.y += GRAVITY * time * (time - ARC_TIME);
    return point;
}

Ref<ObjectSpinArc> ObjectSpinArc::arcTo(const Ref<GlimElement>& object, double destX, double destY, double destScaleX,
                                        double destScaleY, double destAlpha, const Callback<>& callback) {
    return make<ObjectSpinArc>(object, destX, destY, destScaleX, destScaleY, destAlpha, callback);
}

void ObjectSpinArc::spinArcChildrenTo(const Ref<GlimElementContainer>& itemContainer, double destX, double destY,
                                      double destScaleX, double destScaleY, double destAlpha,
                                      const Callback<>& onComplete, double staggerTime, bool burst) {
    if (!itemContainer || itemContainer->numChildren() == 0) return onComplete();

    const Ref<GlimElementContainer> layer = GlimStage::current()->getDefaultUILayer();
    Ref<GlimEmitter> emitter;
    if (burst) emitter = layer->addChild(make<GlimEmitter>(Particles::BombConfig, Particles::BombTexture));

    // A copy, because moving the children changes the container's own list during the loop.
    const auto children = itemContainer->children();
    for (size_t index = 0; index < children.size(); ++index) {
        const Ref<GlimElement> child = children[index];
        // The delays run backwards through the list: with three children and a stagger of 0.1,
        // index 2 leaves at once, index 1 after 0.1 and index 0 after 0.2. Index 0 therefore
        // carries onComplete.
        const bool arrivesLast = index == 0;
        const Callback<> onArrival = arrivesLast ? onComplete.retained() : Callback<>();
        moveToLayer(child, *layer);
        const auto launch = [=] {
            // A child that was removed while it waited is not thrown.
            if (!child->parent()) return;
            // One emitter serves all the launches, so it is stopped and moved to the child before
            // it starts again.
            if (emitter) {
                emitter->stop();
                emitter->setPosition(child->position());
                emitter->start(BURST_TIME, arrivesLast);
            }
            arcTo(child, destX, destY, destScaleX, destScaleY, destAlpha, [child, onArrival] {
                onArrival();
                child->removeFromParent();
            });
        };
        TimeMan::callAfter(launch, static_cast<double>(children.size() - 1 - index) * staggerTime);
    }
}

ObjectSpinArc::ObjectSpinArc(const Ref<GlimElement>& object, double destX, double destY, double destScaleX,
                             double destScaleY, double destAlpha, const Callback<>& callback)
    : _object(object)
    , _start{object->position(), {object->scaleX(), object->scaleY()}, object->alpha()}
    , _end{{destX, destY}, {destScaleX, destScaleY}, destAlpha}
    , _callback(callback.retained()) {
    _frames = TimeMan::frameListen({this, &ObjectSpinArc::onFrameUpdate});
}

void ObjectSpinArc::onFrameUpdate(const UpdateEvent& event) {
    _time = advanceWithin(_time, event.UpdateIdealDelta, ARC_TIME);
    const double fraction = _time / ARC_TIME;
    const double direction = _end.position.x >= _start.position.x ? 1 : -1;
    const Point scale = Point::lerp(_start.scale, _end.scale, fraction);

    // Spin is added to the current rotation, so the element keeps the turn it began with. At the
    // default rate an arc makes 2160 * 0.6 = 1296 degrees, or 3.6 turns. A destination straight
    // above or below counts as being to the right.
    _object->setRotation(_object->rotation() + direction * _spinRate * event.UpdateIdealDelta);
    _object->setPosition(pointOnArc(_start.position, _end.position, _time));
    _object->setScale(scale.x, scale.y);
    if (_end.alpha >= 0) _object->setAlpha(std::lerp(_start.alpha, _end.alpha, fraction));
    if (_time < ARC_TIME) return;

    // The frames end before the callback runs, and the element is held until after it.
    _frames.reset();
    _callback.callOnce();
    _object.reset();
}
