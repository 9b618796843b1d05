/*
 * Gathers the quads of the textured images below a collection, including those in nested
 * collections, into one vertex list and draws them in one call. Inserting or removing a child only
 * raises _updateNeeded; the next bind or render has rebuildVertices walk the tree, measure the
 * extent and refresh the buffers. bind creates the buffers once the atlas can be bound, and
 * without them render draws nothing. The vertices lie in the collection's own space, so moving the
 * collection as a whole needs no rebuild.
 */
#include "glimmet/elements/GlimImageCollection.h"

#include "glimmet/TexturedDraw.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "glimmet/texture/GlimTextureBinding.h"

#include <cmath>

namespace gpu = platform::gpu;

namespace {

constexpr int CORNERS = 4;
constexpr int FLOATS_PER_QUAD = CORNERS * GlimTextureBinding::FLOATS_PER_VERTEX;
// A 16-bit index reaches vertices 0 to 65535, so 65536 / 4 = 16384 quads fit.
constexpr int MAX_QUADS = (UINT16_MAX + 1) / CORNERS;

} // namespace

// The capacity starts at 1 or more because rebuildVertices grows it by doubling, which would never
// leave 0.
GlimImageCollection::GlimImageCollection(Ref<GlimTextureAtlas> atlas, bool smoothing, int initialCapacity)
    : _atlas(std::move(atlas))
    , _smoothing(smoothing)
    , _capacity(std::clamp(initialCapacity, 1, MAX_QUADS)) {}

void GlimImageCollection::insertChild(const Ref<GlimElement>& child, int index) {
    const auto image = child.as<GlimImage>();
    const auto collection = child.as<GlimImageCollection>();
    if (!image && !collection) throw std::invalid_argument("child must be GlimImage");
    const bool sameAtlas =
        image ? image->texture() && image->texture()->atlas() == _atlas : collection->_atlas == _atlas;
    // Thrown before anything changes, so a refused child leaves the children and the flag as they
    // were. An image without a texture is refused here too.
    if (!sameAtlas) throw std::invalid_argument("child must have same Texture Atlas");
    _updateNeeded = true;
    GlimElementContainer::insertChild(child, index);
}

Ref<GlimElement> GlimImageCollection::removeChildAt(int index) {
    _updateNeeded = true;
    return GlimElementContainer::removeChildAt(index);
}

void GlimImageCollection::bind() {
    if (!_atlas || !_atlas->bind(stage())) return;
    if (_updateNeeded) rebuildVertices();
    if (!_vertexBuffer) createBuffers();
}

void GlimImageCollection::dispose() {
    _vertexBuffer.reset();
    _indexBuffer.reset();
}

void GlimImageCollection::render(const Matrix& modelView, double parentAlpha) {
    const double combinedAlpha = parentAlpha * alpha();
    if (numChildren() == 0 || combinedAlpha == 0 || !_vertexBuffer) return;
    if (_updateNeeded) rebuildVertices();

    GlimProgram* program = TexturedDraw{_smoothing, _mask.get(), {}, {}}.begin(*this, *_atlas, combinedAlpha);
    if (!program) return;
    const Matrix transform = getTransform(modelView);
    program->setTransform(transform);
    gpu::setAttribute(0, *_vertexBuffer, 0, 2);
    gpu::setAttribute(1, *_vertexBuffer, 2, 2);
    const gpu::DrawBounds reach(transform.transformBounds(_extent));
    gpu::drawTriangles(*_indexBuffer, 0, 2 * quadCount());
}

bool GlimImageCollection::usesAtlas(const GlimTextureAtlas& atlas) const {
    return _atlas.get() == &atlas;
}

void GlimImageCollection::rebuildVertices() {
    _vertices.clear();
    appendQuads(*this, {});
    double left = INFINITY;
    double top = INFINITY;
    double right = -INFINITY;
    double bottom = -INFINITY;
    for (size_t index = 0; index + 1 < _vertices.size(); index += GlimTextureBinding::FLOATS_PER_VERTEX) {
        left = std::min<double>(left, _vertices[index]);
        right = std::max<double>(right, _vertices[index]);
        top = std::min<double>(top, _vertices[index + 1]);
        bottom = std::max<double>(bottom, _vertices[index + 1]);
    }
    // Without quads the edges are still infinite, so an empty rectangle stands in for them.
    _extent = _vertices.empty() ? Rect{} : Rect::fromEdges(left, top, right, bottom);
    // Has to come before the growth below: the capacity stops at MAX_QUADS, so the loop would
    // never end for a larger count. The flag is still set at this point, so the next rebuild
    // counts afresh.
    if (quadCount() > MAX_QUADS) throw std::length_error("too many images in one collection");
    _updateNeeded = false;

    // Taken before the capacity changes. With capacity 1 and 5 quads the loop goes 2, 4, 8 and
    // both buffers are made anew; with room to spare only the vertices are uploaded.
    const bool outgrown = quadCount() > _capacity;
    while (_capacity < quadCount()) _capacity = std::min(2 * _capacity, MAX_QUADS);
    if (!_vertexBuffer) return;
    if (outgrown) {
        createBuffers();
    } else {
        _vertexBuffer->upload(_vertices);
    }
}

void GlimImageCollection::appendQuads(const GlimElementContainer& container, const Matrix& toCollection) {
    // Depth first in child order, so later children land later in the list and are drawn over
    // earlier ones.
    for (const auto& child : container.children()) {
        const Matrix transform = child->getTransform(toCollection);
        if (const auto nested = child.as<GlimImageCollection>()) {
            appendQuads(*nested, transform);
            continue;
        }
        // insertChild admits only images and collections, so whatever is not a collection is an
        // image.
        const Ref<GlimTexture>& texture = child.as<GlimImage>()->texture();
        if (!texture) continue;
        const TextureRegion& region = texture->region();
        const auto addCorner = [&](double x, double y, double u, double v) {
            const Point corner = transform.transform({region.OffsetX + x, region.OffsetY + y});
            for (const double value : {corner.x, corner.y, u, v}) _vertices.push_back(static_cast<float>(value));
        };
        addCorner(0, 0, region.MinU, region.MinV);
        addCorner(region.TextureWidth, 0, region.MaxU, region.MinV);
        addCorner(region.TextureWidth, region.TextureHeight, region.MaxU, region.MaxV);
        addCorner(0, region.TextureHeight, region.MinU, region.MaxV);
    }
}

void GlimImageCollection::createBuffers() {
    std::vector<uint16_t> indices;
    // Covers the whole capacity, not just the present quads, so that the indices stay good until
    // it is outgrown. Quad 1 gets 4, 5, 6, 4, 6, 7: two triangles that share a diagonal.
    for (int quad = 0; quad < _capacity; ++quad) {
        for (const int corner : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(quad * CORNERS + corner));
    }
    _indexBuffer = make<gpu::IndexBuffer>(indices);
    _vertexBuffer = make<gpu::VertexBuffer>(_vertices, GlimTextureBinding::FLOATS_PER_VERTEX);
}

int GlimImageCollection::quadCount() const {
    return static_cast<int>(_vertices.size()) / FLOATS_PER_QUAD;
}
