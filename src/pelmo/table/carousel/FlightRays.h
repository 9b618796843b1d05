// The burst of rays behind a power-up card in flight.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

class FlightRays : public GlimElementContainer {
public:
    FlightRays();

    // Swells and fades once, then leaves its parent.
    void pulse(double time);
};
