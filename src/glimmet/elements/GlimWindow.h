// A container that shows its children only within a rectangle of its own space, wherever it moves or grows.
#pragma once

#include "glimmet/GlimStage.h"
#include "glimmet/elements/GlimElementContainer.h"

class GlimWindow : public GlimElementContainer {
public:
    explicit GlimWindow(Rect area)
        : _area(area) {}

    const Rect& area() const { return _area; }

    void render(const Matrix& modelView, double parentAlpha) override {
        if (!stage()) return;
        const Matrix toUnits = Matrix::scaling(1 / stage()->scaleX(), 1 / stage()->scaleY());
        setScissorRect(toUnits.transformBounds(localToGlobalTransform().transformBounds(_area)));
        GlimElementContainer::render(modelView, parentAlpha);
    }

private:
    Rect _area;
};
