// Puts the launch picture up and takes it down, by the platform's clock.
#include "pelmo/app/Splash.h"

#include "base/Immortal.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/core/TolvanePelmo.h"
#include "platform/Clock.h"
#include "platform/Timer.h"
#include "platform/clips/Picture.h"
#include "platform/clips/Stage.h"
#include "zeph/console/Console.h"
#include "zeph/res/ResLoader.h"

#include <algorithm>
#include <fmt/format.h>

namespace Splash {
namespace {

// Covers the stage with a black sprite and a picture, and keeps the one State that all these
// functions share. The splash counts as up exactly while State holds a cover. showTVLSplash makes
// the cover and adds the picture in the same call, hideTVLSplash only arms a timer, and
// removeCover does the taking down when that fires. Callbacks given meanwhile wait in State or are
// posted; without a cover they run at once.
constexpr int LARGE_STAGE_WIDTH = 1600;

struct State {
    Ref<clips::Sprite> cover;
    // Milliseconds on platform::Clock, the earliest time at which the cover may go.
    double hideTime = 0;
    Callback<> onGone;
    bool pictureTried = false;
    std::vector<Callback<>> afterPicture;
    std::optional<std::vector<std::string>> loadsLeft;
};

// A null bitmap still counts as tried and still releases the waiting callbacks, so a picture that
// fails to load holds nothing up. The flag is set first: from then on afterPicture posts directly
// and no longer adds to the list emptied here.
void addPicture(Ref<clips::Bitmap> bitmap) {
    State& state = immortal<State>();
    state.pictureTried = true;
    // This turn's frame draws the picture first.
    for (const Callback<>& callback : std::exchange(state.afterPicture, {})) platform::post(callback);
    const auto& cover = state.cover;
    if (!bitmap || !cover) return;
    const double width = TolvanePelmo::StageWidth;
    const double height = TolvanePelmo::StageHeight;
    const auto picture = make<clips::Picture>(bitmap);
    // The larger ratio fills the stage and lets the other side overflow. An 800 by 600 picture on
    // a 1000 by 500 stage takes 1.25 rather than 0.83, and becomes 1000 by 750.
    picture->setScale(std::max(width / bitmap->width(), height / bitmap->height()));
    picture->setPosition({(width - picture->width()) / 2, (height - picture->height()) / 2});
    cover->addChild(picture);
}

// The cover leaves State before any callback runs, so isUp already answers false inside them. The
// overlay is shown again before onGone, whose callback thus finds the game visible.
void removeCover() {
    State& state = immortal<State>();
    // Whatever is still loading now shows late, behind the intro and the map.
    state.loadsLeft = ResLoader::outstanding();
    Console::info(fmt::format("The splash ends with {} loads outstanding", state.loadsLeft->size()));
    if (const auto cover = std::exchange(state.cover, nullptr)) cover->removeFromParent();
    for (const Callback<>& callback : std::exchange(state.afterPicture, {})) callback();
    TolvanePelmo::ModalOverlay->setVisible(true);
    state.onGone.callOnce();
}

} // namespace

void showTVLSplash(double minSeconds) {
    State& state = immortal<State>();
    if (state.cover) return;
    // Nothing shows through the cover, so what lies beneath need not be painted.
    TolvanePelmo::ModalOverlay->setVisible(false);
    state.cover = make<clips::Sprite>();
    state.cover->setName("splash");
    state.cover->graphics().fillRect({0, 0, TolvanePelmo::StageWidth, TolvanePelmo::StageHeight}, 0x000000);
    clips::Stage::instance().addChild(state.cover);
    state.hideTime = platform::Clock::milliseconds() + minSeconds * 1000;

    const bool large = TolvanePelmo::StageWidth >= LARGE_STAGE_WIDTH;
    // Decoded at once, so that the first frame drawn shows it rather than the black cover.
    addPicture(GameAssets::readBitmapAsset(large ? "dovEru/Default-Landscape@2x~ipad.png"
                                                 : "dovEru/Default-Landscape~ipad.png"));
}

void hideTVLSplash() {
    // With a hide time of 7000, a call at 6500 waits 500 ms, and one at 8000 waits the minimum of
    // 1 ms. The removal thus comes from the timer, not from within this call.
    const State& state = immortal<State>();
    if (state.cover)
        platform::Timer::after(std::max(1.0, state.hideTime - platform::Clock::milliseconds()), &removeCover);
}

void whenGone(const Callback<>& callback) {
    State& state = immortal<State>();
    if (state.cover) {
        state.onGone = callback.retained();
    } else {
        callback();
    }
}

bool isUp() {
    return immortal<State>().cover != nullptr;
}

void afterPicture(const Callback<>& callback) {
    State& state = immortal<State>();
    if (!state.cover) return callback();
    if (state.pictureTried) return platform::post(callback);
    state.afterPicture.push_back(callback.retained());
}

std::optional<std::vector<std::string>> loadsLeftAtEnd() {
    return immortal<State>().loadsLeft;
}

} // namespace Splash
