// A looping test subject that shows the name of a map type.
#pragma once

#include "pelmo/effects/animation/InstanceNamedAnimation.h"

class TestAnimation : public InstanceNamedAnimation {
public:
    explicit TestAnimation(const std::string& mapType);
};
