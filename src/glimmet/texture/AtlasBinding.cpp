// An atlas's life on the GPU, and the list of the atlases that are there.
#include "glimmet/texture/GlimTextureAtlas.h"

#include "base/Immortal.h"
#include "base/Log.h"
#include "glimmet/elements/GlimElement.h"
#include "glimmet/texture/BitmapTextureSource.h"
#include "glimmet/texture/GlimTextureBinding.h"
#include "platform/clips/Bitmap.h"

namespace gpu = platform::gpu;

namespace {

// An atlas takes itself out when it is disposed, which it is before it goes.
struct BoundAtlases : std::vector<GlimTextureAtlas*> {};

// The geometry of all of an atlas's textures, gathered before it goes into GPU buffers: four
// vertices of x, y, u, v and six indices to a quad.
struct Quads {
    std::vector<float> vertices;
    std::vector<uint16_t> indices;

    // Passing the larger u as `leftU` mirrors the picture, which is how the second half of a
    // reflected texture is made.
    void add(const TextureRegion& region, double left, double leftU, double rightU) {
        const size_t first = vertices.size() / GlimTextureBinding::FLOATS_PER_VERTEX;
        // Indices have 16 bits, and the quad's last vertex is first + 3, so an atlas holds at most
        // 16384 quads. A reflected texture takes two of them.
        if (first + 3 > UINT16_MAX) throw std::length_error("too many textures in one atlas");
        const double right = left + region.TextureWidth;
        const double top = region.OffsetY;
        const double bottom = top + region.TextureHeight;
        addVertex(left, top, leftU, region.MinV);
        addVertex(right, top, rightU, region.MinV);
        addVertex(right, bottom, rightU, region.MaxV);
        addVertex(left, bottom, leftU, region.MaxV);
        // Two triangles that share the diagonal from the top left corner to the bottom right one.
        for (const int corner : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(first + corner));
    }

    void addVertex(double x, double y, double u, double v) {
        for (const double value : {x, y, u, v}) vertices.push_back(static_cast<float>(value));
    }
};

} // namespace

GlimTextureAtlas::~GlimTextureAtlas() {
    dispose();
}

// Makes the binding on first use. Without a GPU, or when making it failed, the result is empty and
// `onReady` is not passed on.
Ref<GlimTextureBinding> GlimTextureAtlas::bind(GlimStage*, const Callback<>& onReady) {
    if (!_binding && gpu::isAvailable()) createBinding();
    // A Ref of its own keeps the binding alive through whenReady, even if a callback disposes of
    // this atlas.
    const Ref<GlimTextureBinding> bound = binding();
    if (bound) bound->whenReady(onReady);
    return bound;
}

void GlimTextureAtlas::createBinding() {
    // Unbound while the screen's density changed, it is uploaded at the density of now.
    if (_source->rescaling() != GlimTextureSource::Rescaling::None && !compressed()) placeAllPixels();
    // Set and listed before the work that can throw: buildQuads writes into the binding, and
    // dispose, which cleans up after an error, does nothing without one.
    _binding = make<GlimTextureBinding>();
    immortal<BoundAtlases>().push_back(this);
    try {
        buildQuads();
        _source->upload(*_binding);
    } catch (const std::exception& error) {
        // A diagnostic for developers only: the element just draws nothing.
        dispose();
        // By now dispose has emptied `_binding`, so the next bind starts afresh.
        Log::debug("error binding texture: " + toString() + ": " + error.what());
    }
}

// Stale quads are rebuilt here, when somebody asks for the binding, so several changes to the
// entries cost one rebuild.
const Ref<GlimTextureBinding>& GlimTextureAtlas::binding() {
    if (_binding && _quadsStale && gpu::isAvailable()) buildQuads();
    return _binding;
}

