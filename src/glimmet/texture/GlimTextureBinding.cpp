/*
 * Fills an atlas's GPU texture and tells those who wait for it. Both kinds of upload end in
 * announce, with or without a picture, so waiting callbacks run even after a failure.
 * TextureUploaded says that pixels arrived, Attempted only that an upload has ended. Drawing
 * relies on buffers that are filled elsewhere.
 */
#include "glimmet/texture/GlimTextureBinding.h"

#include "glimmet/texture/GlimTexture.h"
#include "platform/clips/Bitmap.h"

#include <algorithm>

namespace gpu = platform::gpu;

void GlimTextureBinding::uploadTexture(const Ref<clips::Bitmap>& bitmap) {
    if (!BaseTexture) throw std::logic_error("invalid texture type null");
    if (bitmap && gpu::isAvailable()) {
        // A rescaled picture has another size, and gets a new texture.
        if (bitmap->width() != BaseTexture->width() || bitmap->height() != BaseTexture->height())
            BaseTexture = make<gpu::Texture>(bitmap->width(), bitmap->height());
        // Asking a bitmap for its pixels allocates them, which a run without a screen can do without.
        if (!gpu::isNullDevice()) BaseTexture->upload(std::as_const(*bitmap).pixels());
        TextureUploaded = true;
    }
    announce();
}

void GlimTextureBinding::uploadCompressedTexture(ByteView data) {
    uploadCompressedPicture(clips::Bitmap::decode(data));
}

void GlimTextureBinding::uploadCompressedPicture(const Ref<clips::Bitmap>& picture) {
    if (!BaseTexture) throw std::logic_error("invalid compressed texture null");
    if (picture) {
        const int width = BaseTexture->width();
        // Starts out all zero, so a picture 60 high in a texture of 64 leaves the last 4 rows
        // transparent.
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * BaseTexture->height());
        for (int y = 0; y < std::min(picture->height(), BaseTexture->height()); ++y) {
            for (int x = 0; x < width; ++x) pixels[y * width + x] = picture->pixel(x, y);
        }
        BaseTexture->upload(pixels);
        TextureUploaded = true;
    }
    announce();
}

void GlimTextureBinding::announce() {
    // A callback may let go of the last outside reference, and this one keeps the binding alive
    // until the event is sent.
    const Ref<GlimTextureBinding> self = this;
    Attempted = true;
    // The list is emptied before the callbacks run, so each runs once and none can change the list
    // being walked.
    for (const auto& callback : std::exchange(_waiting, {})) callback();
    dispatchEvent(TEXTURE_READY);
}

void GlimTextureBinding::whenReady(const Callback<>& callback) {
    if (TextureUploaded) {
        callback();
    } else if (callback && !Attempted) {
        _waiting.push_back(callback.retained());
    }
}

void GlimTextureBinding::draw(const GlimTexture& texture) const {
    // Each vertex is four floats: the position starts at 0 and the texture coordinates at 2.
    gpu::setAttribute(0, *Vertexes, 0, 2);
    gpu::setAttribute(1, *Vertexes, 2, 2);
    gpu::drawTriangles(*Indexes, texture.region().TriangleOffset, texture.region().TriangleCount);
}

void GlimTextureBinding::dispose() {
    if (BaseTexture) BaseTexture->dispose();
    BaseTexture.reset();
    Vertexes.reset();
    Indexes.reset();
    TextureUploaded = false;
    // Callbacks still waiting are dropped without being run.
    _waiting.clear();
}
