// One layer of a layered movie: a display for each keyframe, of which one shows at a time.
#pragma once

#include "base/Ref.h"

#include <string_view>
#include <vector>

class GlimElement;
class GlimElementContainer;
struct MovieLayerData;

// Owned by its movie, which also keeps its data and its mask layer alive.
class MovieLayer {
public:
    // Adds all of its displays to the movie.
    MovieLayer(const MovieLayerData& data, GlimElementContainer& movie);

    std::string_view name() const;
    bool isMask() const;
    // It carries the layer's name.
    const Ref<GlimElement>& currentDisplay() const { return _current; }
    // On any keyframe.
    bool shows(const GlimElement& display) const;

    void setMask(const MovieLayer* mask);
    void setDisplay(int keyframe, const Ref<GlimElement>& display);
    void setDisplayAllFrames(const Ref<GlimElement>& display);

    // Frames must be drawn in rising order between one rewind and the next.
    void drawFrame(int frame);
    void rewind() { _keyframe = 0; }

private:
    void makeCurrent(const Ref<GlimElement>& display);
    void applyMask(const Ref<GlimElement>& display) const;

    const MovieLayerData& _data;
    GlimElementContainer& _movie;
    // One a keyframe, or none at all when no keyframe names a symbol.
    std::vector<Ref<GlimElement>> _displays;
    Ref<GlimElement> _current;
    size_t _keyframe = 0;
    const MovieLayer* _mask = nullptr;
};
