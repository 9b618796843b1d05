// An object that others can listen to.
#pragma once

#include "base/Callback.h"
#include "base/Event.h"
#include "base/Subscription.h"

#include <string>
#include <string_view>
#include <vector>

// Takes no argument, an Event&, or a reference to the event's own class.
using Listener = Callback<Event&>;

// Listening keeps nobody alive: a listener whose owner has gone is skipped. A dispatch calls the listeners that were
// there when it began and are still there when their turn comes, and holds the dispatcher while it runs.
class EventDispatcher : public RefCounted {
public:
    // Higher priorities run first, equal ones in the order of adding. The listening lasts until the handle ends it, so
    // its owner keeps the handle: in a member where it stops before the owner goes, or by keep() for the owner's life.
    // Adding the same listener for the same type again keeps the one registration, in its place, and hands it to the
    // newer handle.
    Subscription addEventListener(std::string_view type, const Listener& listener, int priority = 0);
    // Holds a listening, here or on another dispatcher, until this object goes.
    void keep(Subscription listening);
    bool hasEventListener(std::string_view type) const;
    // The event types of the listeners whose owners still exist, once for each listener; for leak checks.
    std::vector<std::string> listenedTypes() const;

    // False when a listener prevented the default. An exception from a listener reaches the caller.
    bool dispatchEvent(Event& event);
    bool dispatchEvent(Event&& event) { return dispatchEvent(event); }
    bool dispatchEvent(std::string_view type);

private:
    struct Entry {
        std::string type;
        Listener listener;
        int priority;
        // Which handle may end it; 0 for none.
        unsigned serial = 0;
    };

    bool holds(std::string_view type, const Listener& listener) const;
    void end(std::string_view type, const Listener& listener, unsigned serial);
    void removeEventListener(std::string_view type, const Listener& listener);

    std::vector<Entry> _entries;
    unsigned _serial = 0;
    // Destroyed before the entries, while this object's own listenings still find it empty and end nothing.
    std::vector<Subscription> _kept;
};
