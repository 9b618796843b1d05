// One named rectangle of a texture atlas.
#pragma once

#include "base/Callback.h"
#include "base/Geometry.h"

#include <string>

class GlimTextureAtlas;
namespace clips {
class Bitmap;
}

// Where a texture lies in its atlas, and the quad that shows it.
struct TextureRegion {
    std::string Name;
    // In source pixels, as defined.
    int SourceX = 0, SourceY = 0, SourceWidth = 0, SourceHeight = 0;
    // In pixels of the GPU texture.
    double PixelX = 0, PixelY = 0, PixelWidth = 0, PixelHeight = 0;
    // In virtual units: the stored size, and the quad's top-left corner in its element's space.
    double TextureWidth = 0, TextureHeight = 0, OffsetX = 0, OffsetY = 0;
    double MinU = 0, MinV = 0, MaxU = 1, MaxV = 1;
    // The quad's place in the atlas's index buffer.
    int TriangleOffset = 0, TriangleCount = 2;
    // The stored pixels are the left half of a symmetric picture.
    bool Reflect = false;
    // Drawn flipped left to right.
    bool Mirrored = false;
    // Where it is wholly opaque, in its element's space, and the content of the GPU texture that this was found in.
    Rect OpaqueCore;
    uint64_t OpaqueCoreOf = 0;
};

// Keeps its atlas alive; an atlas goes, with its GPU copy, when nothing holds it or any of its textures.
class GlimTexture : public RefCounted {
public:
    // For GlimTextureAtlas, which owns the region.
    GlimTexture(Ref<GlimTextureAtlas> atlas, TextureRegion& region);

    // Defines "default" as the atlas's whole source.
    static Ref<GlimTexture> fromAtlas(const Ref<GlimTextureAtlas>& atlas);

    const Ref<GlimTextureAtlas>& atlas() const { return _atlas; }
    const TextureRegion& region() const { return _region; }
    const std::string& name() const { return _region.Name; }

    // In virtual units.
    double width() const { return _region.TextureWidth * (_region.Reflect ? 2 : 1); }
    double height() const { return _region.TextureHeight; }
    double offsetX() const { return _region.OffsetX; }
    double offsetY() const { return _region.OffsetY; }
    Rect getBounds() const { return {offsetX(), offsetY(), width(), height()}; }
    Rect getBounds(const Matrix& transform) const { return transform.transformBounds(getBounds()); }

    // Doubles the width with a mirrored right half. Set it before slicing.
    bool reflect() const { return _region.Reflect; }
    void setReflect(bool reflect);
    // In source pixels.
    void setTextureDimensions(int x, int y, int width, int height, int offsetX = 0, int offsetY = 0);

    // Where the texture's pixels are wholly opaque, with a texel to spare for filtering, in its element's space: an
    // image drawn from it unturned and unfaded paints that over. Empty where there is none, for a texture smaller
    // than OpaqueCore::LEAST_TEXELS, reflected or mirrored, and for one that is drawn into, whose pixels change
    // without an upload. Read back from the GPU once for each upload of its atlas.
    Rect opaqueCore();

    // A new bitmap, filled by the time the completion runs: later for a file source, otherwise at once.
    Ref<clips::Bitmap> getBitmapData(const Callback<Ref<clips::Bitmap>>& completion = {});

    std::string toString() const;

private:
    Ref<GlimTextureAtlas> _atlas;
    TextureRegion& _region;
};
