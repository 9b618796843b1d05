#include "pelmo/table/helpers/Powerups.h"

#include "base/Log.h"

#include <algorithm>

void Powerups::decrement() {
    if (_count == 0) Log::debug("Removed too many powerups from powerup pause");
    _count = std::max(_count - 1, 0);

    // A callback may take the hold again, and queue itself: the rest then waits for that hold too.
    const Ref<Powerups> self = this;
    while (_count == 0 && !_waiting.empty()) {
        const Callback<> next = _waiting.front();
        _waiting.pop_front();
        next();
    }
}

void Powerups::setCallback(const Callback<>& callback) {
    if (_count == 0) return callback();
    if (callback) _waiting.push_back(callback);
}

void Powerups::removeCallback(const Callback<>& callback) {
    const auto found = std::ranges::find(_waiting, callback);
    if (found != _waiting.end()) _waiting.erase(found);
}
