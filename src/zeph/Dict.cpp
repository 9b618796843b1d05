// A dictionary of nested levels, each falling back to the one around it.
#include "zeph/Dict.h"

#include "base/Text.h"
#include "zeph/Util.h"

#include <algorithm>

namespace {

// Keeps each level as a map whose entries hold a plain value or a nested level. Reads by name try
// the level's own entries, then climb through the parents. Locators are split at the last dot, so
// "a.b.color" walks the levels "a" and "b" and then uses the key "color". Nested levels are owned
// by their entry and point back weakly, which avoids a reference cycle.
std::pair<std::string_view, std::string_view> pathAndKey(std::string_view locator) {
    const size_t dot = locator.rfind('.');
    if (dot == std::string_view::npos) return {{}, locator};
    return {locator.substr(0, dot), locator.substr(dot + 1)};
}

Value::Array asList(const Value& value) {
    return value.isArray() ? value.items() : Value::Array{value};
}

} // namespace

Dict::Dict(const Ref<Dict>& parentDict)
    : _parent(parentDict) {}

Ref<Dict> Dict::fromObject(const Value& object) {
    if (!object.isSet()) return {};
    Ref<Dict> dict = make<Dict>();
    const auto adopt = [&](const std::string& key, const Value& value) {
        if (!value.isObject() && !value.isArray()) return dict->set(key, value);
        const Ref<Dict> nested = fromObject(value);
        nested->_parent = dict;
        dict->_entries[key].level = nested;
    };
    for (const auto& [key, value] : object.members()) adopt(key, value);
    // A list of two becomes the keys "0" and "1".
    for (size_t index = 0; index < object.items().size(); ++index) adopt(std::to_string(index), object.at(index));
    return dict;
}

void Dict::set(std::string_view name, Value value) {
    // Replaces the whole entry, so a nested level held under this name is dropped.
    _entries[std::string(name)] = {std::move(value), {}};
}

void Dict::erase(std::string_view name) {
    _entries.erase(std::string(name));
}

Value Dict::get(std::string_view name, const Value& fallback) const {
    if (const auto found = _entries.find(name); found != _entries.end()) {
        // A level is returned as an object built for this call; a held null ends the search too,
        // hiding the parent's value.
        return found->second.level ? found->second.level->toValue() : found->second.value;
    }
    return _parent ? _parent->get(name, fallback) : fallback;
}

Value Dict::getOne(std::string_view name, const Value& fallback) const {
    if (!has(name)) return _parent ? _parent->getOne(name, fallback) : fallback;
    const Value value = get(name);
    return value.isArray() ? value.at(Util::randUint(static_cast<uint32_t>(value.size()))) : value;
}

std::vector<Value> Dict::getAncestors(std::string_view key) const {
    // The parents' values go in first, so the last element is the one that get would find.
    std::vector<Value> values = _parent ? _parent->getAncestors(key) : std::vector<Value>();
    if (has(key)) values.push_back(get(key));
    return values;
}

Value Dict::getProp(std::string_view locator, const Value& fallback) const {
    const auto [path, key] = pathAndKey(locator);
    // If "a" exists without a level "b", "a.b.color" looks for "color" in "a" and then in its
    // parents.
    return level(path)->get(key, fallback);
}

void Dict::setProp(std::string_view locator, Value value) {
    const auto [path, key] = pathAndKey(locator);
    Ref<Dict> current = this;
    for (const std::string& name : Util::split(path, ".")) {
        // A held null also gives way to a new level. Only levels that existed before can throw
        // here, so a refused write leaves nothing half made.
        if (!current->ownLevel(name)) current->_entries[name] = {{}, make<Dict>(current)};
        current = current->ownLevel(name);
    }
    current->set(key, std::move(value));
}

Ref<const Dict> Dict::level(std::string_view path) const {
    Ref<const Dict> current = this;
    for (const std::string& name : Util::split(path, ".")) {
        const Ref<Dict> nested = current->ownLevel(name);
        if (!nested) break;
        current = nested;
    }
    return current;
}

void Dict::add(std::string_view name, const Value& value) {
    // Only this level counts: a parent's value is not merged but hidden by the new entry.
    if (!has(name)) return set(name, value);
    Value::Array list = asList(get(name));
    std::ranges::copy(asList(value), std::back_inserter(list));
    set(name, std::move(list));
}

void Dict::removeOne(std::string_view name, const Value& value) {
    const auto found = _entries.find(name);
    if (found == _entries.end()) return;
    Value& held = found->second.value;
    if (held.isArray()) {
        // A list that runs empty stays as an entry and goes on hiding the parent's.
        if (value.asBool()) Util::arrayRemove(held.editItems(), value);
    } else if (held == value) {
        _entries.erase(found);
    }
}

std::string Dict::toStringRaw() const {
    std::vector<std::string> texts;
    texts.reserve(_entries.size());
    for (const auto& [key, entry] : _entries) {
        texts.push_back(key + ":" + (entry.level ? entry.level->toString() : entry.value.asString("null")));
    }
    // The map's key order is not enough, as the colon takes part: "10:x" sorts before "1:x".
    std::ranges::sort(texts);
    return Text::join(texts, ", ");
}

Ref<Dict> Dict::ownLevel(std::string_view name) const {
    const auto found = _entries.find(name);
    if (found == _entries.end()) return {};
    // Entries with a level leave their value unset, so a set value means a plain one.
    if (found->second.value.isSet()) throw std::invalid_argument("\"" + found->first + "\" is not a Dict");
    return found->second.level;
}

Value Dict::toValue() const {
    Value object = Value::Object();
    for (const auto& [key, entry] : _entries) object.set(key, get(key));
    return object;
}
