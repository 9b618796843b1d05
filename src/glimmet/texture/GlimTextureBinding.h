// An atlas's copy on the GPU: its texture, and buffers with a ready-made quad for each of its textures.
#pragma once

#include "base/Bytes.h"
#include "base/EventDispatcher.h"
#include "platform/gpu/Gpu.h"

class GlimTexture;
namespace clips {
class Bitmap;
}

class GlimTextureBinding : public EventDispatcher {
public:
    // Sent after each upload, also one that had no data.
    static constexpr const char* TEXTURE_READY = "textureReady";
    // x, y, u, v.
    static constexpr int FLOATS_PER_VERTEX = 4;

    // The bitmap has the texture's size, or is empty when there is no data.
    void uploadTexture(const Ref<clips::Bitmap>& bitmap);
    // Takes the bytes of a PNG or JPEG file, never rescaled, and stores them with straight alpha.
    void uploadCompressedTexture(ByteView data);
    // The same for such a file decoded; empty when it did not decode.
    void uploadCompressedPicture(const Ref<clips::Bitmap>& picture);
    // Runs the callback at once when the texture holds its pixels, otherwise when the pending upload ends. After a
    // failed upload it never runs.
    void whenReady(const Callback<>& callback);
    // Draws one texture's quad with the program, transform and blend that are set.
    void draw(const GlimTexture& texture) const;
    void dispose();

    Ref<platform::gpu::Texture> BaseTexture;
    Ref<platform::gpu::VertexBuffer> Vertexes;
    Ref<platform::gpu::IndexBuffer> Indexes;
    bool TextureUploaded = false;
    bool Attempted = false;

private:
    void announce();

    std::vector<Callback<>> _waiting;
};
