// A thin layer over OpenGL ES 2 that skips changes of state which change nothing.
//
// The screen and render targets work alike: clip space (-1, +1) is the top-left corner, texture coordinate (0, 0) is
// the top-left texel, and pixel rectangles count from the top left. There is no depth test and no culling. A pixel is
// 0xAARRGGBB, premultiplied. An object from before a loss of the context is invalid, and using it does nothing.
#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::gpu {

class GpuError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Filter { Nearest, Linear };
enum class BlendFactor {
    Zero,
    One,
    SourceColor,
    OneMinusSourceColor,
    SourceAlpha,
    OneMinusSourceAlpha,
    DestinationColor,
    OneMinusDestinationColor,
    DestinationAlpha,
    OneMinusDestinationAlpha,
};

inline constexpr int MAX_ATTRIBUTES = 8;
inline constexpr int MAX_SAMPLERS = 2;

// Made with make<>(), which throws GpuError when there is no context. Freed by dispose or by the last Ref.
class Resource : public RefCounted {
public:
    enum class Kind { Texture, Buffer, Program };

    ~Resource() override;

    // Neither disposed nor lost.
    bool isValid() const;
    void dispose();
    unsigned name() const { return _name; }
    // Tells this object and what it holds from every other, and from itself before its latest change.
    uint64_t content() const { return _content; }
    // After its contents changed.
    void changeContent();

protected:
    Resource(Kind kind, size_t bytes);

    unsigned _name = 0;
    unsigned _framebuffer = 0;

private:
    Kind _kind;
    size_t _bytes;
    int _generation;
    uint64_t _content;
};

// Of any size up to maxTextureSize, clamped at its edges, without mipmaps.
class Texture : public Resource {
public:
    enum class Use { Image, RenderTarget };

    // A render target starts transparent; an image holds nothing certain until it is uploaded.
    Texture(int width, int height, Use use = Use::Image);

    int width() const { return _width; }
    int height() const { return _height; }
    unsigned framebuffer() const { return _framebuffer; }

    // Fills the whole texture, from rows without padding.
    void upload(std::span<const uint32_t> pixels);
    // Fills a part of it.
    void upload(std::span<const uint32_t> pixels, int x, int y, int width, int height);

private:
    friend void setTexture(int sampler, Texture& texture, Filter filter);

    int _width;
    int _height;
    unsigned _format;
    Filter _filter = Filter::Linear;
};

class VertexBuffer : public Resource {
public:
    VertexBuffer(std::span<const float> values, int floatsPerVertex);

    // Replaces the contents; the size may change.
    void upload(std::span<const float> values);
    int floatsPerVertex() const { return _floatsPerVertex; }

private:
    int _floatsPerVertex;
};

class IndexBuffer : public Resource {
public:
    explicit IndexBuffer(std::span<const uint16_t> indices);

    void upload(std::span<const uint16_t> indices);
    int size() const { return _size; }

private:
    int _size = 0;
};

// Written in GLSL ES 1.00, without a version line; the default float precision is supplied.
class Program : public Resource {
public:
    // The attributes are numbered in the order given. Samplers named "sampler0" and "sampler1" read those units.
    // Throws GpuError with the compiler's message.
    Program(const std::string& vertexSource, const std::string& fragmentSource,
            const std::vector<std::string>& attributes);

    // For setUniform; -1, which it ignores, when the program has no such uniform. Look it up once.
    int uniform(const std::string& uniformName) const;
    int attributeCount() const { return _attributeCount; }
    // Whether it has a sampler that reads the unit, which a texture set there for another program leaves alone.
    bool reads(size_t sampler) const { return (_samplers >> sampler & 1) != 0; }
    // Of the values that its uniforms were last given.
    uint64_t uniformDigest() const { return _uniformDigest; }

    // What a uniform was last set to, by any call.
    struct UniformValue {
        int location;
        int kind;
        std::vector<float> values;
        uint64_t digest;
    };
    const std::vector<UniformValue>& uniformValues() const { return _uniformValues; }

private:
    friend void setUniformValue(int location, int kind, std::span<const float> values);

    int _attributeCount;
    unsigned _samplers = 0;
    std::vector<UniformValue> _uniformValues;
    uint64_t _uniformDigest = 0;
};

// Whether objects can be made: a window is open or the null device is in use, and the context is not lost.
bool isAvailable();
int maxTextureSize();
std::string driverInfo();
// Whether the context draws on the CPU, so that the window's pixels are in this process's memory in any case.
bool rendersInSoftware();

// Null stands for the screen, which has the stage's size. Also turns the scissor off.
void setRenderTarget(Texture* target);
Ref<Texture> renderTarget();
// The current target's size in pixels.
Point targetSize();
// Clears the whole target, whatever the scissor.
void clear(double red = 0, double green = 0, double blue = 0, double alpha = 0);
// In pixels of the target; nothing turns it off.
void setScissor(const std::optional<Rect>& rect);
void setBlend(BlendFactor source, BlendFactor destination);

void setProgram(Program& program);
// These go to the current program: a float; a vec4; a vec4 or an array of them; a mat4, column by column.
void setUniform(int location, float value);
void setUniform(int location, float x, float y, float z, float w);
void setUniform(int location, std::span<const float> vectors);
void setUniformMatrix(int location, const std::array<float, 16>& columns);
// A mat4 that holds the affine matrix.
void setUniformMatrix(int location, const Matrix& matrix);

