// Frames drawn by their damage: they must show what a whole frame would, and draw no more than changed.
#include "platform/gpu/Gpu.h"

#include "base/Subscription.h"
#include "platform/App.h"
#include "platform/FrameLoop.h"
#include "platform/InputEvents.h"
#include "platform/Overlay.h"
#include "platform/Window.h"
#include "platform/clips/Shape.h"
#include "platform/clips/Stage.h"
#include "platform/gpu/Context.h"
#include "support/LogCapture.h"
#include "support/PlatformFixture.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <optional>
#include <thread>

using namespace platform;

namespace {

constexpr int SIZE = 64;

struct Quad {
    Rect pixels;
    std::array<float, 4> color;
    // Opaque, and said to set every pixel that it covers.
    bool paintsOver = false;
    // Where it says that it reaches, in place of where it does.
    std::optional<Rect> tells;
    // Drawn as an ambient animation's.
    bool ambient = false;
};

using Scene = std::vector<Quad>;

constexpr std::array<float, 4> RED{1, 0, 0, 1};
constexpr std::array<float, 4> GREEN{0, 1, 0, 1};
constexpr std::array<float, 4> BLUE{0, 0, 1, 1};
constexpr std::array<float, 4> HALF_WHITE{0.5f, 0.5f, 0.5f, 0.5f};

class DamagedFrames : public GpuFixture {
protected:
    explicit DamagedFrames(int height = SIZE, platform::Window::Mode mode = platform::Window::Mode::Offscreen)
        : GpuFixture(SIZE, height, mode)
        , _program(make<gpu::Program>("attribute vec2 at; uniform vec4 rect; "
                                      "void main() { gl_Position = vec4(rect.xy + at * rect.zw, 0.0, 1.0); }",
                                      "uniform vec4 color; void main() { gl_FragColor = color; }",
                                      std::vector<std::string>{"at"}))
        , _corners(make<gpu::VertexBuffer>(std::vector<float>{0, 0, 1, 0, 0, 1, 1, 1}, 2))
        , _indices(make<gpu::IndexBuffer>(std::vector<uint16_t>{0, 1, 2, 2, 1, 3})) {}

    // Draws the quads in order over black, as a frame of the game does; says whether the picture changed. What the
    // quads before `keptBeneath` draw is kept as a picture of its own.
    bool frame(const Scene& scene, std::optional<size_t> keptBeneath = std::nullopt) {
        gpu::beginScreenFrame();
        gpu::clear(0, 0, 0, 1);
        gpu::setBlend(gpu::BlendFactor::One, gpu::BlendFactor::OneMinusSourceAlpha);
        for (size_t index = 0; index < scene.size(); ++index) {
            if (index == keptBeneath) gpu::keepWhatLiesBeneath();
            draw(scene[index]);
        }
        return gpu::endScreenFrame();
    }

    std::vector<uint32_t> wholePicture(const Scene& scene) {
        gpu::invalidateScreen();
        frame(scene);
        return gpu::readPixels();
    }

    static Rect clipOf(const Rect& pixels) {
        const double width = stageWidth();
        const double height = stageHeight();
        return {pixels.x / width * 2 - 1, 1 - pixels.y / height * 2, pixels.width / width * 2,
                -pixels.height / height * 2};
    }

