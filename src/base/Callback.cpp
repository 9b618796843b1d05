// The identity of a Callback.
#include "base/Callback.h"

#include <string_view>

bool detail::CallbackBase::operator==(const CallbackBase& other) const noexcept {
    // Whether the owner is held weakly or strongly is not compared, so a retained copy equals its
    // original. Closures match by address, not content.
    return _owner.life() == other._owner.life() && _code == other._code && _closure == other._closure;
}

size_t detail::CallbackBase::hash() const noexcept {
    const std::hash<const void*> address;
    return std::hash<std::string_view>()({_code.data(), _code.size()}) ^ address(_owner.life()) ^
           address(_closure.get());
}
