// The base node of the scene graph: a transform, an opacity, a tint and a place in the tree.
#pragma once

#include "base/ColorTransform.h"
#include "base/EventDispatcher.h"
#include "base/Geometry.h"
#include "glimmet/MouseEvent.h"

#include <array>
#include <cstdint>
#include <string>

class GlimElementContainer;
class GlimStage;
class GlimTextureAtlas;

// A plain element draws nothing and is never hit. "Global" points are viewport pixels.
// Dispatches ADDED_TO_STAGE, REMOVED_FROM_STAGE and the MouseEvent types.
class GlimElement : public EventDispatcher {
public:
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";

    // Where the pivot lies in the parent's space.
    virtual double x() const { return _x; }
    virtual double y() const { return _y; }
    virtual void setX(double x) { setTransformValue(_x, x); }
    virtual void setY(double y) { setTransformValue(_y, y); }
    Point position() const { return {x(), y()}; }
    void setPosition(double x, double y);
    void setPosition(Point position) { setPosition(position.x, position.y); }

    // A scale must be finite. At 0 the element is neither drawn nor hit.
    virtual double scaleX() const { return _scaleX; }
    virtual double scaleY() const { return _scaleY; }
    virtual void setScaleX(double scale);
    virtual void setScaleY(double scale);
    void setScale(double scale) { setScale(scale, scale); }
    void setScale(double scaleX, double scaleY);

    // Degrees clockwise, held in -180..180.
    virtual double rotation() const { return _rotation; }
    virtual void setRotation(double degrees);

    // The pivot: the point of the element's own space that lies at (x, y).
    virtual double offsetX() const { return _offsetX; }
    virtual double offsetY() const { return _offsetY; }
    virtual void setOffsetX(double offset) { setTransformValue(_offsetX, offset); }
    virtual void setOffsetY(double offset) { setTransformValue(_offsetY, offset); }

    // Radians.
    double skewX() const { return _skewX; }
    double skewY() const { return _skewY; }
    void setSkewX(double radians) { setTransformValue(_skewX, radians); }
    void setSkewY(double radians) { setTransformValue(_skewY, radians); }

    const Matrix& getLocalTransform() const;
    const Matrix& getInverseLocalTransform() const;
    Matrix getTransform(const Matrix& modelView) const { return modelView * getLocalTransform(); }
    // Replaces the local matrix and leaves the properties above as they are; changing one of them discards it.
    void applyMatrix2D(const Matrix& matrix);
    void applyMatrix2DValues(double a, double b, double c, double d, double tx, double ty);

    // Read back from the local matrix, however it was set. A mirror shows as a negative mScaleY.
    double mX() const { return getLocalTransform().tx; }
    double mY() const { return getLocalTransform().ty; }
    Point mPosition() const { return {mX(), mY()}; }
    double mRotation() const;
    double mScaleX() const;
    double mScaleY() const;

    // From the element's own space to viewport pixels, and back.
    Matrix localToGlobalTransform() const;
    Matrix globalToLocalTransform() const;
    Point localToGlobal(Point point = {}) const { return localToGlobalTransform().transform(point); }
    Point globalToLocal(Point point) const { return globalToLocalTransform().transform(point); }
    // Moves the element to the nearest whole viewport pixel. Needs a stage and a parent.
    void snapToPixel();

    // A hidden element is neither drawn nor hit; one with alpha 0 is still hit.
    bool visible() const { return _visible; }
    void setVisible(bool visible) { _visible = visible; }
    double alpha() const { return _alpha; }
    void setAlpha(double alpha) { _alpha = alpha; }
    bool canRender() const { return _scaleX != 0 && _scaleY != 0; }
    // An ambient element and all within it are drawn as an ambient animation's (gpu::AmbientDraws): where nothing
    // else changes, the window's loop shows their motion at its own pace.
    bool ambient() const { return _ambient; }
    void setAmbient(bool ambient) { _ambient = ambient; }

