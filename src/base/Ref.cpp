// The counting behind Ref and WeakRef.
#include "base/Ref.h"

namespace {
int liveObjects = 0;

void dropHandle(detail::Life* life) noexcept {
    if (--life->handles == 0) delete life;
}
} // namespace

EmptyRefError::EmptyRefError()
    : std::logic_error("Used an empty reference") {}

void detail::throwEmptyRef() {
    throw EmptyRefError();
}

detail::Handle::Handle(Life* life, bool strong) noexcept
    : _life(life)
    , _strong(strong) {
    if (!_life) return;
    ++_life->handles;
    if (_strong) ++_life->strong;
}

detail::Handle::~Handle() {
    if (!_life) return;
    // The object reads as gone before its destructor starts, so nothing can revive it from there.
    if (_strong && --_life->strong == 0) delete std::exchange(_life->object, nullptr);
    dropHandle(_life);
}

RefCounted::RefCounted()
    : _life(new detail::Life{this}) {
    ++liveObjects;
}

RefCounted::~RefCounted() {
    --liveObjects;
    _life->object = nullptr;
    dropHandle(_life);
}

int RefCounted::liveCount() {
    return liveObjects;
}
