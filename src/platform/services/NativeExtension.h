// The bridge to native services. On a desktop each of them is a stand-in from this folder.
#pragma once

#include "base/Callback.h"
#include "base/Value.h"

namespace platform {

// One open line to a service: calls go down by name and return at once, news comes up as status events.
class ExtensionContext : public RefCounted {
public:
    // Absent for a call without a result.
    virtual Value call(const std::string& name, const Value::Array& arguments) = 0;

    // Told the code and the level text of each status event.
    Callback<const std::string&, const std::string&> onStatus;

protected:
    // Delivered between frames and in order, never inside the call that caused it.
    void postStatus(std::string code, std::string level);
};

namespace NativeExtension {

// May give nothing, as when the service is missing.
using Factory = std::function<Ref<ExtensionContext>(const std::string& contextType)>;

// Installs a service, in place of any other of that id.
void install(const std::string& extensionID, Factory factory);
bool isInstalled(const std::string& extensionID);
// Empty when the service is not installed or lacks that type of context.
Ref<ExtensionContext> createContext(const std::string& extensionID, const std::string& contextType = {});

} // namespace NativeExtension

} // namespace platform