// Also writes into each region where its triangles lie. The offset counts indices, not triangles:
// after one plain texture the next starts at 6, after a reflected one at 12.
void GlimTextureAtlas::buildQuads() {
    Quads quads;
    for (Entry& entry : _entries) {
        TextureRegion& region = entry.region;
        region.TriangleOffset = static_cast<int>(quads.indices.size());
        region.TriangleCount = region.Reflect ? 4 : 2;
        if (region.Reflect) {
            // One texel short of the edge, so that filtering draws no seam between the halves.
            const double middleU = (region.PixelX + region.PixelWidth - 1) / std::max(1, _source->textureWidth());
            // The halves lie side by side, so a region 50 wide at offset 0 covers 0 to 50 and,
            // mirrored, 50 to 100.
            quads.add(region, region.OffsetX, region.MinU, middleU);
            quads.add(region, region.OffsetX + region.TextureWidth, middleU, region.MinU);
        } else {
            quads.add(region, region.OffsetX, region.MinU, region.MaxU);
        }
    }
    _binding->Vertexes = make<gpu::VertexBuffer>(quads.vertices, GlimTextureBinding::FLOATS_PER_VERTEX);
    _binding->Indexes = make<gpu::IndexBuffer>(quads.indices);
    _quadsStale = false;
}

// True as soon as there is a binding, even while its pixels are still on their way; isUploaded
// tells when they have arrived.
bool GlimTextureAtlas::isBound(const GlimStage*) const {
    return static_cast<bool>(_binding);
}

bool GlimTextureAtlas::bindAttempted(const GlimStage*) const {
    return _binding && _binding->Attempted;
}

bool GlimTextureAtlas::isUploaded(const GlimStage*) const {
    return _binding && _binding->TextureUploaded;
}

void GlimTextureAtlas::dispose() {
    if (!_binding) return;
    // The list holds plain pointers and owns nothing, so an atlas left in it would dangle once
    // destroyed.
    std::erase(immortal<BoundAtlases>(), this);
    // The member is emptied first, so a call that comes back here meanwhile returns at once. The
    // source is kept, and a later bind can upload it again.
    std::exchange(_binding, nullptr)->dispose();
}

// Changes only the bitmap in memory; refreshBinding brings it to the GPU. The whole of `bitmap` is
// copied, so one larger than the texture's place would cover its neighbours. An unknown name, or a
// source of another kind, is passed over silently.
void GlimTextureAtlas::setImage(std::string_view name, const Ref<clips::Bitmap>& bitmap) {
    const auto source = _source.as<BitmapTextureSource>();
    const auto texture = getTexture(name);
    if (!source || !texture) return;
    source->bitmap()->copyPixels(*bitmap, bitmap->rect(), {texture->region().PixelX, texture->region().PixelY}, true);
}

void GlimTextureAtlas::refreshBinding() {
    const auto source = _source.as<BitmapTextureSource>();
    // An unbound atlas needs no refresh, as bind uploads the source when it makes the binding.
    if (!source || !_binding) return;
    // A source drawn again at the density of now brings its pixels at that scale.
    if (source->rescaling() != GlimTextureSource::Rescaling::None) placeAllPixels();
    source->refresh(*_binding);
}

bool GlimTextureAtlas::isUsedByElement(const GlimElement& element) const {
    return element.usesAtlas(*this);
}

// A copy that holds Refs: callers dispose of atlases while they walk it, which changes the list
// itself, and each atlas stays alive until the walk is over.
std::vector<Ref<GlimTextureAtlas>> GlimTextureAtlas::boundAtlases() {
    return {immortal<BoundAtlases>().begin(), immortal<BoundAtlases>().end()};
}

// Reaches bound atlases only; an unbound one catches up in createBinding.
void GlimTextureAtlas::rescaleAll() {
    for (const auto& atlas : boundAtlases()) {
        // One that is being read again already reads at the scale of now.
        if (atlas->_source->rescaling() != GlimTextureSource::Rescaling::None && !atlas->_rescaling &&
            !atlas->_entries.empty())
            atlas->rescale();
    }
}

// Goes from the latest bound to the earliest. What counts as used is what the stage answers to
// usesAtlas.
void GlimTextureAtlas::disposeUnusedTextures(const Ref<GlimElement>& stage) {
    const auto bound = boundAtlases();
    for (auto atlas = bound.rbegin(); atlas != bound.rend(); ++atlas) {
        if (!(*atlas)->isUsedByElement(*stage)) (*atlas)->dispose();
    }
}

void GlimTextureAtlas::disposeAll() {
    for (const auto& atlas : boundAtlases()) atlas->dispose();
}

void GlimTextureAtlas::showBoundAtlases() {
    Log::debug("BOUND ATLASES:");
    for (const auto& atlas : boundAtlases()) Log::debug("  " + atlas->toString());
}
