// The desktop's stand-in for the rewarded-video service.
#include "platform/services/RewardedVideos.h"

#include "base/Json.h"
#include "platform/Timer.h"
#include "platform/services/NativeExtension.h"
#include "platform/services/Sheets.h"

namespace platform::RewardedVideos {

namespace {

// Runs a pretend film as a sheet with a timer. The timer's end posts ENDED and REWARDED and then
// closes, while the skip button closes at once, without a reward. The sheet reference marks a
// running show and makes a second one fail.
constexpr double FILM_MS = 5000;

class Service : public ExtensionContext {
public:
    Value call(const std::string& name, const Value::Array& arguments) override {
        if (name == "isRewardedVideoAvailable") return true;
        if (name == "isPlacementCapped") return false;
        if (name == "getPlacementInfo")
            return Json::write(Value::Object{{"reward_name", "tokens"}, {"reward_amount", 1}});
        if (name == "init") postStatus(AVAILABILITY_CHANGED, "true");
        if (name == "showRewardedVideo") show(arguments.at(0).asString());
        return {};
    }

private:
    void show(const std::string& placement) {
        if (_sheet) return postStatus(SHOW_FAILED, "A video is showing already.");
        _placement = placement;
        _sheet = make<clips::Sprite>();
        _sheet->setName("videoSheet");
        Sheets::wireButton(Sheets::open(*_sheet, "link_videoSheet")->clip("inst_skip"), {this, &Service::close});
        _end = Timer::after(FILM_MS, {this, &Service::finish});
        postStatus(OPENED, placement);
        postStatus(STARTED, placement);
    }

    void finish() {
        // These go out before close, so that the listener has the reward by the time CLOSED
        // arrives. close then takes away the sheet and lets go of the timer.
        postStatus(ENDED, _placement);
        postStatus(REWARDED, Json::write(Value::Object{{"placement_name", _placement}}));
        close();
    }

    void close() {
        // Skip and the timer both lead here, and the first to come clears both references. A later
        // call must stop at this test, as there is no timer left to stop and CLOSED must not be
        // posted twice.
        if (!_sheet) return;
        std::exchange(_end, {})->stop();
        std::exchange(_sheet, {})->removeFromParent();
        postStatus(CLOSED, _placement);
    }

    std::string _placement;
    // Both are set while the film runs.
    Ref<clips::Sprite> _sheet;
    Ref<Timer> _end;
};

} // namespace

void install() {
    NativeExtension::install(EXTENSION_ID, [](const std::string&) -> Ref<ExtensionContext> { return make<Service>(); });
}

} // namespace platform::RewardedVideos
