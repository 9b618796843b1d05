// The GPU layer, on a real context.
#include "platform/gpu/Gpu.h"

#include "platform/App.h"
#include "platform/Http.h"
#include "platform/InputEvents.h"
#include "platform/ObjectStore.h"
#include "support/PlatformFixture.h"

#include <gmock/gmock.h>

using namespace platform;
using testing::ElementsAre;

namespace {

// Colours are written as 0xAARRGGBB, alpha in the top byte.
constexpr uint32_t RED = 0xFFFF0000;
constexpr uint32_t GREEN = 0xFF00FF00;
constexpr uint32_t BLUE = 0xFF0000FF;
constexpr uint32_t BLACK = 0xFF000000;

class GpuLayer : public GpuFixture {
protected:
    // Each test starts from a 2x2 screen of opaque black, so a pixel that nothing drew on reads
    // back as BLACK.
    GpuLayer()
        : GpuFixture(2, 2) {
        gpu::clear(0, 0, 0, 1);
    }

    // Pixels go row by row from the top left, and their count must match the size: 2 x 2 takes
    // four.
    static Ref<gpu::Texture> textureOf(std::array<uint32_t, 4> pixels) {
        Ref<gpu::Texture> texture = make<gpu::Texture>(2, 2);
        texture->upload(pixels);
        return texture;
    }

