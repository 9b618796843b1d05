// A callback that an object keeps in itself until it calls it.
#pragma once

#include "base/Callback.h"

// Retained, so that the callback's owner lives until the call, unless that owner is the holder itself: a retained copy
// would then keep its holder alive through its own member, for good once whatever was to call it had gone without.
template <class... Args>
Callback<Args...> heldBy(const RefCounted* holder, const Callback<Args...>& callback) {
    return callback.owner() == holder ? callback : callback.retained();
}
