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
    // Higher priorities run first, equal ones in the order of adding. Adding a listener twice keeps one.
    void addEventListener(std::string_view type, const Listener& listener, int priority = 0);
    // As addEventListener, ended by the handle as well; listening again with the same listener and type hands the
    // registration to the new handle and keeps its place.
    Subscription listen(std::string_view type, const Listener& listener, int priority = 0);
    void removeEventListener(std::string_view type, const Listener& listener);
    void removeAllEventListeners();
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

    std::vector<Entry> _entries;
    unsigned _serial = 0;
};
