// The tick of one of the scheduler's clocks.
#pragma once

#include "base/Event.h"

// The scheduler refills its two events every frame: read one during the call, or copy it.
class UpdateEvent : public Event {
public:
    static constexpr const char* UPDATE = "UpdateZEPHEvent";
    static constexpr const char* REAL_UPDATE = "RealUpdateZEPHEvent";

    UpdateEvent(std::string eventType, double idealDelta, double actualDelta)
        : Event(std::move(eventType))
        , UpdateIdealDelta(idealDelta)
        , UpdateActualDelta(actualDelta) {}

    std::string toString() const { return "UpdateEvent " + type; }

    // Seconds: the game clock's step, and the time that this frame really took.
    double UpdateIdealDelta;
    double UpdateActualDelta;
};