    const Rect whole{0, 0, 2, 2};
};

TEST_F(GpuLayer, APictureKeepsItsColoursAndItsWayUpThroughARenderTarget) {
    const auto target = make<gpu::Texture>(2, 2, gpu::Texture::Use::RenderTarget);
    gpu::setRenderTarget(target.get());
    // The last pixel is half transparent, its colour already multiplied by its alpha. Over opaque
    // black each channel stays 0x80 and alpha comes to 0x80 + 0x7F = 0xFF; multiplying by alpha
    // once more would give 0x40.
    gpu::drawTexture(*textureOf({RED, GREEN, BLUE, 0x80808080}), whole);
    // The target has to be unbound before it is drawn from, since OpenGL leaves reading a texture
    // while rendering into it undefined.
    gpu::setRenderTarget(nullptr);
    gpu::drawTexture(*target, whole);
    EXPECT_THAT(gpu::readPixels(), ElementsAre(RED, GREEN, BLUE, 0xFF808080));
}

TEST_F(GpuLayer, TheScissorAndClipSpaceCountFromTheTopLeft) {
    // The rectangle spans x from 1 to 10 and y from -5 to 1, so on this screen it leaves just the
    // top right pixel. Counted from the bottom, the red would land in the lower row.
    gpu::setScissor(Rect{1, -5, 9, 6});
    gpu::drawTexture(*textureOf({RED, RED, RED, RED}), whole);
    // Lifts the scissor, which would otherwise cut off the blue square in the left column.
    gpu::setScissor({});

    const auto program =
        make<gpu::Program>("attribute vec4 at; uniform mat4 m; void main() { gl_Position = m * at; }",
                           "uniform vec4 color; void main() { gl_FragColor = color; }", std::vector<std::string>{"at"});
    // Three floats make a vertex, and the leading 9 is filler: the attribute starts at float 1 and
    // takes two, giving the corners (0,0), (1,0), (0,1) and (1,1).
    const auto corners = make<gpu::VertexBuffer>(std::vector<float>{9, 0, 0, 9, 1, 0, 9, 0, 1, 9, 1, 1}, 3);
    gpu::setProgram(*program);
    // Moves the square to x from -1 to 0 and y from 0 to 1, the upper left quarter of clip space,
    // which is pixel (0, 0) here.
    gpu::setUniformMatrix(program->uniform("m"), Matrix::translation(-1, 0));
    gpu::setUniform(program->uniform("color"), 0, 0, 1, 1);
    gpu::setAttribute(0, *corners, 1, 2);
    gpu::drawTriangles(*make<gpu::IndexBuffer>(std::vector<uint16_t>{0, 1, 2, 2, 1, 3}));
    EXPECT_THAT(gpu::readPixels(), ElementsAre(BLUE, RED, BLACK, BLACK));
}

TEST_F(GpuLayer, ALossInvalidatesEveryObjectAndTheNextTurnRestoresDrawing) {
    const Ref<gpu::Texture> old = textureOf({RED, RED, RED, RED});
    // Four pixels of four bytes each.
    EXPECT_EQ(gpu::statistics().textureBytes, 16u);
    bool created = false;
    app().keep(app().addEventListener(CONTEXT_CREATED, [&] { created = true; }));
    gpu::loseContext();
    EXPECT_FALSE(old->isValid());
    EXPECT_THROW(make<gpu::Texture>(2, 2), gpu::GpuError);

    // The turn brings the context back and sends CONTEXT_CREATED; until then making a texture
    // throws.
    stepFrames();
    ASSERT_TRUE(created);
    const Ref<gpu::Texture> fresh = textureOf({GREEN, GREEN, GREEN, GREEN});
    // A new context may hand out the same object names again, so disposing of a texture from the
    // lost one must not delete or uncount the fresh one.
    old->dispose();
    EXPECT_EQ(gpu::statistics().textures, 1);
    gpu::drawTexture(*fresh, whole);
    // Drawing the invalid texture changes nothing, so the green beneath it stays.
    gpu::drawTexture(*old, whole);
    EXPECT_EQ(pixelAt(0, 0), GREEN);
}

// A tap's handler may make textures, so input in the frame of a loss waits for the turn that restores the context.
TEST_F(GpuLayer, InputThatComesWhileTheContextIsLostWaitsForItsReturn) {
    std::vector<std::string> heard;
    const auto note = [&](Event& event) { heard.push_back(event.type + (gpu::isAvailable() ? " ready" : " lost")); };
    std::vector<Subscription> listening;
    for (const char* type : {MOUSE_DOWN, MOUSE_UP, CLICK, KEY_DOWN})
        listening.push_back(app().addEventListener(type, note));
    gpu::loseContext();
    pressPointer({1, 1});
    releasePointer({1, 1});
    sendKey({KEY_DOWN, Key::BACK});
    EXPECT_THAT(heard, testing::IsEmpty());

    stepFrames();
    // This press is heard at once, without another turn, after the held events have come in the
    // order they were sent.
    pressPointer({1, 1});
    EXPECT_THAT(heard,
                ElementsAre("mouseDown ready", "mouseUp ready", "click ready", "keyDown ready", "mouseDown ready"));
    releasePointer({1, 1});
}

// So may what a write's completion or a server's answer does, which come at the start of a turn: in the turn after a
// loss they wait for the context's return, and then come in the same turn as before.
TEST_F(GpuLayer, CompletionsAndAnswersThatComeWhileTheContextIsLostWaitForItsReturn) {
    std::vector<std::string> heard;
    const auto note = [&](const char* what) {
        heard.push_back(what + std::string(gpu::isAvailable() ? " ready" : " lost"));
    };
    Http::setResponder([](const HttpRequest&) { return std::optional(HttpResponse{.status = 200}); });
    ObjectStore::open("a")->flushInBackground([&] { note("written"); });
    Http::get("first", [&] { note("answered"); });
    gpu::loseContext();
    stepFrames();
    EXPECT_THAT(heard, ElementsAre("written ready", "answered ready"));
}

TEST_F(GpuLayer, TurningTheScreenOffStillDrawsRenderTargets) {
    gpu::setScreenDrawing(false);
    gpu::clear(1, 0, 0, 1);
    const auto target = make<gpu::Texture>(1, 1, gpu::Texture::Use::RenderTarget);
    gpu::setRenderTarget(target.get());
    gpu::clear(0, 0, 1, 1);
    // Pixels are read from the bound target, here a single one, while pixelAt still looks at the
    // screen, where the red clear left no mark.
    EXPECT_THAT(gpu::readPixels(), ElementsAre(BLUE));
    EXPECT_EQ(pixelAt(0, 0), BLACK);
}

TEST_F(GpuLayer, MisuseThrowsAndLeaksNothing) {
    EXPECT_THROW(make<gpu::Program>("void main() { nonsense }", "void main() {}", std::vector<std::string>()),
                 gpu::GpuError);
    EXPECT_THROW(make<gpu::Texture>(2, 2)->upload(std::vector<uint32_t>(3)), gpu::GpuError);
    EXPECT_THROW(gpu::drawTriangles(*make<gpu::IndexBuffer>(std::vector<uint16_t>{0, 1, 2}), 0, 2), gpu::GpuError);
    // The objects above were temporaries and are gone by now, so the counts are back at zero, with
    // nothing left from the program that failed to compile.
    EXPECT_THAT(gpu::statistics(), testing::FieldsAre(0, 0, 0, 0u, 0));
}

} // namespace
