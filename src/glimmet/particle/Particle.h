// The values from which one particle's whole life follows.
#pragma once

// Channels are nominally 0 to 1. They are clamped only when drawn, so a larger one holds full strength for longer.
struct ColorArgb {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;

    bool operator==(const ColorArgb&) const = default;
};

// Values at birth, and in each `Delta` their change per second. Angles are radians.
struct Particle {
    double x = 0;
    double y = 0;
    // Width divided by the width of the texture.
    double scale = 1;
    double rotation = 0;
    // Its life, in seconds.
    double totalTime = 1;
    ColorArgb color{1, 1, 1, 1};
    ColorArgb colorDelta;

    // Gravity particles only.
    double velocityX = 0;
    double velocityY = 0;

    // Radial particles only: distance and angle from the emitter position.
    double emitRadius = 0;
    double emitRadiusDelta = 0;
    double emitRotation = 0;
    double emitRotationDelta = 0;

    double rotationDelta = 0;
    double scaleDelta = 0;
};
