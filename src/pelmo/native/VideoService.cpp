// The line to the rewarded-video service.
#include "pelmo/native/VideoService.h"

#include "base/Immortal.h"
#include "base/Json.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/core/TolvanePelmo.h"
#include "platform/services/NativeExtension.h"
#include "platform/services/RewardedVideos.h"
#include "zeph/console/Console.h"

namespace VideoService {

namespace {

namespace Videos = platform::RewardedVideos;

// The service pushes its events through onStatus, which either updates hasVideo or hands them to
// onShowEvent.
struct State {
    // Empty until the service has been initialised.
    Ref<platform::ExtensionContext> service;
    Callback<const std::string&, const std::string&> onShowEvent;
    // Changed only by an availability event, so it is false until the first one arrives.
    bool hasVideo = false;
};

State& state() {
    return immortal<State>();
}

// Without a service the request is dropped and the answer is an empty Value, so show, onSuspend
// and onResume may be called before initialisation.
Value call(const std::string& name, const Value::Array& arguments = {}) {
    return state().service ? state().service->call(name, arguments) : Value();
}

// A missing file is parsed as empty text, and text that does not parse becomes an empty Value, so
// neither stops the start of the game.
std::string appKey() {
    const Value keys = Json::parse(GameAssets::readPackagedText("data/video_keys.json").value_or("")).value_or(Value());
    return keys[TolvanePelmo::Environment].asString();
}

// Only the exact payload "true" counts as available; any other text withdraws the video.
void onStatus(const std::string& code, const std::string& payload) {
    Console::info("Rewarded video " + code + ": " + payload);
    if (code != Videos::AVAILABILITY_CHANGED) return state().onShowEvent(code, payload);
    state().hasVideo = payload == "true";
}

// Lets a check log its reason and return false in one statement.
bool refuse(const std::string& reason) {
    Console::info(reason);
    return false;
}

} // namespace

// The callback is stored before onStatus is attached, because onStatus calls it. The user id is
// sent before "init". When the key or the extension is missing the service stays empty, so a later
// call is not turned away as a repeat.
void initializeForUser(const std::string& userID, const Callback<const std::string&, const std::string&>& onShowEvent) {
    if (isInitialized()) return Console::error("The rewarded-video service cannot be initialised again");
    const std::string key = appKey();
    if (key.empty())
        return Console::warning("Rewarded Video not supported in environment " + TolvanePelmo::Environment);
    state().service = platform::NativeExtension::createContext(Videos::EXTENSION_ID);
    if (!state().service) return;
    state().onShowEvent = onShowEvent;
    state().service->onStatus = &onStatus;
    call("setUserId", {userID});
    call("init", {key, "rewardedVideo"});
}

bool isInitialized() {
    return static_cast<bool>(state().service);
}

bool hasRewardVideo() {
    return state().hasVideo;
}

// The local tests come first and spare the bridge a call. If asking the service throws, the error
// is logged and the last reported availability decides alone; otherwise both the service's answer
// and that report must agree.
bool hasVideoAvailable(const std::string& placement) {
    if (!TolvanePelmo::netAvailable() || !isInitialized()) return false;
    try {
        if (call("isPlacementCapped", {placement}).asBool()) return refuse("Placement " + placement + " is capped");
        if (!call("isRewardedVideoAvailable").asBool()) return refuse("No rewarded video is available");
    } catch (const std::exception& error) {
        Console::error("playerCanGetVideo exception, error checking video: ", error);
    }
    return hasRewardVideo();
}

// The answer is JSON in a string. Text that does not parse, and JSON other than an object, both
// become an empty Value.
Value placementInfo(const std::string& placement) {
    const Value info = Json::parse(call("getPlacementInfo", {placement}).asString()).value_or(Value());
    return info.isObject() ? info : Value();
}

void show(const std::string& placement) {
    call("showRewardedVideo", {placement});
}

void onSuspend() {
    call("pause");
}

void onResume() {
    call("resume");
}

} // namespace VideoService
