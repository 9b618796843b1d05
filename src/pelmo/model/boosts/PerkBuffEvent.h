// What the event bus carries when a perk or buff starts, expires or ends, and when the running set has changed.
#pragma once

#include "base/Event.h"

// Its type is one of GameEvents::PERK_BUFF_*.
class PerkBuffEvent : public Event {
public:
    explicit PerkBuffEvent(std::string eventType, int id = -1)
        : Event(std::move(eventType))
        , ID(id) {}

    int ID;
};
