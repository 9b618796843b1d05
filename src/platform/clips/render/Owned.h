// Ownership of an object of a C library.
#pragma once

#include <memory>

namespace clips {

template <auto Release>
struct Releaser {
    template <class T>
    void operator()(T* object) const {
        Release(object);
    }
};

template <class T, auto Release>
using Owned = std::unique_ptr<T, Releaser<Release>>;

} // namespace clips
