// The context's life: attaching, loss and re-creation. The screen is a texture of the stage's size.
#include "platform/gpu/Context.h"

#include "base/Immortal.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "platform/App.h"
#include "platform/Timer.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace platform::gpu {

namespace {

constexpr const char* COPY_VERTEX = R"(
attribute vec2 corner;
uniform vec4 rect;
varying vec2 uv;
void main() {
    uv = corner;
    gl_Position = vec4(rect.xy + corner * rect.zw, 0.0, 1.0);
})";

constexpr const char* COPY_FRAGMENT = R"(
uniform sampler2D sampler0;
uniform float alpha;
varying vec2 uv;
void main() {
    gl_FragColor = texture2D(sampler0, uv) * alpha;
})";

constexpr float CORNERS[] = {0, 0, 1, 0, 0, 1, 1, 1};
constexpr uint16_t QUAD[] = {0, 1, 2, 2, 1, 3};

std::string glText(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

void makeOwnObjects() {
    Context& gpu = context();
    gpu.own.screen = make<Texture>(stageWidth(), stageHeight(), Texture::Use::RenderTarget);
    gpu.own.copyProgram = make<Program>(COPY_VERTEX, COPY_FRAGMENT, std::vector<std::string>{"corner"});
    gpu.own.corners = make<VertexBuffer>(CORNERS, 2);
    gpu.own.quad = make<IndexBuffer>(QUAD);
    gpu.own.rectUniform = gpu.own.copyProgram->uniform("rect");
    gpu.own.alphaUniform = gpu.own.copyProgram->uniform("alpha");
    gpu.statistics = {.drawCalls = gpu.statistics.drawCalls};
    setRenderTarget(nullptr);
    setBlend(BlendFactor::One, BlendFactor::OneMinusSourceAlpha);
}

} // namespace

void fitScreenToStage() {
    Context& gpu = context();
    invalidateScreen();
    if (!gpu.own.screen || (gpu.own.screen->width() == stageWidth() && gpu.own.screen->height() == stageHeight()))
        return;
    gpu.own.screen = make<Texture>(stageWidth(), stageHeight(), Texture::Use::RenderTarget);
    setRenderTarget(nullptr);
}

namespace {

struct Generations {
    int last = 0;
};

void invalidateObjects() {
    Context& gpu = context();
    // Counted over the whole process, so that no object outlives a renewal of the context to be taken for a new one.
    gpu.generation = ++lifelong<Generations>().last;
    gpu.own = {};
    gpu.target.reset();
    gpu.program.reset();
    gpu.recorder.calls.clear();
    gpu.recorder.checkTarget.reset();
    gpu.recorder.beneath.reset();
    gpu.recorder.screenKept = false;
    gpu.recorder.beneathKept = false;
    gpu.bound = {};
    gpu.statistics = {.drawCalls = gpu.statistics.drawCalls};
}

void restoreContext() {
    context().lost = false;
    if (!isAvailable()) return;
    makeOwnObjects();
    app().dispatchEvent(CONTEXT_CREATED);
}

// What the window was last given: the screen's count of drawn frames then, and where the stage lay in it.
struct Shown {
    int64_t framesDrawn = -1;
    Rect destination;
};

// A rectangle of the screen in the window's pixels, from the bottom as GL counts them, where the screen's first row is
// the window's top; grown to every pixel that a scaled copy samples it for.
std::array<int, 4> windowBox(const Rect& area, const Rect& destination) {
    const double perColumn = destination.width / stageWidth();
    const double perRow = destination.height / stageHeight();
    const int left = toInt(std::floor(destination.x + (area.left() - 1) * perColumn));
    const int right = toInt(std::ceil(destination.x + (area.right() + 1) * perColumn));
    const int bottom = toInt(std::floor(destination.y + (stageHeight() - area.bottom() - 1) * perRow));
    const int top = toInt(std::ceil(destination.y + (stageHeight() - area.top() + 1) * perRow));
    return {left, bottom, right - left, top - bottom};
}

// Readies the texture's copy, of its colours times the alpha, into a rectangle in clip space: a corner and the way to
// the opposite one.
void useCopyProgram(Texture& texture, const Rect& rect, double alpha, Filter filter) {
    const OwnObjects& own = context().own;
    setProgram(*own.copyProgram);
    setUniform(own.rectUniform, static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.width),
               static_cast<float>(rect.height));
    setUniform(own.alphaUniform, static_cast<float>(alpha));
    setTexture(0, texture, filter);
    setAttribute(0, *own.corners, 0, 2);
}

void copyTexture(Texture& texture, const Rect& rect, double alpha) {
    useCopyProgram(texture, rect, alpha, Filter::Linear);
    drawTriangles(*context().own.quad);
}

} // namespace

Context& context() {
    return immortal<Context>();
}

