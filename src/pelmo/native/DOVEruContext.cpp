// The two lines to the maker's native library.
#include "pelmo/native/DOVEruContext.h"

#include "base/Immortal.h"
#include "base/Json.h"
#include "base/Log.h"
#include "platform/services/MakerLibrary.h"
#include "platform/services/NativeExtension.h"

namespace {

struct VideoLine {
    Ref<platform::ExtensionContext> context;
};

Ref<platform::ExtensionContext> openContext(const std::string& type) {
    return platform::NativeExtension::createContext(platform::MakerLibrary::EXTENSION_ID, type);
}

} // namespace

DOVEruContext& DOVEruContext::Instance() {
    return immortal<DOVEruContext>();
}

bool DOVEruContext::Init(const std::string& ktKey, const Value& zezeID) {
    if (_context) return true;
    _context = openContext("DOVEruContext");
    if (!_context) return false;
    _context->onStatus = {this, &DOVEruContext::onStatus};
    call("Initialize", {ktKey, zezeID});
    return true;
}

Value DOVEruContext::call(const std::string& name, const Value::Array& arguments) {
    return _context ? _context->call(name, arguments) : Value(nullptr);
}

void DOVEruContext::onStatus(const std::string& code, const std::string& level) {
    // The level of a push registration is the secret token.
    Log::debug(code == PUSH_REGISTER_SUCCESS ? code : code + " " + level);
    if (code == EVENTTYPE_CONTENT || code == EVENTTYPE_PURCHASE) {
        const Value status = Json::parseOrThrow(level);
        dispatchEvent(DOVeruNativeExtension_Event(code, status["type"].asString(), status["data"].asString()));
    } else {
        dispatchEvent(DOVeruNativeExtension_Event(code, level));
    }
}

bool VideoContext::Init() {
    auto& context = immortal<VideoLine>().context;
    if (context) return true;
    context = openContext("VideoContext");
    if (context) context->call("Init", {});
    return static_cast<bool>(context);
}
