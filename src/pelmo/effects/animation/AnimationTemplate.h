// Makes cheap copies of an animation, which share its textures and its frames.
#pragma once

#include "pelmo/effects/animation/Animation.h"

class AnimationTemplate : public RefCounted {
public:
    // Every part of the animation must be shown by an image.
    explicit AnimationTemplate(const Ref<Animation>& animation);

    // Finalized and paused, with the default frame time and no callbacks.
    Ref<Animation> getClone() const;
    // Disposes the textures and empties the frames: the source and every clone show nothing from then on.
    void cleanup();

private:
    struct AnimationElementTemplate {
        Ref<GlimTexture> texture;
        std::shared_ptr<AnimationFrames> frames;
    };

    std::string _name;
    std::vector<AnimationElementTemplate> _elements;
    int _numFrames;
};
