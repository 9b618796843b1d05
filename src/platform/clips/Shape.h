// A leaf of vector art: a stretch of a clip's drawing, or figures drawn by code.
#pragma once

#include "platform/clips/DisplayObject.h"
#include "platform/clips/Graphics.h"

namespace clips {

class Drawing;

class Shape : public DisplayObject {
public:
    explicit Shape(std::shared_ptr<const Drawing> drawing = {});

    std::string className() const override { return "Shape"; }
    Graphics& graphics() { return _graphics; }

protected:
    Rect contentBounds() const override;
    void paintContent(Canvas& canvas) const override;
    bool contentCovers(Point local) const override;

private:
    std::shared_ptr<const Drawing> _drawing;
    Graphics _graphics;
};

} // namespace clips
