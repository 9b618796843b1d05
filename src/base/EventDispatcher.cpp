// An object that others can listen to.
#include "base/EventDispatcher.h"

#include "base/CallbackName.h"

#include <algorithm>

Subscription EventDispatcher::addEventListener(std::string_view type, const Listener& listener, int priority) {
    if (!listener) return {};
    auto found = std::ranges::find_if(
        _entries, [&](const Entry& entry) { return entry.listener == listener && entry.type == type; });
    if (found == _entries.end()) {
        // Expired listeners are swept only when a new entry goes in. This comes before the search
        // for a place, since erasing invalidates iterators.
        std::erase_if(_entries, [](const Entry& entry) { return entry.listener.expired(); });
        // Stops at the first lower priority, so equal ones keep their order: with 5, 0, 0 present,
        // a 3 goes after the 5 and another 0 goes last.
        const auto place =
            std::ranges::find_if(_entries, [&](const Entry& entry) { return entry.priority < priority; });
        found = _entries.insert(place, {std::string(type), listener, priority});
    }
    // A repeated add renews the serial too, so the older handle no longer matches in end() and
    // cannot stop the newer listening.
    found->serial = ++_serial;
    return Subscription([dispatcher = WeakRef<EventDispatcher>(this), type = std::string(type),
                         listener = nameOf(listener), serial = _serial] {
        // The dispatcher is held weakly, so a handle may outlive it and then ends nothing.
        if (const Ref<EventDispatcher> alive = dispatcher.lock()) alive->end(type, listener, serial);
    });
}

void EventDispatcher::keep(Subscription listening) {
    if (listening) _kept.push_back(std::move(listening));
}

void EventDispatcher::end(std::string_view type, const Listener& listener, unsigned serial) {
    const auto found = std::ranges::find_if(_entries, [&](const Entry& entry) {
        return entry.serial == serial && entry.listener == listener && entry.type == type;
    });
    if (found != _entries.end()) removeEventListener(type, listener);
}

void EventDispatcher::removeEventListener(std::string_view type, const Listener& listener) {
    const auto found = std::ranges::find_if(
        _entries, [&](const Entry& entry) { return entry.listener == listener && entry.type == type; });
    if (found == _entries.end()) return;
    // A closure may own objects whose destructors come back here, so it dies after the list is whole again.
    const Listener removed = found->listener;
    _entries.erase(found);
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
    return std::ranges::any_of(_entries,
                               [&](const Entry& entry) { return entry.type == type && !entry.listener.expired(); });
}

std::vector<std::string> EventDispatcher::listenedTypes() const {
    std::vector<std::string> types;
    for (const Entry& entry : _entries) {
        if (!entry.listener.expired()) types.push_back(entry.type);
    }
    return types;
}

bool EventDispatcher::dispatchEvent(Event& event) {
    // Copies, because a listener may add or remove entries while it runs, which would invalidate
    // iterators into `_entries`.
    std::vector<Listener> snapshot;
    for (const Entry& entry : _entries) {
        if (entry.type == event.type) snapshot.push_back(entry.listener);
    }

    // A listener may drop the last other reference to this dispatcher, and the loop still needs
    // its entries.
    const Ref<EventDispatcher> self = this;
    event.target = this;
    // Only this flag is reset for a reused event; `propagationStopped` and `defaultPrevented` keep
    // what earlier dispatches set.
    event.immediatePropagationStopped = false;
    for (const Listener& listener : snapshot) {
        // An earlier listener may have removed this one. The test is by equality, so one removed
        // and added again meanwhile is still called.
        if (!holds(event.type, listener)) continue;
        // Set again for each listener, as the previous one may have sent the same event through
        // another dispatcher, which sets its own target.
        event.target = this;
        listener(event);
        if (event.immediatePropagationStopped) break;
    }
    return !event.defaultPrevented;
}

bool EventDispatcher::dispatchEvent(std::string_view type) {
    // Without a live listener nothing can prevent the default, so the answer is true and no event
    // is built.
    return !hasEventListener(type) || dispatchEvent(Event(std::string(type)));
}

bool EventDispatcher::holds(std::string_view type, const Listener& listener) const {
    return std::ranges::any_of(_entries,
                               [&](const Entry& entry) { return entry.listener == listener && entry.type == type; });
}
