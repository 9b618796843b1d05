// A handle on a listener: the listening ends when the handle is reset, assigned over or destroyed.
#pragma once

#include <functional>
#include <utility>

//     _frames = TimeMan::frameListen({this, &Shake::onFrameUpdate});
//     _frames.reset();   // or let the handle go with its holder
//
// A handle can be moved, not copied. Listening with the same listener again hands the one registration to the newer
// handle, so the older one ends nothing; assigning the newer over the older therefore keeps the listener.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> end)
        : _end(std::move(end)) {}
    Subscription(Subscription&& other) noexcept
        : _end(std::exchange(other._end, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            // The new one is taken first, so that ending the old one may reach back into this handle.
            std::function<void()> ended = std::exchange(_end, std::exchange(other._end, {}));
            if (ended) ended();
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    // Ends the listening now; a second reset does nothing.
    void reset() {
        if (std::function<void()> ended = std::exchange(_end, {})) ended();
    }

    // Whether the handle still holds a listening to end. The listener may have been removed by other means.
    explicit operator bool() const noexcept { return static_cast<bool>(_end); }

private:
    std::function<void()> _end;
};
