/*
 * Scales the filters in a display tree and can put the old ones back. scaleTree treats one object
 * and passes it to scaleChildFilters, which calls scaleTree for each child, so the two recurse
 * until an object is no sprite. With a change list, each old set is recorded before it is
 * replaced; ScaledFilters keeps such a list and replays it when destroyed.
 */
#include "glimmet/convert/ScaledFilters.h"

#include "base/Numbers.h"
#include "platform/clips/Sprite.h"

#include <ranges>

namespace {

void scaleTree(const Ref<clips::DisplayObject>& object, double scale, bool optimizeBlurs,
               GlimUtils::FilterChanges* changes) {
    if (!object->filters().empty()) {
        if (changes) changes->emplace_back(object, object->filters());
        object->setFilters(GlimUtils::scaleFilters(object->filters(), scale, optimizeBlurs));
    }
    GlimUtils::scaleChildFilters(object, scale, optimizeBlurs, changes);
}

} // namespace

clips::Filters GlimUtils::scaleFilters(const clips::Filters& filters, double scale, bool optimizeBlurs) {
    clips::Filters scaled;
    for (const clips::Filter& filter : filters) {
        clips::Filter& copy = scaled.emplace_back(filter.scaled(scale));
        if (!optimizeBlurs) continue;
        copy.blurX = getNextPowerOfTwo(toUint(copy.blurX));
        copy.blurY = getNextPowerOfTwo(toUint(copy.blurY));
    }
    return scaled;
}

void GlimUtils::scaleChildFilters(const Ref<clips::DisplayObject>& container, double scale, bool optimizeBlurs,
                                  FilterChanges* changes) {
    const auto sprite = container.as<clips::Sprite>();
    if (!sprite) return;
    for (const auto& child : sprite->children() | std::views::reverse) scaleTree(child, scale, optimizeBlurs, changes);
}

ScaledFilters::ScaledFilters(const Ref<clips::DisplayObject>& object, double scale) {
    // At scale 1 nothing is recorded, so the destructor has nothing to restore.
    if (scale != 1) scaleTree(object, scale, false, &_changes);
}

ScaledFilters::~ScaledFilters() {
    // Undone newest first, so that an object recorded twice would end with its oldest filters.
    for (auto& [object, filters] : _changes | std::views::reverse) object->setFilters(std::move(filters));
}