void setTexture(int sampler, Texture& texture, Filter filter = Filter::Linear);
// Feeds an attribute with `floats` values of each vertex, from value number `offset` on. Attributes that the program
// does not have need no unbinding.
void setAttribute(int index, const VertexBuffer& buffer, int offset, int floats);
// A negative count draws to the end of the buffer.
void drawTriangles(const IndexBuffer& indices, int firstIndex = 0, int triangleCount = -1);

// Blends a whole texture over a rectangle of the target, in pixels. Changes the program, blend, texture and attributes.
void drawTexture(Texture& texture, const Rect& destination, double alpha = 1);
// The current target's pixels, row by row from the top.
std::vector<uint32_t> readPixels();
// A rectangle of a texture's pixels, row by row from its first, as 0xAARRGGBB; empty for a rectangle outside it, or
// where nothing is drawn. The texture need not be a render target.
std::vector<uint32_t> readTexturePixels(const Texture& texture, int x, int y, int width, int height);

// Between the two, what is drawn on the screen is kept as a list and compared with the last frame's: only where the
// two differ is the screen drawn again, and the rest of its picture kept. Render targets are drawn at once, as always.
// While screen drawing is off, or after invalidateScreen, the next frame is drawn whole.
void beginScreenFrame();
// Whether the screen's picture changed.
bool endScreenFrame();
void invalidateScreen();
// After the stage took another size: the screen takes it too, and is drawn whole.
void fitScreenToStage();
// When on, every frame is drawn by its damage and once more in full, and the first pixel in which the two differ is
// logged as an error.
void setDamageCheck(bool enabled);
bool isDamageChecked();
// Since the program started: frames recorded, those that drew, the screen pixels and areas that they drew again, and
// the draw calls and clears left out for lying beneath another.
struct Damage {
    int64_t frames = 0;
    int64_t framesDrawn = 0;
    int64_t pixels = 0;
    int64_t areas = 0;
    int64_t hidden = 0;
    // Frames that only ambient draw calls changed, held back.
    int64_t held = 0;
};
const Damage& damage();

// The draw calls made while one lives belong to an ambient animation, such as falling rain or a glow that breathes,
// whose motion needs fewer pictures than the frames run. They nest.
class AmbientDraws {
public:
    AmbientDraws();
    ~AmbientDraws();
    AmbientDraws(const AmbientDraws&) = delete;
    AmbientDraws& operator=(const AmbientDraws&) = delete;
};
// While set, a frame whose only changes are ambient draw calls is not drawn: the screen keeps the last picture, and
// the next frame is compared with that. The loop that paces the window sets it between pictures; a frame with any
// other change is drawn whole as ever, ambient calls and all, and so is every frame while the damage is checked.
void setAmbientHeld(bool held);

// Keeps what the screen's draw calls of this frame so far make as a picture of its own, for a busy layer over a still
// one: where only the calls that follow change, the frame copies that picture and draws just those again. The first
// call of a frame counts; the picture goes with the first frame that makes none.
void keepWhatLiesBeneath();

// Whether calls on the current target go to the screen's list instead of GL, where DrawBounds counts.
bool isRecording();

// Tells the frame how far the draw calls that follow can reach, a rectangle in clip space, until it goes. Without
// one, a draw call may reach anywhere in its target. With parts, a draw reaches only those rectangles, all of them
// within the bounds, and a change to it damages only where they lie, now and in the last frame: none, and it draws
// nothing. Parts do not nest. One that `paintsOver` sets every pixel of the rectangle, inside the scissor, whatever
// lay there: on the screen, what was drawn before it wholly within that is left out. One with a rectangle that it
// `hides` sets every pixel of that one so, within its bounds; where it lies in both frames, a change beneath it there
// damages nothing.
class DrawBounds {
public:
    explicit DrawBounds(const Rect& clipSpace, bool paintsOver = false);
    DrawBounds(const Rect& clipSpace, const Rect& clipSpaceHides);
    DrawBounds(const Rect& clipSpace, std::span<const Rect> clipSpaceParts);
    ~DrawBounds();
    DrawBounds(const DrawBounds&) = delete;
    DrawBounds& operator=(const DrawBounds&) = delete;

private:
    std::optional<Rect> _outer;
    bool _outerPaintsOver = false;
    std::optional<Rect> _outerHides;
};

struct Statistics {
    int textures = 0;
    int buffers = 0;
    int programs = 0;
    size_t textureBytes = 0;
    // Since the program started.
    int64_t drawCalls = 0;
};

// Counts the valid objects.
const Statistics& statistics();

// In place of a window: objects are made and counted, nothing is drawn and pixels read back as 0.
void useNullDevice();
bool isNullDevice();
// While off, clears and draws on the screen are dropped; render targets are still drawn.
void setScreenDrawing(bool enabled);
bool isScreenDrawing();
// Acts out a loss: app() sends CONTEXT_LOST now, and CONTEXT_CREATED on the next turn.
void loseContext();
// From a loss until the turn that brings the context back.
bool isLost();

} // namespace platform::gpu
