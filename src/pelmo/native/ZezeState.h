// What the source files of ZezeRerovivad share.
#pragma once

#include "base/Immortal.h"
#include "pelmo/native/Zeze.h"

namespace ZezeRerovivad {

struct State {
    // Empty until the first init has answered.
    Ref<Zeze> ZezeInst;
    Value Profile;
    // By user id.
    Value UserCache;
};

inline State& state() {
    return immortal<State>();
}

} // namespace ZezeRerovivad