    // What getChildByName and scripted runs find the element by.
    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    // The words that the element shows, by which scripted runs can find it too. Never drawn.
    const std::string& label() const { return _label; }
    void setLabel(std::string label) { _label = std::move(label); }

    // 0xRRGGBB. A tint colours this element's own drawing, not its children: see GlimUtils::setObjectColor.
    virtual void setTintMult(uint32_t color);
    virtual void setTintAdd(uint32_t color);
    bool hasTintMult() const { return TintMultRed != 1 || TintMultGreen != 1 || TintMultBlue != 1; }
    bool hasTintAdd() const { return TintAddRed != 0 || TintAddGreen != 0 || TintAddBlue != 0; }
    // Both tints and the alpha. The alpha offset is ignored.
    ColorTransform colorTransform() const;
    virtual void setColorTransform(const ColorTransform& transform);

    double TintMultRed = 1;
    double TintMultGreen = 1;
    double TintMultBlue = 1;
    // In 0..1 units.
    double TintAddRed = 0;
    double TintAddGreen = 0;
    double TintAddBlue = 0;
    // The tints as last drawn, premultiplied by alpha.
    std::array<float, 4> TintMultVector{1, 1, 1, 1};
    std::array<float, 4> TintAddVector{};
    void fillTintVectors(double combinedAlpha);

    // Null when there is none.
    GlimStage* stage() const { return _stage; }
    GlimElementContainer* parent() const { return _parent; }
    void removeFromParent();

    // Called by containers as the element joins or leaves a stage.
    virtual void setStage(GlimStage* stage);
    // Takes what drawing needs from the stage's GPU context. May run repeatedly.
    virtual void bind() {}
    // Releases what bind took. Runs whenever the element leaves its stage.
    virtual void dispose() {}
    // `modelView` maps the parent's space to clip space.
    virtual void render(const Matrix& modelView, double parentAlpha);
    // Whether the element, or one below it, draws from the atlas.
    virtual bool usesAtlas(const GlimTextureAtlas& atlas) const;
    // The width and height of the picture that the element itself shows, if any.
    virtual Point pictureSize() const { return {}; }

    // Whether the element and those below it take part in hit tests and pointer events.
    bool interactive() const { return _interactive; }
    void setInteractive(bool interactive) { _interactive = interactive; }

    // Points are in the element's own space. The results are null when nothing is hit or dispatched.
    virtual Ref<GlimElement> hitTest(double localX, double localY);
    virtual Ref<GlimElement> handleMouseEvent(MouseEvent& event, double localX, double localY);
    virtual Ref<GlimElement> handleMouseOutEvent(MouseEvent& event, double localX, double localY);
    virtual Ref<GlimElement> handleMouseOverEvent(MouseEvent& event, double localX, double localY);

    // The class and the name.
    virtual std::string toString() const;

protected:
    // Narrows the stage's scissor to a rectangle in virtual units from the viewport's corner. False, with the
    // scissor unchanged, when less than a pixel would remain.
    bool applyScissorRect(const Rect& rect);
    Ref<GlimElement> dispatchMouseEvent(MouseEvent& event, double localX, double localY);

    bool IsMouseOver = false;

private:
    friend class GlimElementContainer;
    friend class GlimStage;

    void setTransformValue(double& field, double value) {
        if (field == value) return;
        field = value;
        _localTransformDirty = true;
    }

    double _x = 0;
    double _y = 0;
    double _scaleX = 1;
    double _scaleY = 1;
    double _rotation = 0;
    double _offsetX = 0;
    double _offsetY = 0;
    double _skewX = 0;
    double _skewY = 0;
    double _alpha = 1;
    bool _visible = true;
    bool _ambient = false;
    bool _interactive = true;
    mutable bool _localTransformDirty = false;
    mutable bool _inverseDirty = false;
    mutable Matrix _localTransform;
    mutable Matrix _inverseLocalTransform;
    std::string _name;
    std::string _label;
    // A container clears both in its children before it goes.
    GlimStage* _stage = nullptr;
    GlimElementContainer* _parent = nullptr;
};
