// Scales the filters of a display object and of all below it, for as long as this lives.
#pragma once

#include "glimmet/GlimUtils.h"

class ScaledFilters {
public:
    ScaledFilters(const Ref<clips::DisplayObject>& object, double scale);
    ~ScaledFilters();
    ScaledFilters(const ScaledFilters&) = delete;
    ScaledFilters& operator=(const ScaledFilters&) = delete;

private:
    GlimUtils::FilterChanges _changes;
};
