/*
 * Runs the root of the scene: it sets up the layers and projection, draws frames, and turns window
 * input into events in the stage's own coordinates. Before each frame it looks for the frontmost
 * opaque image that covers the viewport, so that containers can skip what lies behind it. When a
 * replacement GPU context arrives, the stage hides, sets its children aside and drops textures and
 * programs, then puts the children back and shows itself in two timed steps. Those steps check
 * again on arrival, because another loss may have come between.
 */
#include "glimmet/GlimStage.h"

#include "base/Log.h"
#include "base/Text.h"
#include "glimmet/GlimProgram.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "platform/App.h"
#include "platform/Timer.h"

#include <algorithm>
#include <cmath>

namespace gpu = platform::gpu;

namespace {

// In milliseconds.
constexpr double RETRY_DELAY = 100;
constexpr double REATTACH_DELAY = 300;
constexpr double SHOW_DELAY = 200;

constexpr int BASELINE_TEXTURE_SIZE = 2048;
constexpr int EXTENDED_TEXTURE_SIZE = 4096;

// In the order of the LAYER_ constants, which index this array.
constexpr std::array LAYER_NAMES{"layerBottom",  "layerLowerUI", "layerMiddleUI",
                                 "layerUpperUI", "layerTop",     "layerOverlay"};
// Weak, so that this does not itself keep the stage alive.
WeakRef<GlimStage> currentStage;

Rect windowRect() {
    return {0, 0, static_cast<double>(platform::stageWidth()), static_cast<double>(platform::stageHeight())};
}

} // namespace

GlimStage::GlimStage(Callback<> onReady, std::optional<Rect> viewport)
    : _onReady(onReady.retained())
    , _viewport(viewport.value_or(windowRect())) {
    _stage = this;
    currentStage = this;
    buildProjection();
    for (int index = 0; index < LAYER_NUM; ++index) {
        _layers[index] = make<GlimElementContainer>();
        _layers[index]->setName(LAYER_NAMES[index]);
        // Calls the base class directly, because the stage's own insertChild() logs a warning
        // meant for outside callers.
        GlimElementContainer::insertChild(_layers[index], index);
    }
    for (const char* type : {platform::MOUSE_DOWN, platform::MOUSE_UP, platform::CLICK, platform::MOUSE_WHEEL})
        keep(platform::app().addEventListener(type, {this, &GlimStage::onPointer}));
    keep(platform::app().addEventListener(platform::KEY_DOWN, {this, &GlimStage::onKey}));
    keep(platform::app().addEventListener(platform::CONTEXT_CREATED, {this, &GlimStage::onContextCreated}));
    // A context that already exists is adopted at once, so that the texture limits are set before
    // the constructor returns.
    if (hasContext()) adoptContext();
    // Posted, so that the owner has the finished stage before the ready callback runs.
    platform::post({this, &GlimStage::requestContext});
}

Ref<GlimStage> GlimStage::current() {
    return currentStage.lock();
}

const Ref<GlimElementContainer>& GlimStage::getLayer(int index) const {
    return _layers[index >= 0 && index < LAYER_NUM ? index : LAYER_BOTTOM];
}

void GlimStage::insertChild(const Ref<GlimElement>& child, int index) {
    Log::debug("A child is being added directly to the stage, please add to a proper layer or getLayerBase().");
    GlimElementContainer::insertChild(child, index);
}

void GlimStage::draw() {
    if (!hasContext() || !visible()) return;
    gpu::setRenderTarget(nullptr);
    gpu::clear(BackgroundRed, BackgroundGreen, BackgroundBlue, BackgroundAlpha);
    // Comes after the render target is reset, since setScissorRect() asks whether there is one.
    // With none, and a viewport other than the whole window, this confines the drawing to the
    // viewport.
    setScissorRect(std::nullopt);
    GlimImage::numImagesRendered = GlimImage::numAlphaImages = 0;
    findHiddenChildren();
    try {
        render(_modelView, 1);
    } catch (...) {
        // The path holds plain pointers that are good for this frame only. Left in place, it would
        // also make firstChildShown() skip children outside a frame.
        _hiddenBefore.clear();
        throw;
    }
    _hiddenBefore.clear();
}

