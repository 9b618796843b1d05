// How a lower floor asks something of a higher one.
#pragma once

// Base of every port. A port's own method bodies say what happens when nobody is plugged in, as in the tests of a
// low floor: they do nothing, and run any completion. The owner of the feature overrides them all, and app/ plugs it
// in.
//
//     HoleInPlay::port().score()
template <class Interface>
class Port {
public:
    Port() = default;
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;

    virtual ~Port() {
        if (_plugged == this) _plugged = nullptr;
    }

    static Interface& port() {
        static Interface nobody;
        return _plugged ? static_cast<Interface&>(*_plugged) : nobody;
    }

    // The implementation answers until it is destroyed or another is plugged in.
    static void plug(Interface& implementation) { _plugged = &implementation; }

private:
    static inline Port* _plugged = nullptr;
};
