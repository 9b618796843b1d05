// The desktop's stand-in for the interstitial ad service.
#include "platform/services/Interstitials.h"

#include "platform/services/NativeExtension.h"

namespace platform::Interstitials {

namespace {

// Answers a request to cache or show an ad with a failure status for the same placement, so a
// caller waiting for news gets some; hasInterstitial gives false, and other calls an empty value.
class Service : public ExtensionContext {
public:
    Value call(const std::string& name, const Value::Array& arguments) override {
        if (name == "hasInterstitial") return false;
        if (name == "cacheInterstitial" || name == "showInterstitial") {
            postStatus(FAILED_TO_LOAD, arguments.at(0).asString());
        }
        return {};
    }
};

} // namespace

void install() {
    NativeExtension::install(EXTENSION_ID, [](const std::string&) -> Ref<ExtensionContext> { return make<Service>(); });
}

} // namespace platform::Interstitials
