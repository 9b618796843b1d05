/*
 * Keeps weak references to the objects handed to add, so that tracking does not keep them alive,
 * and counts the living ones by class name when asked.
 */
#include "glimmet/GlimTracker.h"

#include "base/Log.h"

#include <fmt/format.h>

#include <cstdlib>
#include <cxxabi.h>

void GlimTracker::add(const Ref<RefCounted>& object) {
    // Dead entries go, and so does an earlier entry of the same object, so adding it twice counts
    // it once.
    std::erase_if(_objects, [&](const auto& tracked) { return !tracked || tracked.get() == object.get(); });
    _objects.emplace_back(object);
}

std::map<std::string, int> GlimTracker::get() const {
    std::map<std::string, int> counts;
    for (const auto& object : _objects) {
        if (object) ++counts[className(*object.get())];
    }
    return counts;
}

void GlimTracker::print() const {
    Log::debug("***Begin Class Dump");
    for (const auto& [name, count] : get()) Log::debug(fmt::format("Object ({}) with count ({})", name, count));
    Log::debug("***End Class Dump");
}

std::string GlimTracker::className(const RefCounted& object) {
    const char* mangled = typeid(object).name();
    // __cxa_demangle allocates with malloc, hence free; on failure it gives null and the mangled
    // name is returned.
    const std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, nullptr),
                                                          std::free);
    return readable ? readable.get() : mangled;
}
