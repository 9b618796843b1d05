// A dictionary of nested levels, each falling back to the one around it.
#pragma once

#include "base/Ref.h"
#include "base/Value.h"

#include <map>
#include <string>
#include <vector>

// For style sheets and the like; where no fallback is needed a standard map serves. A key holds either a value or a
// nested level, and counts as held even when its value is null. A level does not keep its parent alive.
class Dict : public RefCounted {
public:
    explicit Dict(const Ref<Dict>& parentDict = {});

    // Objects and lists inside become nested levels, lists keyed by index. Empty for a value that is not set.
    static Ref<Dict> fromObject(const Value& object);

    bool has(std::string_view name) const { return _entries.contains(name); }
    void set(std::string_view name, Value value);
    void erase(std::string_view name);

    // These search the parents too.
    Value get(std::string_view name, const Value& fallback = {}) const;
    // Of a list, one element at random.
    Value getOne(std::string_view name, const Value& fallback = {}) const;
    // The values of the key at every level that holds it, outermost first.
    std::vector<Value> getAncestors(std::string_view key) const;

    // A locator is "level.level.key"; one that leads through a plain value throws. Reading stops at the deepest level
    // that exists, and writing makes the missing ones.
    Value getProp(std::string_view locator, const Value& fallback = {}) const;
    void setProp(std::string_view locator, Value value);
    // The deepest level that exists along "level.level".
    Ref<const Dict> level(std::string_view path) const;

    // A second value turns the entry into a list.
    void add(std::string_view name, const Value& value);
    void removeOne(std::string_view name, const Value& value);

    std::string toString() const { return "Dict(" + toStringRaw() + ")"; }
    std::string toStringRaw() const;

private:
    struct Entry {
        Value value;
        Ref<Dict> level;
    };

    Ref<Dict> ownLevel(std::string_view name) const;
    Value toValue() const;

    WeakRef<Dict> _parent;
    std::map<std::string, Entry, std::less<>> _entries;
};