    // Like the scene graph's programs, it sets a uniform only when its value changes.
    void draw(const Quad& quad) {
        gpu::setProgram(*_program);
        const Rect clip = clipOf(quad.pixels);
        gpu::setUniform(_program->uniform("rect"), static_cast<float>(clip.x), static_cast<float>(clip.y),
                        static_cast<float>(clip.width), static_cast<float>(clip.height));
        if (_color != quad.color) {
            _color = quad.color;
            gpu::setUniform(_program->uniform("color"), quad.color[0], quad.color[1], quad.color[2], quad.color[3]);
        }
        gpu::setAttribute(0, *_corners, 0, 2);
        const Rect told = quad.tells ? clipOf(*quad.tells) : clip;
        const gpu::DrawBounds reach(Rect::fromEdges(told.x, told.y + told.height, told.x + told.width, told.y),
                                    quad.paintsOver);
        std::optional<gpu::AmbientDraws> ambient;
        if (quad.ambient) ambient.emplace();
        gpu::drawTriangles(*_indices);
    }

private:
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

// Held, a frame that only ambient draws changed keeps the last picture and is measured against it; any other change
// shows the whole frame, the ambient draws where they are now; let go, an ambient change shows at once.
TEST_F(DamagedFrames, AnAmbientChangeAloneWaitsWhileHeldAndAnyOtherShowsWithIt) {
    const auto scene = [](double ambientX, std::array<float, 4> other) {
        return Scene{BACKGROUND, {{ambientX, 4, 8, 8}, RED, false, std::nullopt, true}, {{40, 40, 8, 8}, other}};
    };
    const std::vector<uint32_t> first = wholePicture(scene(4, RED));
    const int64_t held = gpu::damage().held;
    gpu::setAmbientHeld(true);
    EXPECT_FALSE(frame(scene(6, RED)));
    EXPECT_FALSE(frame(scene(8, RED)));
    EXPECT_EQ(gpu::readPixels(), first);
    EXPECT_EQ(gpu::damage().held, held + 2);
    EXPECT_TRUE(frame(scene(8, BLUE)));
    const std::vector<uint32_t> both = gpu::readPixels();
    gpu::setAmbientHeld(false);
    EXPECT_TRUE(frame(scene(10, BLUE)));
    const std::vector<uint32_t> moved = gpu::readPixels();
    EXPECT_EQ(both, wholePicture(scene(8, BLUE)));
    EXPECT_EQ(moved, wholePicture(scene(10, BLUE)));
    EXPECT_NE(both, first);
}

// The window's loop shows ambient motion alone in one frame of three, but every frame for a moment after a tap, so
// that the answer to it, as a creature of the map that the tap sets off, is never held back.
TEST_F(DamagedFrames, TheLoopShowsTheAnswerToATapInItsOwnFrameAmbientOrNot) {
    constexpr int TAPPED_AT = 40;
    constexpr int WATCHED_UNTIL = 60;
    int frames = 0;
    int64_t heldBeforeTap = 0;
    int64_t heldAfterTap = -1;
    const int64_t heldAtStart = gpu::damage().held;
    const Subscription moving = app().addEventListener(ENTER_FRAME, [&] {
        ++frames;
        if (frames == TAPPED_AT) {
            heldBeforeTap = gpu::damage().held;
            pressPointer({10, 10});
            releasePointer({10, 10});
        }
        if (frames == WATCHED_UNTIL) heldAfterTap = gpu::damage().held;
    });
    // The ambient quad moves in every frame, before and after the tap alike.
    const Subscription drawing = app().addEventListener(RENDER, [&] {
        gpu::setBlend(gpu::BlendFactor::One, gpu::BlendFactor::OneMinusSourceAlpha);
        draw(BACKGROUND);
        draw({{4.0 + (frames % 20) * 2, 4, 8, 8}, RED, false, std::nullopt, true});
    });
    FrameLoop::runFor(window(), 1000 * (WATCHED_UNTIL + 10) / frameRate());
    ASSERT_GT(frames, WATCHED_UNTIL);
    EXPECT_GT(heldBeforeTap, heldAtStart) << "ambient motion alone is paced";
    EXPECT_EQ(heldAfterTap, heldBeforeTap) << "no frame is held after the tap";
}

// A quad that tells a smaller reach than it draws changes colour in the fourth frame, which is drawn again only where
// it told: the check tells that frame, which differs from the whole frame, and not the next, changed back.
TEST_F(DamagedFrames, TheCheckTellsTheFrameThatDiffersFromTheWholeFrame) {
    const Quad still{{4, 4, 40, 40}, RED, false, Rect{4, 4, 2, 2}};
    const Quad lying{{4, 4, 40, 40}, BLUE, false, Rect{4, 4, 2, 2}};
    const LogCapture log;
    gpu::setDamageCheck(true);
    gpu::invalidateScreen();
    std::vector<size_t> told;
    for (const Scene& scene : {Scene{still}, Scene{still}, Scene{still}, Scene{lying}, Scene{still}}) {
        frame(scene);
        told.push_back(log.lines(Log::Level::Error).size());
    }
    gpu::setDamageCheck(false);
    EXPECT_EQ(told, (std::vector<size_t>{0, 0, 0, 1, 1}));
    EXPECT_THAT(log.lines(Log::Level::Error), testing::ElementsAre(testing::HasSubstr("differs from the whole frame")));
}

// A busy layer over a still one, with what lies beneath it kept as a picture: each frame shows what a whole frame
// would, whichever layer changes, and as the picture comes and goes.
TEST_F(DamagedFrames, ShowWhatAWholeFrameWouldWithWhatLiesBeneathKept) {
    const Quad creature{{4, 4, 8, 8}, RED};
    const Quad drop{{20, 20, 6, 20}, HALF_WHITE};
    const Quad bar{{0, 56, SIZE, 8}, BLUE};
    struct Case {
        const char* what;
        Scene before;
        Scene after;
        std::optional<size_t> keptBefore;
        std::optional<size_t> keptAfter;
    };
    const Case cases[] = {
        {"a drop falls",
         {BACKGROUND, creature, drop, bar},
         {BACKGROUND, creature, {{20, 30, 6, 20}, HALF_WHITE}, bar},
         2,
         2},
        {"a drop falls as the creature beneath moves",
         {BACKGROUND, creature, drop, bar},
         {BACKGROUND, {{6, 4, 8, 8}, RED}, {{20, 30, 6, 20}, HALF_WHITE}, bar},
         2,
         2},
        {"only the creature beneath changes",
         {BACKGROUND, creature, drop},
         {BACKGROUND, {{4, 4, 8, 8}, BLUE}, drop},
         2,
         2},
        // The bar takes the colour that the last call beneath left set. The drop's new place is drawn first, and
        // leaves its own colour set; the bar, in the second area, where the drop lay, must not draw with that.
        {"a call above draws with the state left beneath",
         {BACKGROUND, {{4, 4, 8, 8}, BLUE}, bar, {{20, 50, 6, 10}, HALF_WHITE}},
         {BACKGROUND, {{4, 4, 8, 8}, BLUE}, bar, {{20, 20, 6, 10}, HALF_WHITE}},
         2,
         2},
        {"the picture comes",
         {BACKGROUND, creature, drop},
         {BACKGROUND, creature, {{22, 20, 6, 20}, HALF_WHITE}},
         std::nullopt,
         2},
        {"the picture goes", {BACKGROUND, creature, drop}, {BACKGROUND, {{5, 4, 8, 8}, RED}, drop}, 2, std::nullopt},
        {"the split moves",
         {BACKGROUND, creature, drop, bar},
         {BACKGROUND, creature, drop, {{0, 50, SIZE, 8}, BLUE}},
         2,
         1},
    };
    for (const Case& change : cases) {
        SCOPED_TRACE(change.what);
        gpu::invalidateScreen();
        frame(change.before, change.keptBefore);
        EXPECT_FALSE(frame(change.before, change.keptBefore));
        EXPECT_TRUE(frame(change.after, change.keptAfter));
        const std::vector<uint32_t> byDamage = gpu::readPixels();
        EXPECT_EQ(byDamage, wholePicture(change.after));
        // And back, by the damage again.
        EXPECT_TRUE(frame(change.before, change.keptBefore));
        EXPECT_EQ(gpu::readPixels(), wholePicture(change.before));
    }
}

// The busy layer draws once for all the areas, and so also beneath a cover that took its damage away, between two
// of them: what it leaves there is put back, and nothing beneath the cover is drawn again.
TEST_F(DamagedFrames, ABusyLayerFallingBehindACoverRedrawsOnlyOutsideIt) {
    const Quad creature{{4, 4, 8, 8}, RED};
    const Quad cover{{0, 30, SIZE, 20}, BLUE, true};
    const Quad above{{50, 2, 4, 4}, HALF_WHITE};
    const Scene before{BACKGROUND, creature, {{20, 20, 6, 20}, HALF_WHITE}, cover, above};
    const Scene after{BACKGROUND, creature, {{20, 40, 6, 20}, HALF_WHITE}, cover, above};
    gpu::invalidateScreen();
    frame(before, 2);
    EXPECT_FALSE(frame(before, 2));
    for (const Scene* scene : {&after, &before}) {
        const int64_t pixels = gpu::damage().pixels;
        EXPECT_TRUE(frame(*scene, 2));
        // Above and below the cover's heart, a pixel inside its edge, with the margin of a draw's reach: 8 columns
        // of 12 rows each. Drawn whole, the drop's path would take 42 rows.
        EXPECT_LE(gpu::damage().pixels - pixels, 2 * 8 * 12);
        const std::vector<uint32_t> byDamage = gpu::readPixels();
        EXPECT_EQ(byDamage, wholePicture(*scene));
        frame(*scene, 2);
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

// A quad whose program reads no texture draws the same whatever texture the frame before left set, so a still screen
// with one under a textured quad that takes turns, as the map's backdrop under its picture does, stays still.
TEST_F(DamagedFrames, ATextureLeftSetThatTheProgramDoesNotReadChangesNothing) {
    const auto first = make<gpu::Texture>(1, 1);
    const auto second = make<gpu::Texture>(1, 1);
    first->upload(std::vector<uint32_t>{0xFFFF0000});
    second->upload(std::vector<uint32_t>{0xFF0000FF});
    const Scene scene{BACKGROUND, {{4, 4, 8, 8}, RED}};
    gpu::setTexture(0, *first);
    frame(scene);
    gpu::setTexture(0, *second);
    EXPECT_FALSE(frame(scene));
    gpu::setTexture(0, *first, gpu::Filter::Nearest);
    EXPECT_FALSE(frame(scene));
}

// The overlay's picture is as large as the screen, but mostly clear.
TEST_F(DamagedFrames, TheOverlayDrawsAndDamagesOnlyWhereItsStagePaints) {
    clips::Stage& stage = clips::Stage::instance();
    const auto overlay = make<Overlay>();
    const auto line = make<clips::Shape>();
    // Rounded, and off whole pixels, so that its edges are smoothed.
    line->graphics().fillRect({0.5, 0.25, 20, 6}, 0xFFCC00, 0.75, 3);
    line->setX(3);
    line->setY(4);
    stage.addChild(line);
    // The stage's whole picture blended over the frame, as the overlay drew it before.
    const auto overlayWhole = [&] {
        gpu::beginScreenFrame();
        gpu::clear(0, 0, 0, 1);
        const auto picture = make<gpu::Texture>(SIZE, SIZE);
        picture->upload(stage.pixels().pixels());
        gpu::drawTexture(*picture, {0, 0, SIZE, SIZE});
        gpu::endScreenFrame();
        return gpu::readPixels();
    };

    FrameLoop::draw();
    EXPECT_FALSE(FrameLoop::draw());
    line->setX(30);
    line->setY(40);
    const int64_t before = gpu::damage().pixels;
    EXPECT_TRUE(FrameLoop::draw());
    EXPECT_LT(gpu::damage().pixels - before, 2 * 24 * 10) << "where the line was and is, not the whole screen";
    const std::vector<uint32_t> byDamage = gpu::readPixels();
    EXPECT_EQ(pixelAt(40, 43), 0xFFBF9900);
    gpu::invalidateScreen();
    FrameLoop::draw();
    EXPECT_EQ(byDamage, gpu::readPixels());
    EXPECT_EQ(byDamage, overlayWhole());
    stage.removeChildren();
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

// An X server of the test's own, on a display that it chooses itself, for as long as the test program runs: it is
// told to end when the program does, however the program ends. It never starts itself anew when its last client
// leaves, which would turn away a window that opens meanwhile.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int number[2];
        if (pipe(number) != 0) throw std::runtime_error("no pipe");
        const pid_t parent = getpid();
        _server = fork();
        if (_server == 0) {
            close(number[0]);
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent) _exit(1);
            const std::string fd = std::to_string(number[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "320x240x24", "-nolisten", "tcp",
                   "-noreset", nullptr);
            _exit(127);
        }
        close(number[1]);
        for (char digit = 0; read(number[0], &digit, 1) == 1 && digit != '\n';) _name += digit;
        close(number[0]);
        if (_name.empty()) throw std::runtime_error("Xvfb did not start");
        _name.insert(0, ":");
    }
    ~VirtualDisplay() {
        kill(_server, SIGTERM);
        waitpid(_server, nullptr, 0);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::string& name() const { return _name; }

private:
    pid_t _server = -1;
    std::string _name;
};

// Points this test at the virtual display. Each test starts with the environment that the program began with, so
// every test that opens a window there names the display again.
platform::Window::Mode onVirtualDisplay() {
    static VirtualDisplay display;
    setenv("DISPLAY", display.name().c_str(), 1);
    // An offscreen window of an earlier test chose the driver.
    unsetenv("SDL_VIDEODRIVER");
    return platform::Window::Mode::Windowed;
}

constexpr int HEIGHT = SIZE * 3 / 4;

// Clients come and go side by side, as the windows of one test after another and of other programs do, each often the
// only one: every one of them is let in.
TEST(VirtualDisplay, LetsEveryClientInAsOthersLeave) {
    constexpr int CLIENTS = 6;
    constexpr int VISITS = 150;
    onVirtualDisplay();
    const std::string name = std::getenv("DISPLAY");
    std::vector<pid_t> clients;
    for (int client = 0; client < CLIENTS; ++client) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int turnedAway = 0;
            for (int visit = 0; visit < VISITS; ++visit) {
                Display* display = XOpenDisplay(name.c_str());
                display ? static_cast<void>(XCloseDisplay(display)) : static_cast<void>(++turnedAway);
            }
            _exit(std::min(turnedAway, 100));
        }
        clients.push_back(child);
    }
    int turnedAway = 0;
    for (const pid_t child : clients) {
        int status = 0;
        waitpid(child, &status, 0);
        turnedAway += WIFEXITED(status) ? WEXITSTATUS(status) : VISITS;
    }
    EXPECT_EQ(turnedAway, 0) << "of " << CLIENTS * VISITS << " clients";
}

// A real window on an X display, drawn by the software renderer, which is given only the boxes that changed.
class ShownFrames : public DamagedFrames {
protected:
    ShownFrames()
        : DamagedFrames(HEIGHT, onVirtualDisplay())
        , _display(XOpenDisplay(nullptr)) {
        if (!_display) throw std::runtime_error("the virtual display cannot be opened");
    }
    ~ShownFrames() override { XCloseDisplay(_display); }
    ShownFrames(const ShownFrames&) = delete;
    ShownFrames& operator=(const ShownFrames&) = delete;

