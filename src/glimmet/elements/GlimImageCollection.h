// Draws many images of one atlas with a single draw call.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"
#include "glimmet/elements/GlimImage.h"

// Of a child only the local matrix and the texture count: every child is drawn, with the collection's own alpha, tint
// and mask. Adding anything but an image or a collection of the same atlas throws std::invalid_argument.
class GlimImageCollection : public GlimElementContainer {
public:
    explicit GlimImageCollection(Ref<GlimTextureAtlas> atlas, bool smoothing = true, int initialCapacity = 1);

    const Ref<GlimTextureAtlas>& atlas() const { return _atlas; }
    const Ref<GlimImage>& mask() const { return _mask; }
    void setMask(Ref<GlimImage> mask) { _mask = std::move(mask); }
    // Set it after moving a child, changing its texture or reordering the children.
    void setUpdateNeeded(bool needed) { _updateNeeded = needed; }
    // How many quads the buffers hold.
    int capacity() const { return _capacity; }

    Ref<GlimElement> removeChildAt(int index) override;
    void bind() override;
    void dispose() override;
    void render(const Matrix& modelView, double parentAlpha) override;
    // Its own atlas, also while it is empty, so that a memory warning does not make it load again.
    bool usesAtlas(const GlimTextureAtlas& atlas) const override;

protected:
    void insertChild(const Ref<GlimElement>& child, int index) override;

private:
    void rebuildVertices();
    void appendQuads(const GlimElementContainer& container, const Matrix& toCollection);
    void createBuffers();
    int quadCount() const;

    Ref<GlimTextureAtlas> _atlas;
    bool _smoothing;
    int _capacity;
    bool _updateNeeded = true;
    Ref<GlimImage> _mask;
    // Outlives the buffers, so that the same quads return after a loss of the context.
    std::vector<float> _vertices;
    // Where the quads lie, in the collection's own space.
    Rect _extent;
    Ref<platform::gpu::VertexBuffer> _vertexBuffer;
    Ref<platform::gpu::IndexBuffer> _indexBuffer;
};
