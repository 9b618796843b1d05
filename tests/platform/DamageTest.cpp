// Frames drawn by their damage: they must show what a whole frame would, and draw no more than changed.
#include "platform/gpu/Gpu.h"

#include "platform/Window.h"
#include "platform/gpu/Context.h"
#include "support/PlatformFixture.h"

#include <gmock/gmock.h>

#include <optional>

using namespace platform;

namespace {

constexpr int SIZE = 64;

struct Quad {
    Rect pixels;
    std::array<float, 4> color;
};

using Scene = std::vector<Quad>;

constexpr std::array<float, 4> RED{1, 0, 0, 1};
constexpr std::array<float, 4> GREEN{0, 1, 0, 1};
constexpr std::array<float, 4> BLUE{0, 0, 1, 1};
constexpr std::array<float, 4> HALF_WHITE{0.5f, 0.5f, 0.5f, 0.5f};

class DamagedFrames : public GpuFixture {
protected:
    DamagedFrames()
        : GpuFixture(SIZE, SIZE)
        , _program(make<gpu::Program>("attribute vec2 at; uniform vec4 rect; "
                                      "void main() { gl_Position = vec4(rect.xy + at * rect.zw, 0.0, 1.0); }",
                                      "uniform vec4 color; void main() { gl_FragColor = color; }",
                                      std::vector<std::string>{"at"}))
        , _corners(make<gpu::VertexBuffer>(std::vector<float>{0, 0, 1, 0, 0, 1, 1, 1}, 2))
        , _indices(make<gpu::IndexBuffer>(std::vector<uint16_t>{0, 1, 2, 2, 1, 3})) {}

    // Draws the quads in order over black, as a frame of the game does; says whether the picture changed.
    bool frame(const Scene& scene) {
        gpu::beginScreenFrame();
        gpu::clear(0, 0, 0, 1);
        gpu::setBlend(gpu::BlendFactor::One, gpu::BlendFactor::OneMinusSourceAlpha);
        for (const Quad& quad : scene) draw(quad);
        return gpu::endScreenFrame();
    }

    std::vector<uint32_t> wholePicture(const Scene& scene) {
        gpu::invalidateScreen();
        frame(scene);
        return gpu::readPixels();
    }

private:
    // Like the scene graph's programs, it sets a uniform only when its value changes.
    void draw(const Quad& quad) {
        gpu::setProgram(*_program);
        const Rect clip{quad.pixels.x / SIZE * 2 - 1, 1 - quad.pixels.y / SIZE * 2, quad.pixels.width / SIZE * 2,
                        -quad.pixels.height / SIZE * 2};
        gpu::setUniform(_program->uniform("rect"), static_cast<float>(clip.x), static_cast<float>(clip.y),
                        static_cast<float>(clip.width), static_cast<float>(clip.height));
        if (_color != quad.color) {
            _color = quad.color;
            gpu::setUniform(_program->uniform("color"), quad.color[0], quad.color[1], quad.color[2], quad.color[3]);
        }
        gpu::setAttribute(0, *_corners, 0, 2);
        const gpu::DrawBounds reach(Rect::fromEdges(clip.x, clip.y + clip.height, clip.x + clip.width, clip.y));
        gpu::drawTriangles(*_indices);
    }