void GlimStage::findHiddenChildren() {
    _hiddenBefore.clear();
    for (const WeakRef<GlimImage>& found : GlimImage::opaqueImages()) {
        const Ref<GlimImage> image = found.lock();
        // Images that are gone, belong to another stage or leave part of the viewport uncovered
        // cannot hide anything here.
        if (!image || image->stage() != this || !image->hidesViewport()) continue;
        auto& path = _candidatePath;
        path.clear();
        const GlimElement* child = image.get();
        for (const GlimElementContainer* container = child->parent(); container; container = container->parent()) {
            // Climbs from the image to the root, noting at each container the index of the child
            // just left; the path is then reversed to run from the root down.
            const auto& children = container->children();
            const auto place = std::ranges::find(children, child, &Ref<GlimElement>::get);
            path.emplace_back(container, static_cast<size_t>(place - children.begin()));
            child = container;
        }
        std::ranges::reverse(path);
        // A path that does not begin at this stage is not part of the tree being drawn.
        if (path.empty() || path.front().first != this) continue;
        // Of two, the one drawn later hides the other too.
        const auto index = [](const auto& step) { return step.second; };
        // Children are drawn in index order, so the path with the greater index at the first
        // difference is in front: 4, 0 beats 2, 7. The swap also lets both vectors keep their
        // storage for reuse.
        if (std::ranges::lexicographical_compare(_hiddenBefore, path, {}, index, index)) std::swap(_hiddenBefore, path);
    }
}

size_t GlimStage::firstChildShown(const GlimElementContainer& container) const {
    for (const auto& [onTheWay, index] : _hiddenBefore) {
        if (onTheWay == &container) return index;
    }
    // Containers off the path, and all containers outside a frame, show from their first child.
    return 0;
}

void GlimStage::updateViewport(const Rect& viewport) {
    if (viewport == _viewport || !hasContext()) return;
    _viewport = viewport;
    buildProjection();
}

void GlimStage::fitVirtualScreen() {
    setScale(_viewport.height / VIRTUAL_HEIGHT);
    // Reads the scale set just above. A 1920 x 1080 viewport gives a scale of 1.40625 and a width
    // of 1440, hence x = 240. In a viewport too narrow for the virtual screen x is negative, and
    // both sides are cut alike. Truncation keeps x on a whole pixel.
    setX(std::trunc((_viewport.width - VIRTUAL_WIDTH * scaleX()) / 2));
}

void GlimStage::buildProjection() {
    const Rect window = windowRect();
    // Moves the origin to the middle of the window, then scales to -1 .. 1 with y turned upwards.
    // In an 800 x 600 window, a viewport at (100, 50) has its top left corner at (-0.75, 0.83).
    // Only the viewport's position matters here, not its size.
    _modelView = Matrix::scaling(2 / window.width, -2 / window.height) *
                 Matrix::translation(_viewport.x - window.width / 2, _viewport.y - window.height / 2);
    _inverseModelView = _modelView.inverted();
}

void GlimStage::setScissorRect(const std::optional<Rect>& rect) {
    // Remembered as given, before any shift, so that getScissorRect() answers in the caller's own
    // coordinates.
    _scissor = rect;
    if (gpu::renderTarget() || _viewport == windowRect()) {
        gpu::setScissor(rect);
    } else {
        // The GPU counts from the window's corner: with the viewport at (100, 50), a rectangle at
        // (10, 20) moves to (110, 70). Without a rectangle the viewport itself is the limit.
        gpu::setScissor(rect ? rect->translated(_viewport.topLeft()) : _viewport);
    }
}

Ref<GlimElement> GlimStage::hitTest(double localX, double localY) {
    return Rect{0, 0, _viewport.width, _viewport.height}.contains({localX, localY}) ? this : nullptr;
}

void GlimStage::onPointer(platform::PointerEvent& pointer) {
    const Point pixel = pointer.position - _viewport.topLeft();
    // The hit test takes viewport pixels, so it comes before the change to virtual coordinates.
    if (!interactive() || !visible() || !hitTest(pixel.x, pixel.y)) return;
    // Undoes the stage's scale and position: with scale 1.40625 and x = 240, pixel (960, 540)
    // becomes (512, 384).
    const Point point = getInverseLocalTransform().transform(pixel);
    MouseEvent event(pointer.type, pointer.position, pointer.buttonDown);
    event.wheelDelta = pointer.wheelDelta;
    handleMouseEvent(event, point.x, point.y);
}

// Page Up and Page Down go where the wheel would, to what lies under the pointer.
void GlimStage::onKey(platform::KeyEvent& key) {
    if (key.keyCode != platform::Key::PAGE_UP && key.keyCode != platform::Key::PAGE_DOWN) return;
    platform::PointerEvent page(MouseEvent::PAGE_SCROLL, platform::pointerPosition());
    page.wheelDelta = key.keyCode == platform::Key::PAGE_UP ? 1 : -1;
    // Takes the same way as real pointer input, so a hidden stage or a pointer outside the
    // viewport stops it too.
    onPointer(page);
}

void GlimStage::enableMouseOver() {
    _pointerMoves = platform::app().addEventListener(platform::MOUSE_MOVE, {this, &GlimStage::onPointerMove});
}