void attachContext() {
    Context& gpu = context();
    invalidateObjects();
    gpu.device = Context::Device::Gl;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &gpu.maxTextureSize);
    gpu.takesBgra = Text::contains(glText(GL_EXTENSIONS), "GL_EXT_texture_format_BGRA8888");
    gpu.readsBgra = Text::contains(glText(GL_EXTENSIONS), "GL_EXT_read_format_bgra");
    glDisable(GL_DITHER);
    if (!gpu.lost) makeOwnObjects();
}

void detachContext() {
    invalidateObjects();
    context().device = Context::Device::None;
}

void useNullDevice() {
    invalidateObjects();
    context().device = Context::Device::Null;
    context().lost = false;
    makeOwnObjects();
}

void loseContext() {
    if (!isAvailable()) return;
    invalidateObjects();
    context().lost = true;
    post(&restoreContext);
    Log::guarded(CONTEXT_LOST, [] { app().dispatchEvent(CONTEXT_LOST); });
}

bool isLost() {
    return context().lost;
}

bool isAvailable() {
    return context().device != Context::Device::None && !context().lost;
}

bool isNullDevice() {
    return context().device == Context::Device::Null;
}

int maxTextureSize() {
    return context().maxTextureSize;
}

std::string driverInfo() {
    return context().device == Context::Device::Gl ? glText(GL_VERSION) + " on " + glText(GL_RENDERER) : "no GPU";
}

bool rendersInSoftware() {
    if (context().device != Context::Device::Gl) return false;
    const std::string driver = Text::asciiLower(driverInfo());
    return std::ranges::any_of(std::array{"software", "llvmpipe", "softpipe", "swrast"},
                               [&](const char* word) { return Text::contains(driver, word); });
}

const Statistics& statistics() {
    return context().statistics;
}

void setScreenDrawing(bool enabled) {
    context().screenDrawing = enabled;
}

bool isScreenDrawing() {
    return context().screenDrawing;
}

void drawTexture(Texture& texture, const Rect& destination, double alpha) {
    if (!isAvailable() || !texture.isValid()) return;
    const Texture& target = context().currentTarget();
    const double perColumn = 2.0 / target.width();
    const double perRow = -2.0 / target.height();
    setBlend(BlendFactor::One, BlendFactor::OneMinusSourceAlpha);
    const Rect clipSpace{destination.x * perColumn - 1, destination.y * perRow + 1, destination.width * perColumn,
                         destination.height * perRow};
    const DrawBounds reach(
        Rect::fromEdges(clipSpace.x, clipSpace.y + clipSpace.height, clipSpace.x + clipSpace.width, clipSpace.y));
    copyTexture(texture, clipSpace, alpha);
}

void drawPixels(Texture& source, const Rect& area) {
    Context& gpu = context();
    if (!isAvailable() || !gpu.drawsWithGl() || !source.isValid()) return;
    const OwnObjects& own = gpu.own;
    // The whole source over the whole target, texel on pixel and sampled nearest, so the same bytes, where the
    // scissor lets it; upside down, as every program turns what it draws.
    setScissor(area);
    setBlend(BlendFactor::One, BlendFactor::Zero);
    useCopyProgram(source, {-1, 1, 2, -2}, 1, Filter::Nearest);
    issueDraw(*own.quad, 0, own.quad->size());
    setScissor(std::nullopt);
}

void copyPixels(const Texture& source, const Rect& area) {
    Context& gpu = context();
    if (!isAvailable() || !gpu.drawsWithGl() || !source.isValid() || !source.framebuffer()) return;
    const Texture& target = gpu.currentTarget();
    const Rect pixels = area.intersection(
        {0, 0, 1.0 * std::min(target.width(), source.width()), 1.0 * std::min(target.height(), source.height())});
    if (pixels.isEmpty()) return;
    const int left = toInt(pixels.left());
    const int top = toInt(pixels.top());
    // Read from the source's framebuffer into the target's texture: no program, no blending, and on the software
    // renderer rows copied as they are.
    glBindFramebuffer(GL_FRAMEBUFFER, source.framebuffer());
    bindTexture(0, target.name());
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, left, top, left, top, toInt(pixels.right()) - left,
                        toInt(pixels.bottom()) - top);
    rebindTarget();
}

namespace {

// Whether the window shows the last frame but one, so that this frame's damage is all that it lacks; the window is
// then taken to show this one.
bool showsOnlyDamage(const Rect& destination, bool windowKept) {
    const Recorder& recorder = context().recorder;
    Shown& shown = immortal<Shown>();
    // Frames that drew nothing leave the screen as the window has it; any other would need its own damage too.
    const bool onlyDamage = windowKept && shown.destination == destination && recorder.screenKept &&
                            !recorder.areas.empty() && recorder.damage.framesDrawn == shown.framesDrawn + 1;
    shown = {recorder.damage.framesDrawn, destination};
    return onlyDamage;
}

// The box within the window.
bool clipToWindow(std::array<int, 4>& box, int windowWidth, int windowHeight) {
    const int right = std::min(box[0] + box[2], windowWidth);
    const int top = std::min(box[1] + box[3], windowHeight);
    box[0] = std::max(box[0], 0);
    box[1] = std::max(box[1], 0);
    box[2] = right - box[0];
    box[3] = top - box[1];
    return box[2] > 0 && box[3] > 0;
}

} // namespace

