// A placement, in the terms that an animator uses.
#pragma once

#include "base/Geometry.h"

namespace clips {

// Angles are in degrees.
struct Pose {
    double x = 0;
    double y = 0;
    double scaleX = 1;
    double scaleY = 1;
    double rotation = 0;
    double skewX = 0;
    double skewY = 0;
    double alpha = 1;

    // A mirroring becomes one negative scale: the one that leaves the smaller rotation.
    static Pose fromMatrix(const Matrix& matrix, double alpha = 1);
    Matrix matrix() const;

    bool operator==(const Pose&) const = default;
};

} // namespace clips
