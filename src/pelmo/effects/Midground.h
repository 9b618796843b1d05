// The foreground pictures of a course's background, and the parking place of the foreground layer.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

class GameBackground;
class GlimTextureAtlas;

class Midground : public GlimElementContainer {
public:
    Midground();
    ~Midground() override;

    // Removes every child first.
    void update(const Ref<GameBackground>& gameBackground);

private:
    Ref<GlimTextureAtlas> _atlas;
};