    // The game's window: the one that this process made, wherever it lies in the tree. A desktop's display holds
    // others (the session bus that D-Bus starts on it makes one, a window manager puts the game's in a frame), so
    // neither the first window nor a child of the root can be taken for it.
    ::Window gameWindow() {
        const Atom pid = XInternAtom(_display, "_NET_WM_PID", False);
        std::vector<::Window> ours;
        const std::function<void(::Window)> search = [&](::Window window) {
            Atom type = 0;
            int format = 0;
            unsigned long items = 0;
            unsigned long left = 0;
            unsigned char* value = nullptr;
            if (XGetWindowProperty(_display, window, pid, 0, 1, False, XA_CARDINAL, &type, &format, &items, &left,
                                   &value) == Success &&
                value) {
                if (format == 32 && items == 1 &&
                    *reinterpret_cast<unsigned long*>(value) == static_cast<unsigned long>(getpid())) {
                    ours.push_back(window);
                }
                XFree(value);
            }
            ::Window root = 0;
            ::Window parent = 0;
            ::Window* children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(_display, window, &root, &parent, &children, &count)) return;
            for (unsigned index = 0; index < count; ++index) search(children[index]);
            if (children) XFree(children);
        };
        search(DefaultRootWindow(_display));
        if (ours.size() != 1) throw std::runtime_error(fmt::format("{} windows of this process", ours.size()));
        return ours[0];
    }

