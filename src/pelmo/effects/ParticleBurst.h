// A short particle effect that removes itself.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"
#include "glimmet/particle/GlimEmitter.h"
#include "glimmet/texture/GlimTexture.h"

// Without a texture it has that of the settings.
inline Ref<GlimEmitter> burstAt(const Ref<GlimElementContainer>& layer, Point position,
                                const Ref<GlimEmitterConfig>& config, double seconds,
                                const Ref<GlimTexture>& texture = {}) {
    const auto emitter = layer->addChild(make<GlimEmitter>(config, texture));
    emitter->setPosition(position);
    emitter->start(seconds);
    return emitter;
}
