// The GLSL text of each program.
#pragma once

#include "glimmet/GlimProgram.h"

struct ShaderSources {
    std::string vertex;
    std::string fragment;
    // In the order of their numbers.
    std::vector<std::string> attributes;

    static ShaderSources of(GlimProgram::Kind kind);
};
