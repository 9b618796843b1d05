// What the window and the GPU layer's own files share: the context's life and the state that it is known to be in.
#pragma once

#include "platform/gpu/Gpu.h"

#include <cstdint>

namespace platform::gpu {

// The window's context has become current, or is about to go.
void attachContext();
void detachContext();
// Draws the screen into a rectangle of the window, with black around it: into the window's own buffer, or into a
// picture of the window's size. When the window still holds the picture that it was last given, and the screen has
// drawn one frame since, only that frame's damage is brought. Returns the boxes of the window that changed, each a
// left, a bottom row as GL counts them, a width and a height, within the window.
std::vector<std::array<int, 4>> copyScreenToWindow(const Rect& destination, int windowWidth, int windowHeight,
                                                   bool windowKept, Texture* picture = nullptr);
// The screen's own texture where it fills the window pixel for pixel, and so is already the picture that a copy would
// make; null elsewhere. The boxes to bring from it are those that copyScreenToWindow would return, copying nothing.
Texture* screenAsWindowPicture(const Rect& destination, int windowWidth, int windowHeight);
std::vector<std::array<int, 4>> screenBoxesForWindow(const Rect& destination, int windowWidth, int windowHeight,
                                                     bool windowKept);
// A box of such a picture, as a window shows it: four bytes a pixel in the order blue, green, red and a fourth,
// row by row from the top.
void readWindowBox(const Texture& picture, const std::array<int, 4>& box, std::span<uint32_t> rows);
// The window's pixels as they are now, row by row from the top as readPixels gives the screen's. For tests.
std::vector<uint32_t> readWindowPixels(int width, int height);

// What GL was last told. Nothing stands for unknown.
struct Bindings {
    struct Attribute {
        unsigned buffer = 0;
        int offset = 0;
        int floats = 0;

        bool operator==(const Attribute&) const = default;
    };

    std::optional<unsigned> program;
    std::optional<unsigned> vertexBuffer;
    std::optional<unsigned> indexBuffer;
    std::optional<int> activeSampler;
    std::array<std::optional<unsigned>, MAX_SAMPLERS> textures;
    std::array<std::optional<Attribute>, MAX_ATTRIBUTES> attributes;
    std::optional<std::pair<BlendFactor, BlendFactor>> blend;
    std::optional<bool> blending;
    std::optional<int> enabledAttributes;
    std::optional<bool> scissorTest;
    std::optional<std::array<int, 4>> scissorBox;
};

// Made for the layer's own use; the statistics leave them out.
struct OwnObjects {
    Ref<Texture> screen;
    Ref<Program> copyProgram;
    // Takes the texture's colours as they are: a plain copy, which the software renderer does as one.
    Ref<Program> windowProgram;
    Ref<VertexBuffer> corners;
    Ref<IndexBuffer> quad;
    int rectUniform = -1;
    int alphaUniform = -1;
    int windowRectUniform = -1;
};

// The screen's drawing of one frame, kept as a list of calls, and what the last frame's drew.
struct Recorder {
    // Beneath marks where the list is split: what comes before it is kept as a picture of its own.
    enum class Op { Program, Uniform, Texture, Attribute, Blend, Scissor, Clear, Draw, Beneath };
    enum class UniformKind { UNIFORM_FLOAT, UNIFORM_VECTOR, UNIFORM_VECTORS, UNIFORM_MATRIX };

    struct Call {
        Op op;
        Ref<Resource> object;
        // A sampler, attribute or uniform index, a blend factor, a first index; then a count of floats or triangles.
        int first = 0;
        int second = 0;
        int third = 0;
        // Into `floats`: where the values of a uniform, the colour of a clear, or a rectangle begin.
        size_t values = 0;
        bool hasRect = false;
    };

    // A draw call on the screen, told from others by all that it drew with.
    struct Drawn {
        uint64_t digest;
        Rect bounds;
        // Into `parts` of its frame: where it reaches within its bounds, when it tells.
        uint32_t firstPart = 0;
        uint32_t partCount = 0;
        // The whole pixels that it sets whatever lay there; empty for most.
        Rect hides;
        // Made within AmbientDraws.
        bool ambient = false;
    };

    bool recording = false;
    bool checking = false;
    int ambientDepth = 0;
    bool ambientHeld = false;
    std::vector<Call> calls;
    std::vector<float> floats;
    std::vector<Drawn> drawn;
    std::vector<Drawn> lastDrawn;
    std::vector<Rect> parts;
    std::vector<Rect> lastParts;
    // Made current in this frame's list, which sets all their uniforms at their first use.
    std::vector<const Program*> programsUsed;
    // Whether the screen holds the picture of lastDrawn.
    bool screenKept = false;
    Damage damage;

    // The state that the next draw call would draw with, recorded or not; the program is the context's.
    std::array<uint64_t, MAX_SAMPLERS> textures{};
    std::array<uint64_t, MAX_ATTRIBUTES> attributes{};
    uint64_t blend = 0;
    std::optional<Rect> scissor;
    // In pixels of the target.
    std::optional<Rect> bounds;
    // Within the bounds, while hasParts: the only places that the next draw calls reach.
    bool hasParts = false;
    std::vector<Rect> boundsParts;
    // Whether the draw calls within `bounds` paint all of it over, or else where within it they do, in pixels.
    bool paintsOver = false;
    std::optional<Rect> hides;
    // What the calls before the list's Beneath drew, kept while frames have one, and what they were last frame.
    Ref<Texture> beneath;
    bool beneathKept = false;
    std::vector<Drawn> lastBeneath;
    // The frame's calls with nothing left out, kept for the check against the whole frame.
    std::vector<Call> allCalls;
    std::vector<Drawn> allDrawn;