    // What the display shows of the window, as 0xAARRGGBB with the alpha of the screen's pixels, row by row.
    std::vector<uint32_t> shown(int width, int height) {
        XImage* image = XGetImage(_display, gameWindow(), 0, 0, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
        std::vector<uint32_t> pixels;
        if (!image) return pixels;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) pixels.push_back(0xFF000000 | XGetPixel(image, x, y));
        }
        XDestroyImage(image);
        return pixels;
    }

    // An 8 by 8 square of a colour, 0xRRGGBB, drawn on the window by another client.
    void paintOnWindow(int x, int y, unsigned long color) {
        GC gc = XCreateGC(_display, gameWindow(), 0, nullptr);
        XSetForeground(_display, gc, color);
        XFillRectangle(_display, gameWindow(), gc, x, y, 8, 8);
        XFreeGC(_display, gc);
        XSync(_display, False);
    }

    // Lets the window hear what the display did to it.
    void handleEvents() {
        XSync(_display, False);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        do {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            window().pollEvents();
        } while (!window().needsPicture() && std::chrono::steady_clock::now() < end);
    }

    // Covers the game's window with a white one for a moment, which leaves white where the game must draw again.
    void coverWindow() {
        const int screen = DefaultScreen(_display);
        const ::Window cover = XCreateSimpleWindow(_display, DefaultRootWindow(_display), 0, 0, 2 * SIZE, 2 * SIZE, 0,
                                                   0, WhitePixel(_display, screen));
        XMapRaised(_display, cover);
        XSync(_display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        XDestroyWindow(_display, cover);
    }

    Display* _display;
};

std::vector<uint32_t> opaque(std::vector<uint32_t> pixels) {
    for (uint32_t& pixel : pixels) pixel |= 0xFF000000;
    return pixels;
}

TEST_F(ShownFrames, TheDisplayShowsTheScreenThroughDamageExposureAndResizing) {
    const Scene red{BACKGROUND, {{4, 4, 8, 8}, RED}};
    const Scene blue{BACKGROUND, {{4, 4, 8, 8}, BLUE}};
    const Scene moved{BACKGROUND, {{40, 30, 8, 6}, BLUE}, {{1, 40, 5, 3}, HALF_WHITE}};
    const auto show = [&](const Scene& scene) {
        if (frame(scene) || window().needsPicture()) window().present();
        gpu::setRenderTarget(nullptr);
        return opaque(gpu::readPixels());
    };
    show(red);
    EXPECT_EQ(shown(SIZE, HEIGHT), show(red));
    {
        SCOPED_TRACE("only the damage brought");
        // Paint on the window behind the game's back, where nothing changes: only a whole picture would paint it over.
        paintOnWindow(52, 38, 0xFFFFFF);
        ASSERT_TRUE(frame(blue));
        window().present();
        EXPECT_EQ(shown(SIZE, HEIGHT)[static_cast<size_t>(40 * SIZE + 56)], 0xFFFFFFFF);
        paintOnWindow(52, 38, 0x00FF00);
        EXPECT_EQ(shown(SIZE, HEIGHT), show(blue));
        EXPECT_EQ(shown(SIZE, HEIGHT), show(moved));
    }
    {
        SCOPED_TRACE("exposed");
        coverWindow();
        handleEvents();
        ASSERT_TRUE(window().needsPicture());
        EXPECT_EQ(shown(SIZE, HEIGHT), show(moved));
    }
    {
        SCOPED_TRACE("hidden and shown again");
        XUnmapWindow(_display, gameWindow());
        XSync(_display, False);
        XMapWindow(_display, gameWindow());
        handleEvents();
        EXPECT_EQ(shown(SIZE, HEIGHT), show(moved));
    }
    {
        // The stage grows with the window, which shows it pixel for pixel.
        SCOPED_TRACE("twice the size");
        XResizeWindow(_display, gameWindow(), 2 * SIZE, 2 * HEIGHT);
        handleEvents();
        ASSERT_EQ(std::pair(platform::stageWidth(), platform::stageHeight()), std::pair(2 * SIZE, 2 * HEIGHT));
        EXPECT_EQ(shown(2 * SIZE, 2 * HEIGHT), show(red));
        show(blue);
        EXPECT_EQ(shown(2 * SIZE, 2 * HEIGHT)[static_cast<size_t>(8 * 2 * SIZE + 8)], 0xFF0000FF);
    }
}

// A window dragged to another size gets the stage that a launch at that size gets: its own from 4:3 to 32:9, and
// beyond those the largest of the nearer shape that fits, shown between bars.
TEST_F(ShownFrames, AWindowOfAnotherSizeGetsTheStageOfALaunchAtThatSize) {
    const struct {
        int width, height, stageWidth, stageHeight;
    } shapes[] = {{128, 36, 128, 36}, {96, 54, 96, 54}, {240, 36, 128, 36}, {64, 96, 64, 48}, {130, 97, 130, 97}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(testing::Message() << shape.width << "x" << shape.height);
        XResizeWindow(_display, gameWindow(), static_cast<unsigned>(shape.width), static_cast<unsigned>(shape.height));
        handleEvents();
        EXPECT_EQ(std::pair(platform::stageWidth(), platform::stageHeight()),
                  std::pair(shape.stageWidth, shape.stageHeight));
    }
}

} // namespace
