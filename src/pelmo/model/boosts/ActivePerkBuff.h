// One perk or buff that is running.
#pragma once

#include "base/Ref.h"

class ActivePerkBuff : public RefCounted {
public:
    // The amount of its definition.
    double getValue() const;
};
