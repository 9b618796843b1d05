// A native service that notes its calls and says what a test tells it to.
#pragma once

#include "platform/services/NativeExtension.h"

class FakeService : public platform::ExtensionContext {
public:
    explicit FakeService(const std::string& extensionID) {
        platform::NativeExtension::install(
            extensionID, [self = Ref<platform::ExtensionContext>(this)](const std::string&) { return self; });
    }

    Value call(const std::string& name, const Value::Array& arguments) override {
        calls[name].emplace_back(arguments);
        return results[name];
    }

    // Answers the latest call of that name, whose last argument is its response id.
    void answer(const std::string& name, const std::string& text) {
        onStatus(calls.at(name).back().items().back().asString(), text);
    }

    // By name: the argument lists in order, and what is returned.
    std::map<std::string, std::vector<Value>> calls;
    Value results;
};
