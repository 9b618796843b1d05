// The counting behind Ref and WeakRef.
#include "base/Ref.h"

#include <unordered_set>

namespace {
int liveObjects = 0;
bool tracking = false;

std::unordered_set<const RefCounted*>& tracked() {
    static std::unordered_set<const RefCounted*> objects;
    return objects;
}

void dropHandle(detail::Life* life) noexcept {
    // The object itself counts as one handle, so Life goes only when the object and every Ref and
    // WeakRef to it have gone.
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
    // A handle may be made on a Life whose object has gone, as WeakRef::lock does. It is counted
    // like any other, and when it goes the delete in the destructor receives null.
    if (!_life) return;
    ++_life->handles;
    if (_strong) ++_life->strong;
}

detail::Handle::~Handle() {
    if (!_life) return;
    // The object reads as gone before its destructor starts, so nothing can revive it from there.
    if (_strong && --_life->strong == 0) delete std::exchange(_life->object, nullptr);
    // This handle's own count is given up last, because deleting the object drops the object's
    // count on the same Life.
    dropHandle(_life);
}

RefCounted::RefCounted()
    : _life(new detail::Life{this}) {
    ++liveObjects;
    if (tracking) tracked().insert(this);
}

RefCounted::~RefCounted() {
    --liveObjects;
    if (tracking) tracked().erase(this);
    // Needed for objects that no handle deletes, such as locals and statics: handles that outlive
    // them then read as empty.
    _life->object = nullptr;
    dropHandle(_life);
}

int RefCounted::liveCount() {
    return liveObjects;
}

void RefCounted::trackLive() {
    tracking = true;
}

void RefCounted::forEachLive(const std::function<void(const RefCounted&)>& visit) {
    for (const RefCounted* object : tracked()) visit(*object);
}
