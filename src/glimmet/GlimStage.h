// The root of the scene graph: draws its six layers, feeds them the pointer and outlives a loss of the GPU context.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

// The stage's own transform maps the virtual screen to viewport pixels.
class GlimStage : public GlimElementContainer {
public:
    static constexpr int LAYER_BOTTOM = 0;
    static constexpr int LAYER_LOWER_UI = 1;
    static constexpr int LAYER_MIDDLE_UI = 2;
    static constexpr int LAYER_UPPER_UI = 3;
    static constexpr int LAYER_TOP = 4;
    static constexpr int LAYER_OVERLAY_UI = 5;
    static constexpr int LAYER_NUM = 6;

    static constexpr double VIRTUAL_WIDTH = 1024;
    static constexpr double VIRTUAL_HEIGHT = 768;

    // `onReady` runs once, on a later turn, with or without a context. The viewport defaults to the whole window.
    explicit GlimStage(Callback<> onReady = {}, std::optional<Rect> viewport = {});

    // The stage made last; empty once it has gone.
    static Ref<GlimStage> current();

    // Any index outside the layers gives the bottom one.
    const Ref<GlimElementContainer>& getLayer(int index) const;
    const Ref<GlimElementContainer>& getLayerBase() const { return getLayer(LAYER_BOTTOM); }
    const Ref<GlimElementContainer>& getLayerLowerUI() const { return getLayer(LAYER_LOWER_UI); }
    const Ref<GlimElementContainer>& getLayerMiddleUI() const { return getLayer(LAYER_MIDDLE_UI); }
    const Ref<GlimElementContainer>& getDefaultUILayer() const { return getLayerMiddleUI(); }
    const Ref<GlimElementContainer>& getLayerUpperUI() const { return getLayer(LAYER_UPPER_UI); }
    const Ref<GlimElementContainer>& getLayerTop() const { return getLayer(LAYER_TOP); }
    const Ref<GlimElementContainer>& getLayerOverlay() const { return getLayer(LAYER_OVERLAY_UI); }

    // Draws one frame on the screen.
    void draw();

    // In window pixels.
    const Rect& viewport() const { return _viewport; }
    void updateViewport(const Rect& viewport);
    // Scales the virtual screen to the viewport's height and centres it.
    void fitVirtualScreen();
    // From viewport pixels to clip space, and back.
    const Matrix& modelView() const { return _modelView; }
    const Matrix& inverseModelView() const { return _inverseModelView; }

    // While the stage draws on the screen: the first of a container's children that shows, where an opaque image in
    // front hides all that comes before it. Drawing into a target draws them all.
    size_t firstChildShown(const GlimElementContainer& container) const;

    // In pixels of the viewport, or of the render target while there is one.
    const std::optional<Rect>& getScissorRect() const { return _scissor; }
    void setScissorRect(const std::optional<Rect>& rect);
    // Applied to containers' clip rectangles; set while drawing into a target of another size.
    const Matrix& scissorTransform() const { return _scissorTransform; }
    void setScissorTransform(const Matrix& transform) { _scissorTransform = transform; }

    // The stage itself for a point inside the viewport; the layers are not searched.
    Ref<GlimElement> hitTest(double localX, double localY) override;
    // Starts sending MOUSE_OVER and MOUSE_OUT.
    void enableMouseOver();

    // Takes the whole tree off the stage and frees every texture; and puts it back.
    void clearStage();
    void restoreStage();

    bool hasContext() const;
    // Acts out a loss of the context.
    void disposeContext();
    bool isSoftwareRendering() const;

    double BackgroundRed = 0;
    double BackgroundGreen = 0;
    double BackgroundBlue = 0;
    double BackgroundAlpha = 1;
    // Window pixels are always the display's own.
    static constexpr double ContentScaleFactor = 1;
    // Leaves out drop shadows.
    bool LowEndDevice = false;
    // Hides and shows whatever is drawn above the stage, while the stage recovers from a lost context.
    Callback<bool> SetOverlayVisible;

protected:
    void insertChild(const Ref<GlimElement>& child, int index) override;

private:
    void requestContext();
    void adoptContext();
    void onContextCreated();
    void releaseLostContext();
    void reattachAfterLoss();
    void showAfterLoss();
    void buildProjection();
    void findHiddenChildren();
    void onPointer(platform::PointerEvent& pointer);
    void onPointerMove(platform::PointerEvent& pointer);
    void onKey(platform::KeyEvent& key);

    Callback<> _onReady;
    bool _retryRequestContext = true;
    bool _hadContext = false;
    Rect _viewport;
    Matrix _modelView;
    Matrix _inverseModelView;
    std::optional<Rect> _scissor;
    Matrix _scissorTransform;
    std::array<Ref<GlimElementContainer>, LAYER_NUM> _layers;
    Subscription _pointerMoves;
    // Holds the children while the stage is cleared.
    Ref<GlimElementContainer> _stageProxy;
    std::vector<Ref<GlimElement>> _awaitingContext;
    // From the stage down to the opaque image that the frame shows last: each container and the index of the child
    // that leads to it.
    std::vector<std::pair<const GlimElementContainer*, size_t>> _hiddenBefore;
    std::vector<std::pair<const GlimElementContainer*, size_t>> _candidatePath;
};
