// The foreground pictures of a course's background, and the parking place of the foreground layer.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

#include <utility>
#include <vector>

class GameBackground;
class GlimTextureAtlas;

class Midground : public GlimElementContainer {
public:
    Midground();
    ~Midground() override;

    // Removes every child first.
    void update(const Ref<GameBackground>& gameBackground);
    // Moves the pictures at the sides to AppBase's band again, after the stage took another size.
    void refit();

private:
    Ref<GlimTextureAtlas> _atlas;
    double _backgroundWidth = 0;
    double _inset = 0;
    // The pictures that keep to the left or right edge, and which: -1 or 1.
    std::vector<std::pair<WeakRef<GlimElement>, int>> _atEdges;
};