void GlimStage::onPointerMove(platform::PointerEvent& pointer) {
    // Unlike onPointer(), this does not test the viewport, so moves beyond its edge are passed on
    // too.
    if (!interactive() || !visible()) return;
    const Point point = getInverseLocalTransform().transform(pointer.position - _viewport.topLeft());
    MouseEvent out(MouseEvent::MOUSE_OUT, pointer.position, pointer.buttonDown);
    // Out goes before over, so that the element being left hears of it before the one being
    // entered.
    handleMouseOutEvent(out, point.x, point.y);
    MouseEvent over(MouseEvent::MOUSE_OVER, pointer.position, pointer.buttonDown);
    handleMouseOverEvent(over, point.x, point.y);
}

void GlimStage::clearStage() {
    // A second call must not replace the container that holds the children, or restoreStage()
    // could not bring them back.
    if (_stageProxy) return;
    _stageProxy = make<GlimElementContainer>();
    while (numChildren() > 0) _stageProxy->addChild(getChildAt(0));
    GlimTextureAtlas::disposeAll();
}

void GlimStage::restoreStage() {
    // Emptying the member first lets clearStage() work again; without an earlier clearStage()
    // nothing happens.
    const auto proxy = std::exchange(_stageProxy, nullptr);
    while (proxy && proxy->numChildren() > 0) addChild(proxy->getChildAt(0));
}

bool GlimStage::hasContext() const {
    return gpu::isAvailable();
}

void GlimStage::disposeContext() {
    gpu::loseContext();
}

bool GlimStage::isSoftwareRendering() const {
    return hasContext() && gpu::rendersInSoftware();
}

void GlimStage::requestContext() {
    if (!hasContext()) {
        Log::error("Creating the GPU context failed: no context is available");
        // Allows a single retry. If that fails too, the ready callback runs without a context.
        if (std::exchange(_retryRequestContext, false)) {
            platform::Timer::after(RETRY_DELAY, {this, &GlimStage::requestContext});
            return;
        }
    } else if (!_hadContext) {
        // Needed only if neither the constructor nor the creation event has adopted the context by
        // now.
        adoptContext();
    }
    _onReady.callOnce();
}

void GlimStage::adoptContext() {
    const bool extended = gpu::maxTextureSize() >= EXTENDED_TEXTURE_SIZE;
    Log::info(std::string("GlimStage onCreate: ") + (extended ? "baselineExtended " : "baseline ") + gpu::driverInfo());
    // The atlas limits are set for the first context only; a replacement leaves them as they are.
    if (std::exchange(_hadContext, true)) return;
    GlimTextureAtlas::MaxTextureWidth = extended ? EXTENDED_TEXTURE_SIZE : BASELINE_TEXTURE_SIZE;
    GlimTextureAtlas::MaxTextureHeight = GlimTextureAtlas::MaxTextureWidth;
    GlimTextureAtlas::LargestTextureSide = gpu::maxTextureSize();
}

void GlimStage::onContextCreated() {
    // Read before adoptContext(), which sets the flag.
    const bool isReplacement = _hadContext;
    adoptContext();
    if (!isReplacement) return;
    try {
        releaseLostContext();
    } catch (const std::exception& error) {
        // The error is caught so that the timer below still starts and the children already set
        // aside can return.
        Log::error(std::string("Restoring the GPU context failed: ") + error.what());
    }
    platform::Timer::after(REATTACH_DELAY, {this, &GlimStage::reattachAfterLoss});
}

void GlimStage::releaseLostContext() {
    setVisible(false);
    SetOverlayVisible(false);
    // Added to the list, not assigned, because children from an earlier loss may still be waiting.
    // The references keep the children alive once they are removed from the stage.
    _awaitingContext.insert(_awaitingContext.end(), children().begin(), children().end());
    removeChildren();
    GlimTextureAtlas::disposeAll();
    GlimProgram::disposeAll();
}

// After a second loss the children go on waiting, for the context that follows it.
void GlimStage::reattachAfterLoss() {
    if (!hasContext()) return;
    platform::Timer::after(SHOW_DELAY, {this, &GlimStage::showAfterLoss});
    // The list is emptied as it is read, which is how showAfterLoss() knows that the children are
    // back.
    for (const auto& child : std::exchange(_awaitingContext, {}))
        GlimElementContainer::insertChild(child, numChildren());
}

void GlimStage::showAfterLoss() {
    // Children waiting again mean another loss during the delay, so the stage stays hidden until a
    // later round shows it.
    if (!_awaitingContext.empty()) return;
    setVisible(true);
    SetOverlayVisible(true);
}
