// A debugging aid that counts, by class, the objects put into it that are still alive.
#pragma once

#include "base/Ref.h"

#include <map>
#include <string>
#include <vector>

class GlimTracker {
public:
    void add(const Ref<RefCounted>& object);
    std::map<std::string, int> get() const;
    // Writes the counts to the debug log.
    void print() const;

    static std::string className(const RefCounted& object);

private:
    std::vector<WeakRef<RefCounted>> _objects;
};