    // Scratch of the comparison: where a call of either frame damages, by its place in its list, and where a call of
    // both frames, in its place, hides whatever lies beneath.
    struct Reach {
        Rect rect;
        bool now;
        size_t index;
    };
    struct Cover {
        Rect rect;
        size_t now;
        size_t last;
    };
    std::vector<Reach> reaches;
    std::vector<Cover> covering;
    // For each call of this frame: whether it differs from the last frame's, covered or not.
    std::vector<bool> changed;
    std::vector<Rect> pieces;
    std::vector<Rect> changedAbove;
    std::vector<Rect> cutAreas;
    std::vector<std::pair<uint64_t, size_t>> sortedLast;
    std::vector<bool> matched;
    std::vector<Rect> areas;
    std::vector<Rect> beneathAreas;
    Ref<Texture> checkTarget;
    // The two readings of the check, kept so that a frame allocates nothing.
    std::vector<uint32_t> checkWhole;
    std::vector<uint32_t> checkByDamage;
    // Where the call drawn once for all the areas reaches beneath covers, outside them, and those pixels as they were.
    std::vector<Rect> hiddenReach;
    Ref<Texture> hiddenKept;
    // Scratch of a pass over the calls: the state that they set and that no draw made since has needed, by the
    // place of the latest call of each kind.
    struct Due {
        struct Uniform {
            const Resource* program;
            int location;
            size_t call;
            bool due;
        };
        // No such call since the last draw.
        static constexpr size_t NONE = SIZE_MAX;
        size_t program = NONE;
        std::vector<Uniform> uniforms;
        std::array<size_t, MAX_SAMPLERS> textures{};
        std::array<size_t, MAX_ATTRIBUTES> attributes{};
        size_t blend = NONE;
        size_t scissor = NONE;
    };
    Due due;
    // Scratch of leaving out what is hidden.
    std::vector<Rect> covers;
    std::vector<bool> hidden;
};

struct Context {
    enum class Device { None, Null, Gl };

    Device device = Device::None;
    bool lost = false;
    // Objects of an earlier generation are invalid.
    int generation = 0;
    int maxTextureSize = 4096;
    bool takesBgra = false;
    // Whether glReadPixels gives blue first, as an X window takes its pixels.
    bool readsBgra = false;
    bool screenDrawing = true;
    unsigned lastNullName = 0;
    Statistics statistics;
    Bindings bound;
    OwnObjects own;
    // Empty for the screen.
    Ref<Texture> target;
    std::optional<Rect> scissor;
    Recorder recorder;
    // The program last made current, recorded or not.
    Ref<Program> program;

    bool drawsWithGl() const { return device == Device::Gl && !lost; }
    Texture& currentTarget() const { return target ? *target : *own.screen; }
};

Context& context();
// Takes out of the frame's list the draw calls, clears among them, that a later one paints over wholly.
void leaveOutHidden(Recorder& recorder);

// Stores the value and says whether GL must be told.
template <class T>
bool changes(std::optional<T>& known, const T& wanted) {
    return std::exchange(known, wanted) != wanted;
}

void bindTexture(int sampler, unsigned texture);
void bindVertexBuffer(unsigned buffer);
void bindIndexBuffer(unsigned buffer);
// Switches GL's scissor test, unless it is already so.
void setScissorTest(bool enabled);
// Binds the current target again, after something else was bound.
void rebindTarget();
void recordCall(Recorder::Call call, std::span<const float> values = {});
// Of the current program, recorded or not.
void setUniformValue(int location, int kind, std::span<const float> values);
uint64_t digestOf(std::span<const float> values);
inline uint64_t mixDigest(uint64_t digest, uint64_t value) {
    digest ^= value + 0x9E3779B97F4A7C15ULL + (digest << 6) + (digest >> 2);
    digest ^= digest >> 31;
    return digest * 0xBF58476D1CE4E5B9ULL;
}
// The draw call that is issued to GL, whatever records.
void issueDraw(const IndexBuffer& indices, int firstIndex, int count);
// Copies the source's pixels inside the area, whole pixels of the current target, to the same place in the target,
// byte for byte. The source is a render target; the scissor does not count.
void copyPixels(const Texture& source, const Rect& area);
// The same, of a source of the target's size, as a draw: it waits for nothing drawn before it, as a copy does, but
// takes the software renderer's pixel programs.
void drawPixels(Texture& source, const Rect& area);
// Clears what the scissor leaves.
void clearScissored(double red, double green, double blue, double alpha);
// Turns 0xAARRGGBB into the byte order R, G, B, A, or back.
void swapRedAndBlue(std::span<uint32_t> pixels);
// The current target's pixels into `pixels`, which keeps its memory from call to call, in whichever byte order GL
// reads fastest: blue first where it offers that. Only for comparing two readings; returns whether red comes first.
bool readRawPixels(std::vector<uint32_t>& pixels);

} // namespace platform::gpu
