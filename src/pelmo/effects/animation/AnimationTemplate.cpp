/*
 * Takes the texture and the shared frame list from each part of a source animation and builds
 * clones around them, so that a clone needs no sampling or rasterising.
 */
#include "pelmo/effects/animation/AnimationTemplate.h"

#include "glimmet/elements/GlimImage.h"
#include "glimmet/texture/GlimTextureAtlas.h"

AnimationTemplate::AnimationTemplate(const Ref<Animation>& animation)
    : _name(animation->name() + " clone")
    , _numFrames(animation->GetNumberOfFrames()) {
    for (const auto& part : animation->GetElements()) {
        _elements.push_back({part->getElement().as<GlimImage>()->texture(), part->getFrameInfoArray()});
    }
}

Ref<Animation> AnimationTemplate::getClone() const {
    const auto clone = make<Animation>();
    clone->setName(_name);
    clone->SetNumberOfFrames(_numFrames);
    for (const auto& [texture, frames] : _elements) {
        const auto part = make<AnimationElement>();
        part->setGlimElement(clone->addChild(make<GlimImage>(texture)));
        part->setFrames(frames);
        clone->AddAnimationElement(part);
    }
    clone->Finalize();
    return clone;
}

void AnimationTemplate::cleanup() {
    // The list is emptied first, so a second call disposes nothing, and getClone then gives an
    // animation without parts.
    for (const auto& [texture, frames] : std::exchange(_elements, {})) {
        texture->atlas()->dispose();
        // Clears the shared vector itself, because dropping this reference would leave the clones
        // their frames.
        frames->clear();
    }
}
