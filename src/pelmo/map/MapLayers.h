// The containers that the map's creatures live in, from back to front.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

// The first four are in the coordinates of the map's picture, and the pins lie between `middle` and `top`.
struct MapLayers {
    Ref<GlimElementContainer> underwater = make<GlimElementContainer>();
    Ref<GlimElementContainer> bottom = make<GlimElementContainer>();
    Ref<GlimElementContainer> middle = make<GlimElementContainer>();
    Ref<GlimElementContainer> top = make<GlimElementContainer>();
    // Does not scroll.
    Ref<GlimElementContainer> stationary = make<GlimElementContainer>();

    // Whatever lives in them is ambient: where nothing else changes, their motion is shown at its own pace.
    MapLayers() {
        for (GlimElementContainer* layer :
             {underwater.get(), bottom.get(), middle.get(), top.get(), stationary.get()}) {
            layer->setAmbient(true);
        }
    }
};
