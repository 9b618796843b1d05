// Something that happened, named by a text.
#pragma once

#include "base/Ref.h"

#include <string>

class EventDispatcher;

// Subclasses add their data. Senders reuse event objects, so a listener that needs one later keeps a copy.
class Event {
public:
    explicit Event(std::string eventType)
        : type(std::move(eventType)) {}
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;
    virtual ~Event() = default;

    // Keeps the event from the ancestors of the current dispatcher, where the sender walks a tree.
    void stopPropagation() { propagationStopped = true; }
    // Also keeps it from the remaining listeners of the current dispatcher.
    void stopImmediatePropagation() { propagationStopped = immediatePropagationStopped = true; }
    // Asks the sender not to do what it would do next.
    void preventDefault() { defaultPrevented = true; }

    std::string type;
    // The dispatcher whose listeners are running.
    WeakRef<EventDispatcher> target;
    bool propagationStopped = false;
    bool immediatePropagationStopped = false;
    bool defaultPrevented = false;
};

// An event that carries one value.
template <class Data>
class DataEvent : public Event {
public:
    DataEvent(std::string eventType, Data eventData)
        : Event(std::move(eventType))
        , data(std::move(eventData)) {}

    Data data;
};
