// What the window and the GPU layer's own files share: the context's life and the state that it is known to be in.
#pragma once

#include "platform/gpu/Gpu.h"

namespace platform::gpu {

// The window's context has become current, or is about to go.
void attachContext();
void detachContext();
// Draws the screen into a rectangle of the window, with black around it.
void copyScreenToWindow(const Rect& destination);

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
    Ref<VertexBuffer> corners;
    Ref<IndexBuffer> quad;
    int rectUniform = -1;
    int alphaUniform = -1;
};

struct Context {
    enum class Device { None, Null, Gl };

    Device device = Device::None;
    bool lost = false;
    // Objects of an earlier generation are invalid.
    int generation = 0;
    int maxTextureSize = 4096;
    bool takesBgra = false;
    bool screenDrawing = true;
    unsigned lastNullName = 0;
    Statistics statistics;
    Bindings bound;
    OwnObjects own;
    // Empty for the screen.
    Ref<Texture> target;
    std::optional<Rect> scissor;

    bool drawsWithGl() const { return device == Device::Gl && !lost; }
    Texture& currentTarget() const { return target ? *target : *own.screen; }
};

Context& context();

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
// Turns 0xAARRGGBB into the byte order R, G, B, A, or back.
void swapRedAndBlue(std::span<uint32_t> pixels);

} // namespace platform::gpu
