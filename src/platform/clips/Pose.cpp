/*
 * Converts between a matrix and an animator's terms. Reading a matrix puts all shear into skewX,
 * so a pose that used skewY comes back with other fields but the same placement.
 */
#include "platform/clips/Pose.h"

#include "base/Numbers.h"

#include <cmath>

namespace clips {

Pose Pose::fromMatrix(const Matrix& matrix, double alpha) {
    Pose pose{matrix.tx, matrix.ty, std::hypot(matrix.a, matrix.b), std::hypot(matrix.c, matrix.d)};
    pose.alpha = alpha;
    // A negative determinant means a mirroring: a = -1, d = 1 gives scaleX -1 and rotation 0, not
    // a half turn.
    if (matrix.determinant() < 0) (matrix.a < 0 ? pose.scaleX : pose.scaleY) *= -1;

    const double signX = std::copysign(1.0, pose.scaleX);
    const double signY = std::copysign(1.0, pose.scaleY);
    pose.rotation = toDegrees(std::atan2(matrix.b * signX, matrix.a * signX));
    const double skew = toDegrees(std::atan2(-matrix.c * signY, matrix.d * signY)) - pose.rotation;
    constexpr double ROUNDING_NOISE = 1e-9;
    // Skews a full turn apart are the same, so 360 counts as none.
    if (std::abs(std::remainder(skew, 360)) > ROUNDING_NOISE) pose.skewX = skew;
    return pose;
}

Matrix Pose::matrix() const {
    if (rotation == 0 && skewX == 0 && skewY == 0) return {scaleX, 0, 0, scaleY, x, y};
    const double xAxis = toRadians(rotation + skewY);
    const double yAxis = toRadians(rotation + skewX);
    return {
        scaleX * std::cos(xAxis), scaleX * std::sin(xAxis), -scaleY * std::sin(yAxis), scaleY * std::cos(yAxis), x, y};
}

} // namespace clips
