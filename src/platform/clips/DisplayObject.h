// A node of the display list: the tree of vector art that clips are made of.
#pragma once

#include "base/ColorTransform.h"
#include "base/EventDispatcher.h"
#include "platform/clips/Filter.h"
#include "platform/clips/Pose.h"

namespace clips {

class Canvas;
class Sprite;
class Stage;

// Layer draws the object apart first, so that the Alpha and Erase modes of its children act on it alone.
enum class BlendMode { Normal, Layer, Add, Multiply, Screen, Alpha, Erase };

class DisplayObject : public EventDispatcher {
public:
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";

    // The instance name; "instance" and a number when none was given.
    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    // For a clip, the name that Library::create takes to make another; otherwise the kind of object.
    virtual std::string className() const = 0;
    // "[object " + the class name + "]".
    std::string toString() const;

    // Once code has placed a part of a clip, the timeline no longer moves it; likewise for its opacity.
    double x() const { return _pose.x; }
    double y() const { return _pose.y; }
    Point position() const { return {_pose.x, _pose.y}; }
    double scaleX() const { return _pose.scaleX; }
    double scaleY() const { return _pose.scaleY; }
    // Degrees, from -180 to 180.
    double rotation() const;
    Matrix matrix() const { return _pose.matrix(); }
    void setX(double x);
    void setY(double y);
    void setPosition(Point position);
    void setScaleX(double scale);
    void setScaleY(double scale);
    void setScale(double scale);
    void setRotation(double degrees);
    void setMatrix(const Matrix& matrix);

    // The size in the parent's space; setting it changes the scale.
    virtual double width() const;
    virtual double height() const;
    virtual void setWidth(double width);
    virtual void setHeight(double height);

    bool visible() const { return _visible; }
    void setVisible(bool visible);
    // The alpha multiplier of the colour transform.
    double alpha() const { return _colors.alphaMultiplier; }
    void setAlpha(double alpha);
    const ColorTransform& colorTransform() const { return _colors; }
    void setColorTransform(const ColorTransform& colors);
    const Filters& filters() const { return _filters; }
    void setFilters(Filters filters);
    BlendMode blendMode() const { return _blendMode; }
    void setBlendMode(BlendMode mode);

    // The object shows only where its mask is opaque, and the mask itself is not drawn. A mask that has no parent
    // lies in the space of the object's parent.
    Ref<DisplayObject> mask() const { return _mask; }
    void setMask(const Ref<DisplayObject>& mask);
    bool isMask() const { return static_cast<bool>(_masked); }

    Ref<Sprite> parent() const;
    void removeFromParent();
    // Empty while the object is not under the stage.
    Ref<Stage> stage() const;

    // Bounds take in strokes and hidden children, but not filters. Those of an empty object are all 0.
    Rect bounds() const { return boundsUnder({}); }
    Rect getBounds(const DisplayObject& space) const;
    // The bounds after a transformation of the object's own space.
    virtual Rect boundsUnder(const Matrix& matrix) const;

    // From the object's own space to that in which the top of its tree is placed.
    Matrix globalMatrix() const;
    Point localToGlobal(Point local) const;
    Point globalToLocal(Point global) const;

    // While off, taps fall through the object. Shapes and pictures pass their taps to their parent.
    bool mouseEnabled() const { return _mouseEnabled; }
    void setMouseEnabled(bool enabled) { _mouseEnabled = enabled; }
    // Whether a global point lies in the bounds or, with `byShape`, on something visible that is drawn there.
    bool hitTestPoint(Point global, bool byShape = false) const;

protected:
    DisplayObject();

    // What the object itself draws, without its children, in its own space.
    virtual Rect contentBounds() const { return {}; }
    virtual void paintContent(Canvas&) const {}
    virtual bool contentCovers(Point local) const { return contentBounds().contains(local); }

    // Tells the stage, when there is one, that its picture is out of date.
    virtual void invalidate();

private:
    friend class Canvas;
    friend class MovieClip;
    friend class Sprite;
    friend class Stage;

    void place(double Pose::*property, double value);
    // From the mask's space to the object's own.
    Matrix maskMatrix() const;
    bool maskAdmits(Point local) const;
    virtual bool covers(Point local) const;

    std::string _name;
    Pose _pose;
    ColorTransform _colors;
    Filters _filters;
    BlendMode _blendMode = BlendMode::Normal;
    WeakRef<Sprite> _parent;
    Ref<DisplayObject> _mask;
    WeakRef<DisplayObject> _masked;
    bool _visible = true;
    bool _mouseEnabled = true;
    bool _placedByCode = false;
    bool _fadedByCode = false;
};

} // namespace clips
