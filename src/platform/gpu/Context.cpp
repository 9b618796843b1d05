// The context's life: attaching, loss and re-creation. The screen is a texture of the stage's size.
#include "platform/gpu/Context.h"

#include "base/Immortal.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "platform/App.h"
#include "platform/Timer.h"

#include <GLES2/gl2.h>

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

void invalidateObjects() {
    Context& gpu = context();
    ++gpu.generation;
    gpu.own = {};
    gpu.target.reset();
    gpu.program.reset();
    gpu.recorder.calls.clear();
    gpu.recorder.checkTarget.reset();
    gpu.recorder.screenKept = false;
    gpu.bound = {};
    gpu.statistics = {.drawCalls = gpu.statistics.drawCalls};
}

void restoreContext() {
    context().lost = false;
    if (!isAvailable()) return;
    makeOwnObjects();
    app().dispatchEvent(CONTEXT_CREATED);
}

// The rectangle is in clip space: a corner and the way to the opposite one.
void copyTexture(Texture& texture, const Rect& rect, double alpha) {
    const OwnObjects& own = context().own;
    setProgram(*own.copyProgram);
    setUniform(own.rectUniform, static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.width),
               static_cast<float>(rect.height));
    setUniform(own.alphaUniform, static_cast<float>(alpha));
    setTexture(0, texture);
    setAttribute(0, *own.corners, 0, 2);
    drawTriangles(*own.quad);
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

void copyScreenToWindow(const Rect& destination, int windowWidth, int windowHeight) {
    setRenderTarget(nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(toInt(destination.x), toInt(destination.y), toInt(destination.width), toInt(destination.height));
    // Only bars beside the stage need it.
    if (destination != Rect{0, 0, 1.0 * windowWidth, 1.0 * windowHeight}) {
        setScissorTest(false);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // The stage's colours are premultiplied, so a copy shows them as blending over black would.
    setBlend(BlendFactor::One, BlendFactor::Zero);
    // Unlike a texture, the window has its first row at the bottom.
    copyTexture(*context().own.screen, {-1, -1, 2, 2}, 1);
    rebindTarget();
}

} // namespace platform::gpu
