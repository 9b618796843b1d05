// The loading screen. It runs on platform timers, being up before the scheduler is.
#include "pelmo/app/LoadingScreen.h"

#include "base/Immortal.h"
#include "pelmo/app/Splash.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "platform/Timer.h"
#include "platform/clips/Library.h"
#include "platform/clips/TextField.h"
#include "zeph/AppBase.h"
#include "zeph/Util.h"
#include "zeph/UtilDisplay.h"

#include <optional>

namespace LoadingScreen {
namespace {

// Seconds.
constexpr double MIN_BLURB_TIME = 2;

struct State {
    // From show() to clear(), whether or not its clip is built yet.
    bool up = false;
    bool showPresents = false;
    std::optional<std::string> fixedLine;
    Ref<clips::MovieClip> clip;
    std::vector<std::string> tips;
    size_t currentTip = 0;
    Ref<platform::Timer> rotation;
};

std::vector<std::string> readTips() {
    std::vector<std::string> tips;
    const auto nextKey = [&] { return "LOADING_BLURB_" + std::to_string(tips.size() + 1); };
    while (L.has(nextKey())) tips.push_back(L[nextKey()]);
    if (tips.empty()) tips.emplace_back();
    return tips;
}

void showLine(const std::string& text) {
    if (const auto& clip = immortal<State>().clip) Util::setText(clip->field("inst_tipBar.inst_text.inst_text"), text);
}

void showNextTip() {
    State& state = immortal<State>();
    showLine(state.tips[state.currentTip]);
    state.currentTip = (state.currentTip + 1) % state.tips.size();
}

void stopRotation() {
    if (const auto timer = std::exchange(immortal<State>().rotation, nullptr)) timer->stop();
}

// Beneath what the overlay already holds when it comes late, as it would have been had it come at once.
void build(bool late) {
    State& state = immortal<State>();
    if (!state.up || state.clip) return;
    state.clip = clips::Library::create("link_SummaryLoading");
    Util::stopAll(state.clip);
    state.clip->setName("loadingScreen");
    state.clip->setPosition({AppBase::ScreenWidth / 2.0, AppBase::ScreenHeight / 2.0});
    late ? TolvanePelmo::ModalOverlay->addChildAt(state.clip, 0) : TolvanePelmo::ModalOverlay->addChild(state.clip);

    const auto presents = state.clip->field("inst_TVPresents");
    Util::setText(presents, L["HALCREST_PRESENTS"]);
    presents->setVisible(state.showPresents);

    state.tips = readTips();
    Util::arrayShuffle(state.tips);
    if (state.fixedLine) return showLine(*state.fixedLine);
    showNextTip();
    state.rotation = platform::Timer::every(MIN_BLURB_TIME * 1000, &showNextTip);
}

} // namespace

void show(bool showPresents) {
    State& state = immortal<State>();
    if (state.up) return;
    state.up = true;
    state.showPresents = showPresents;
    state.fixedLine.reset();
    // Nothing shows through the splash, and the first picture need not wait for this one.
    if (Splash::isUp()) return Splash::afterPicture([] { build(true); });
    build(false);
}

void clear() {
    immortal<State>().up = false;
    stopRotation();
    if (const auto clip = std::exchange(immortal<State>().clip, nullptr)) clip->removeFromParent();
}

void advance(const Callback<>& next) {
    if (immortal<State>().up) {
        platform::post(next);
    } else {
        next();
    }
}

void setLoadingText(const std::string& text) {
    immortal<State>().fixedLine = text;
    stopRotation();
    showLine(text);
}

} // namespace LoadingScreen
