// Darken the whole screen, and keep the pointer from all that lies behind.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"
#include "platform/clips/Sprite.h"

// On the GPU stage.
class NewDimmer : public GlimElementContainer {
public:
    explicit NewDimmer(const Callback<>& onClick = {}, double alpha = 0.6);
    // Puts one on top of the overlay layer.
    static Ref<NewDimmer> addDimmer(const Callback<>& onClick = {}, double alpha = 0.6);

    void clear() { removeFromParent(); }
};

// On the display list above it.
class Dimmer : public clips::Sprite {
public:
    explicit Dimmer(const Callback<>& onClick = {}, double alpha = 0.6);
    // Puts one on top of TolvanePelmo::ModalOverlay.
    static Ref<Dimmer> addDimmer(const Callback<>& onClick = {}, double alpha = 0.6);

    void clear() { removeFromParent(); }
};
