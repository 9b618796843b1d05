// A callback's name: what a handle keeps to end a listening later.
#pragma once

#include "base/Callback.h"

// Equal to the callback, and holding its owner weakly whatever the callback does: a handle that held a retained
// listener as the listening itself holds it would keep the listener's owner alive through the owner's own handle, for
// good, or after the dispatcher had gone.
template <class... Args>
Callback<Args...> nameOf(const Callback<Args...>& callback) {
    struct Name : Callback<Args...> {
        explicit Name(const Callback<Args...>& named)
            : Callback<Args...>(named) {
            this->_owner = {this->_owner.life(), false};
        }
    };
    return Name(callback);
}
