// The two lines to the maker's native library, and the events that come up them.
#pragma once

#include "base/EventDispatcher.h"
#include "base/Value.h"

namespace platform {
class ExtensionContext;
}

// A status of the library. The type is its code; `eventType` is its level text, or the name of the content or
// purchase event.
struct DOVeruNativeExtension_Event : Event {
    DOVeruNativeExtension_Event(std::string code, std::string level, std::string data = {})
        : Event(std::move(code))
        , eventType(std::move(level))
        , jsonString(std::move(data)) {}

    std::string eventType;
    // The data of a content event.
    std::string jsonString;
};

class DOVEruContext : public EventDispatcher {
public:
    static constexpr const char* EVENTTYPE_CONTENT = "CONTENT_EVENT";
    static constexpr const char* EVENTTYPE_MANAGER = "MANAGER_EVENT";
    static constexpr const char* EVENTTYPE_PURCHASE = "PURCHASE_EVENT";
    static constexpr const char* PUSH_REGISTER_SUCCESS = "PUSH_REGISTER_SUCCESS";
    static constexpr const char* PUSH_MESSAGE = "PUSH_MESSAGE";

    static DOVEruContext& Instance();

    // Opens the context once. False when the library is missing; a later call tries again.
    bool Init(const std::string& ktKey, const Value& zezeID);
    // While the context is not open, does nothing and answers null.
    Value call(const std::string& name, const Value::Array& arguments = {});

private:
    void onStatus(const std::string& code, const std::string& level);

    Ref<platform::ExtensionContext> _context;
};

// The library's video player, which the game starts and never uses.
namespace VideoContext {

bool Init();

} // namespace VideoContext
