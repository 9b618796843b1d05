// One picture cut into named textures, with its copy on the GPU.
#pragma once

#include "glimmet/texture/GlimTexture.h"
#include "glimmet/texture/GlimTextureSource.h"
#include "platform/gpu/Gpu.h"

#include <deque>
#include <map>

class GlimElement;
class GlimStage;
class GlimTextureBinding;

// Nothing reaches the GPU before the first bind. There is one GPU context, so the stage arguments change nothing.
class GlimTextureAtlas : public RefCounted {
public:
    // Raised by the stage once it knows the GPU. Atlases packed at run time, and layouts, keep within these.
    static int& MaxTextureWidth;
    static int& MaxTextureHeight;
    // The largest side that the GPU takes, read by the stage. A source beyond it is drawn smaller to fit.
    static int& LargestTextureSide;
    static bool& PowerOfTwoRequired;
    // A texture's side, rounded up to a power of two where that is required.
    static int fitSide(int pixels, bool compressed = false);

    // Throws std::length_error for a compressed source that is too large for the GPU.
    explicit GlimTextureAtlas(Ref<GlimTextureSource> source);
    ~GlimTextureAtlas() override;

    const Ref<GlimTextureSource>& textureSource() const { return _source; }
    // In virtual units.
    double width() const { return _source->width() / _source->pixelDensity(); }
    double height() const { return _source->height() / _source->pixelDensity(); }
    bool compressed() const { return _source->compressed(); }
    bool sourceTransparent() const { return _source->transparent(); }
    double bitmapScaleFactor() const { return _source->bitmapScaleFactor(); }
    bool premultiplied() const { return _premultiplied; }
    void setPremultiplied(bool premultiplied) { _premultiplied = premultiplied; }
    platform::gpu::BlendFactor sourceBlend() const;
    // Call after resizing the source.
    void updateSource();
    // For a file's picture whose GPU copy should have another number of pixels, as the screen's density or the
    // source's magnification now ask: reads the picture again at that size and then swaps copy and coordinates at
    // once, so that what is drawn meanwhile keeps the old copy. The textures keep their size in virtual units. Does
    // nothing where the pixels would stay as they are. One asked for during another is done after it, and calls back
    // as the first was asked to.
    void rescale(const Callback<>& onDone = {});
    // After the screen's density changed: rescales each atlas on the GPU whose source can be read again, and leaves
    // the others to take the new density at their next bind.
    static void rescaleAll();

    // In source pixels; a size of 0 covers the whole texture. A name that exists is redefined in place.
    Ref<GlimTexture> addTexture(const std::string& name, int x, int y, int width, int height, int frameX = 0,
                                int frameY = 0);
    // Defines a texture for each <SubTexture name x y width height frameX frameY> of an XML layout, and sizes a
    // source of width 0 to hold them. Throws std::runtime_error, naming the source, and defines nothing, for a layout
    // that is not XML, that holds no texture, that places one outside a source of a known size, or that would size the
    // source beyond the largest texture. It refuses as well a layout that lacks a texture required of it.
    void addTextureData(std::string_view layout, double scale = 1);
    // The names that the atlas's owner takes from it, before its layout is added: a layout without one of them is
    // damaged, and asking for one that no layout gave throws std::runtime_error, naming it and the source.
    void requireTextures(const std::vector<std::string>& names);
    // Empty for an unknown name that is not required.
    Ref<GlimTexture> getTexture(std::string_view name);
    // In the order of their first definition.
    std::vector<Ref<GlimTexture>> subTextures();
    int numSubTextures() const { return static_cast<int>(_entries.size()); }
    std::optional<std::string> lookupTextureName(const Ref<GlimTexture>& texture) const;

    // Cuts a texture into nine pieces around a centre, given in source pixels. Images made of it afterwards stretch
    // only the centre and the edges.
    void sliceTexture(const std::string& name, const Rect& grid);
    bool isSliced(const Ref<GlimTexture>& texture) const;

    // Makes the GPU copy unless there is one; empty when that fails. `onReady` runs once the upload has been tried:
    // later for a file source, otherwise at once.
    Ref<GlimTextureBinding> bind(GlimStage* stage = nullptr, const Callback<>& onReady = {});
    // Empty while unbound.
    const Ref<GlimTextureBinding>& binding();
    bool isBound(const GlimStage* stage = nullptr) const;
    bool bindAttempted(const GlimStage* stage = nullptr) const;
    bool isUploaded(const GlimStage* stage = nullptr) const;
    // Frees the GPU copy; the textures stay defined and the next bind uploads again.
    void dispose();

    // Both only for an atlas on a BitmapTextureSource. setImage shows after refreshBinding.
    void setImage(std::string_view name, const Ref<clips::Bitmap>& bitmap);
    void refreshBinding();
    // The whole picture, or nothing.
    void getBitmapData(const GlimTextureSource::BitmapCallback& callback) { _source->getBitmapData(callback); }

    bool isUsedByElement(const GlimElement& element) const;
    static void disposeUnusedTextures(const Ref<GlimElement>& stage);
    static void disposeAll();
    // In the order of their binding.
    static std::vector<Ref<GlimTextureAtlas>> boundAtlases();
    static void showBoundAtlases();

    std::string toString() const;

private:
    friend class GlimTexture;

    // The atlas keeps the geometry and only watches the texture, which in turn holds the atlas.
    struct Entry {
        TextureRegion region;
        WeakRef<GlimTexture> texture;
    };

    Ref<GlimTexture> textureOf(Entry& entry);
    TextureRegion& define(const std::string& name, int x, int y, int width, int height, int frameX = 0, int frameY = 0);
    void updateCoordinates(TextureRegion& region) const;
    // Every region at the source's bitmap scale of now, unless they are there already.
    void placeAllPixels();
    void placePixels(TextureRegion& region, double scale) const;
    void sliceRow(const TextureRegion& whole, const std::string& prefix, const Rect& grid, int top, int height);
    void createBinding();
    void buildQuads();

    int _id;
    Ref<GlimTextureSource> _source;
    bool _premultiplied;
    std::deque<Entry> _entries;
    std::map<std::string, Entry*, std::less<>> _lookup;
    std::vector<std::string> _required;
    Ref<GlimTextureBinding> _binding;
    bool _quadsStale = false;
    // The bitmap scale at which the regions' pixels were placed, and a rescale under way.
    double _placedScale = 0;
    bool _rescaling = false;
    bool _rescaleAgain = false;
};
