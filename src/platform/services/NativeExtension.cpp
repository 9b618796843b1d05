// The bridge to native services.
#include "platform/services/NativeExtension.h"

#include "base/Immortal.h"
#include "platform/Timer.h"

namespace platform {

namespace {

// Maps each extension id to a factory; createContext returns whatever the factory gives for the
// context type, which may be null.
struct Extensions {
    std::map<std::string, NativeExtension::Factory> factories;
};

} // namespace

void ExtensionContext::postStatus(std::string code, std::string level) {
    // onStatus is read when the task runs, so a listener set just after the call still hears it.
    // The task owns its texts, as the caller has returned by then.
    post({this, [this, code = std::move(code), level = std::move(level)] { onStatus(code, level); }});
}

void NativeExtension::install(const std::string& extensionID, Factory factory) {
    immortal<Extensions>().factories[extensionID] = std::move(factory);
}

bool NativeExtension::isInstalled(const std::string& extensionID) {
    return immortal<Extensions>().factories.contains(extensionID);
}

Ref<ExtensionContext> NativeExtension::createContext(const std::string& extensionID, const std::string& contextType) {
    const auto& factories = immortal<Extensions>().factories;
    const auto found = factories.find(extensionID);
    return found == factories.end() ? nullptr : found->second(contextType);
}

} // namespace platform
