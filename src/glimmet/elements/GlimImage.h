// The element that shows one texture, with an optional mask, drop shadow and nine-slice stretching.
#pragma once

#include "glimmet/elements/GlimElement.h"
#include "glimmet/texture/GlimTexture.h"
#include "platform/gpu/Gpu.h"

#include <memory>
#include <vector>

class ImageSlices;

using platform::gpu::BlendFactor;

class GlimImage : public GlimElement {
public:
    // Since the stage began its latest frame: images drawn, and images skipped for an alpha of 0.
    static int& numImagesRendered;
    static int& numAlphaImages;

    // Without a texture the image draws nothing and is never hit.
    explicit GlimImage(Ref<GlimTexture> texture, bool smoothing = true);
    ~GlimImage() override;

    // The slices and the drop shadow keep the texture that they were made from.
    const Ref<GlimTexture>& texture() const { return _texture; }
    void setTexture(Ref<GlimTexture> texture);
    bool smoothing() const { return _smoothing; }
    // Cuts the image anew, if its atlas has sliced its texture. Scaling then stretches only the centre and the edges;
    // hit tests and bounds keep the unstretched size.
    void initImageSlices();

    // Multiplies the image by another, which must be on the stage and is usually invisible.
    const Ref<GlimImage>& mask() const { return _mask; }
    void setMask(Ref<GlimImage> mask) { _mask = std::move(mask); }
    // Of a mask on a stage: from clip space to its texture coordinates.
    Matrix getMaskTransform() const;

    // Replaces any earlier shadow. The distances are along the image's own axes.
    Ref<GlimImage> addDropShadow(uint32_t color = 0, double alpha = 0.5, double distX = 5, double distY = 5,
                                 double scale = 1);
    const Ref<GlimImage>& dropShadow() const { return _dropShadow; }

    // Puts the pivot at half the texture's size, whatever its trim offset.
    virtual void center();
    // In the space of any element; without one, in viewport pixels.
    Rect getBounds(const Ref<GlimElement>& targetSpace = nullptr) const;

    // Reads back the texture as it is bound now, when it is a render target. While that texture stays bound and holds
    // no transparent pixel, the image hides whole whatever is drawn before it where it lies, and the stage leaves that
    // out. True when it is so.
    bool checkOpaque();
    // Whether this image, as it is placed and bound now, hides the whole viewport of its stage.
    bool hidesViewport() const;
    // Images that have been found opaque, and may still be; some may have gone.
    static const std::vector<WeakRef<GlimImage>>& opaqueImages();

    // One and One make an additive glow; DestinationColor as the source multiplies.
    std::optional<BlendFactor> SourceBlend;
    std::optional<BlendFactor> DestinationBlend;

    double scaleX() const override;
    double scaleY() const override;
    void setScaleX(double scale) override;
    void setScaleY(double scale) override;
    void setRotation(double degrees) override;
    void setOffsetX(double offset) override;
    void setOffsetY(double offset) override;

    void setStage(GlimStage* stage) override;
    void bind() override;
    void render(const Matrix& modelView, double parentAlpha) override;
    bool usesAtlas(const GlimTextureAtlas& atlas) const override;
    Point pictureSize() const override;
    Ref<GlimElement> hitTest(double localX, double localY) override;

private:
    void drawQuads(const Matrix& transform, double combinedAlpha);
    // Whether its texture, as it is bound now, was found to hold no transparent pixel.
    bool isFoundOpaque(GlimTextureAtlas& atlas) const;
    // Whether the quad, drawn so, sets every pixel that it covers whatever lay there.
    bool paintsOver(const Matrix& transform, double combinedAlpha, GlimTextureAtlas& atlas) const;
    // In clip space, where it paints over though its picture is not opaque throughout; empty where it does not.
    Rect coreHidden(const Matrix& transform, double combinedAlpha) const;

    Ref<GlimTexture> _texture;
    bool _smoothing;
    Ref<GlimImage> _dropShadow;
    Ref<GlimImage> _mask;
    std::unique_ptr<ImageSlices> _slices;
    // The texture that was found to hold no transparent pixel.
    WeakRef<platform::gpu::Texture> _opaqueTexture;
};