    Ref<gpu::Program> _program;
    Ref<gpu::VertexBuffer> _corners;
    Ref<gpu::IndexBuffer> _indices;
    std::optional<std::array<float, 4>> _color;
};

struct Change {
    const char* what;
    Scene before;
    Scene after;
    // At most, in screen pixels.
    int64_t redrawn;
};

const Quad BACKGROUND{{0, 0, SIZE, SIZE}, GREEN};

TEST_F(DamagedFrames, ShowWhatAWholeFrameWouldAndRedrawLittleMore) {
    const std::vector<Change> changes{
        {"a quad moved", {BACKGROUND, {{4, 4, 8, 8}, RED}}, {BACKGROUND, {{6, 4, 8, 8}, RED}}, 12 * 10},
        {"a quad's colour", {{{4, 4, 8, 8}, RED}}, {{{4, 4, 8, 8}, BLUE}}, 10 * 10},
        {"two overlapping quads swapped",
         {{{4, 4, 8, 8}, RED}, {{8, 8, 8, 8}, HALF_WHITE}},
         {{{8, 8, 8, 8}, HALF_WHITE}, {{4, 4, 8, 8}, RED}},
         2 * 10 * 10},
        {"a quad gone and one come", {{{4, 4, 8, 8}, RED}}, {{{40, 40, 8, 8}, RED}}, 2 * 10 * 10},
        // The background relies on the colour that the last quad left set, which it changes: the second area must
        // not draw the background in blue.
        {"two areas, the colour left set by the last of them changed",
         {BACKGROUND, {{2, 2, 4, 4}, RED}, {{56, 56, 4, 4}, GREEN}},
         {BACKGROUND, {{4, 2, 4, 4}, RED}, {{56, 54, 4, 4}, BLUE}},
         8 * 6 + 6 * 8},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        gpu::invalidateScreen();
        frame(change.before);
        // A frame like the last is left as it is.
        EXPECT_FALSE(frame(change.before));
        const int64_t pixels = gpu::damage().pixels;
        EXPECT_TRUE(frame(change.after));
        EXPECT_LE(gpu::damage().pixels - pixels, change.redrawn);
        const std::vector<uint32_t> byDamage = gpu::readPixels();
        EXPECT_EQ(byDamage, wholePicture(change.after));
    }
}

TEST_F(DamagedFrames, AnUploadedTextureOrALostScreenDrawsAgain) {
    const auto texture = make<gpu::Texture>(1, 1);
    texture->upload(std::vector<uint32_t>{0xFFFF0000});
    const auto drawTexture = [&] {
        gpu::beginScreenFrame();
        gpu::clear(0, 0, 0, 1);
        gpu::drawTexture(*texture, {8, 8, 4, 4});
        return gpu::endScreenFrame();
    };
    drawTexture();
    EXPECT_FALSE(drawTexture());
    texture->upload(std::vector<uint32_t>{0xFF0000FF});
    EXPECT_TRUE(drawTexture());
    EXPECT_EQ(pixelAt(9, 9), 0xFF0000FF);

    gpu::invalidateScreen();
    const int64_t before = gpu::damage().pixels;
    EXPECT_TRUE(drawTexture());
    EXPECT_EQ(gpu::damage().pixels - before, SIZE * SIZE);
}

// Each step draws a frame, and brings it to the window when asked.
struct Step {
    Scene scene;
    bool presented;
};

TEST_F(DamagedFrames, TheWindowShowsTheScreenWhenOnlyTheDamageIsBroughtToIt) {
    const Scene red{BACKGROUND, {{4, 4, 8, 8}, RED}};
    const Scene blue{BACKGROUND, {{4, 4, 8, 8}, BLUE}};
    const Scene moved{BACKGROUND, {{40, 30, 8, 8}, BLUE}};
    struct Case {
        const char* what;
        std::vector<Step> steps;
        // Of the last present.
        int64_t copies;
    };
    const std::vector<Case> cases{
        {"one frame changed", {{red, true}, {blue, true}}, 1},
        {"a frame with no damage between", {{red, true}, {red, false}, {blue, true}}, 1},
        {"two areas", {{red, true}, {moved, true}}, 2},
        // The window missed a frame's damage, so it is given the whole screen.
        {"a frame not brought", {{red, true}, {blue, false}, {moved, true}}, 1},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        gpu::invalidateScreen();
        frame({BACKGROUND});
        window().present();
        int64_t calls = 0;
        for (const Step& step : each.steps) {
            frame(step.scene);
            calls = gpu::statistics().drawCalls;
            if (step.presented) window().present();
        }
        EXPECT_EQ(gpu::statistics().drawCalls - calls, each.copies);
        gpu::setRenderTarget(nullptr);
        EXPECT_EQ(gpu::readWindowPixels(SIZE, SIZE), gpu::readPixels());
    }
}

} // namespace