std::vector<std::array<int, 4>> copyScreenToWindow(const Rect& destination, int windowWidth, int windowHeight,
                                                   bool windowKept, Texture* picture) {
    const Recorder& recorder = context().recorder;
    const bool onlyDamage = showsOnlyDamage(destination, windowKept);
    setRenderTarget(nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, picture ? picture->framebuffer() : 0);
    glViewport(toInt(destination.x), toInt(destination.y), toInt(destination.width), toInt(destination.height));
    // Only bars beside the stage need it.
    if (!onlyDamage && destination != Rect{0, 0, 1.0 * windowWidth, 1.0 * windowHeight}) {
        setScissorTest(false);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // The stage's colours are premultiplied, so a copy shows them as blending over black would.
    setBlend(BlendFactor::One, BlendFactor::Zero);
    std::vector<std::array<int, 4>> boxes;
    // Unlike a texture, the window has its first row at the bottom.
    if (!onlyDamage) {
        copyTexture(*context().own.screen, {-1, -1, 2, 2}, 1);
        boxes.push_back({0, 0, windowWidth, windowHeight});
    } else {
        setScissorTest(true);
        for (const Rect& area : recorder.areas) {
            std::array<int, 4> box = windowBox(area, destination);
            glScissor(box[0], box[1], box[2], box[3]);
            copyTexture(*context().own.screen, {-1, -1, 2, 2}, 1);
            if (clipToWindow(box, windowWidth, windowHeight)) boxes.push_back(box);
        }
        context().bound.scissorBox.reset();
    }
    rebindTarget();
    return boxes;
}

Texture* screenAsWindowPicture(const Rect& destination, int windowWidth, int windowHeight) {
    Texture* const screen = context().own.screen.get();
    if (!screen || !screen->isValid() || screen->width() != windowWidth || screen->height() != windowHeight) {
        return nullptr;
    }
    return destination == Rect{0, 0, 1.0 * windowWidth, 1.0 * windowHeight} ? screen : nullptr;
}

std::vector<std::array<int, 4>> screenBoxesForWindow(const Rect& destination, int windowWidth, int windowHeight,
                                                     bool windowKept) {
    if (!showsOnlyDamage(destination, windowKept)) return {{0, 0, windowWidth, windowHeight}};
    std::vector<std::array<int, 4>> boxes;
    for (const Rect& area : context().recorder.areas) {
        std::array<int, 4> box = windowBox(area, destination);
        if (clipToWindow(box, windowWidth, windowHeight)) boxes.push_back(box);
    }
    return boxes;
}

void readWindowBox(const Texture& picture, const std::array<int, 4>& box, std::span<uint32_t> rows) {
    if (!context().drawsWithGl()) return;
    const auto [left, bottom, width, height] = box;
    const GLenum format = context().readsBgra ? GL_BGRA_EXT : GL_RGBA;
    glBindFramebuffer(GL_FRAMEBUFFER, picture.framebuffer());
    // The screen's own texture, like every texture drawn here, has its first row at the top.
    if (&picture == context().own.screen.get()) {
        glReadPixels(left, picture.height() - bottom - height, width, height, format, GL_UNSIGNED_BYTE, rows.data());
        rebindTarget();
        if (!context().readsBgra) swapRedAndBlue(rows);
        return;
    }
    std::vector<uint32_t>& read = immortal<std::vector<uint32_t>>();
    read.resize(rows.size());
    glReadPixels(left, bottom, width, height, format, GL_UNSIGNED_BYTE, read.data());
    rebindTarget();
    // GL reads from the bottom row up.
    for (int row = 0; row < height; ++row) {
        std::copy_n(read.begin() + static_cast<std::ptrdiff_t>(row) * width, width,
                    rows.begin() + static_cast<std::ptrdiff_t>(height - 1 - row) * width);
    }
    if (!context().readsBgra) swapRedAndBlue(rows);
}

std::vector<uint32_t> readWindowPixels(int width, int height) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (!context().drawsWithGl()) return pixels;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    rebindTarget();
    // GL reads the window from its bottom row.
    std::vector<uint32_t> rows(pixels.size());
    for (int row = 0; row < height; ++row) {
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(row) * width, width,
                    rows.begin() + static_cast<std::ptrdiff_t>(height - 1 - row) * width);
    }
    swapRedAndBlue(rows);
    return rows;
}

} // namespace platform::gpu
