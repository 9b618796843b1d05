// Where one named part of a layout clip sits, for placing elements in its stead.
#pragma once

#include "base/Geometry.h"

#include <string>

namespace clips {
class DisplayObject;
}

class NewDialogElementInfo {
public:
    NewDialogElementInfo() = default;
    // Records a part as it stands.
    NewDialogElementInfo(const clips::DisplayObject& part, std::string parentPath = {});

    Point position() const { return bounds.topLeft(); }
    Point dimension() const { return {bounds.width, bounds.height}; }
    // 1, 1 while `prescaled`.
    Point scale() const { return prescaled ? Point{1, 1} : _scale; }
    void setScale(Point scale) { _scale = scale; }

    // The part's origin, and its transformed size, in its parent.
    Rect bounds;
    // Degrees.
    double rotation = 0;
    // Of the part's "inst_textField"; 0 when it has none.
    int fontSize = 0;
    // The enclosing part; empty at the top level.
    std::string parent;
    // Set once a clip has been rasterised at this scale, so that its image is not scaled again.
    bool prescaled = false;

private:
    Point _scale{1, 1};
};
