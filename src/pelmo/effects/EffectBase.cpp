// The base of effects that loop on one element until they are stopped.
#include "pelmo/effects/EffectBase.h"

#include "base/Immortal.h"
#include "zeph/TimeMan.h"

#include <map>

namespace {

using RunningEffects = std::map<std::pair<std::type_index, const GlimElement*>, WeakRef<EffectBase>>;

// Keyed by class and element, so one element can run a Pulse and a Buzz together, but not two of a
// kind.
RunningEffects& running() {
    return immortal<RunningEffects>();
}

} // namespace

EffectBase::EffectBase(Ref<GlimElement> obj, double time, const Callback<>& onComplete)
    : Obj(std::move(obj))
    , Done(!Obj)
    , _time(time)
    , _onComplete(Obj ? onComplete.retained() : Callback<>()) {}

// Not done in the constructor, where typeid(*this) would still give EffectBase and not the class
// of the effect.
void EffectBase::afterConstruction() {
    if (Done) return;
    // The scheduler drops effects unended when it is cleared.
    std::erase_if(running(), [](const auto& entry) { return !entry.second.lock(); });
    running()[{typeid(*this), Obj.get()}] = Ref<EffectBase>(this);
    _frames = TimeMan::frameListen({this, &EffectBase::advance});
}

void EffectBase::endRunning(std::type_index kind, const GlimElement& obj) {
    const auto found = running().find({kind, &obj});
    if (found == running().end()) return;
    // Uses onDone and not stop, since stop may let the effect run on.
    if (const Ref<EffectBase> effect = found->second.lock()) effect->onDone();
}

void EffectBase::onDone() {
    if (std::exchange(Done, true)) return;
    // Dropping the subscription may release the last other reference.
    const Ref<EffectBase> self(this);
    _frames.reset();
    restore();
    // Erased before the completion runs, which may start the same effect again; erasing later
    // would remove the new entry.
    running().erase({typeid(*this), Obj.get()});
    _onComplete.callOnce();
}

void EffectBase::advance(const UpdateEvent& event) {
    _currTime += event.UpdateIdealDelta;
    // With FOREVER the limit is infinity, which the sum does not reach.
    _currTime >= _time ? onDone() : onFrameUpdate(event);
}
