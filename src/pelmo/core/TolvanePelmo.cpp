// The application's shared state and its event bus.
#include "pelmo/core/TolvanePelmo.h"

#include "base/Immortal.h"
#include "zeph/TimeSync.h"

namespace {

constexpr double WIDE_SCREEN_RATIO = 1.7;

bool online = false;

struct Scene {
    Ref<GlimStage> stage;
    Ref<Background> background;
    Ref<clips::Sprite> overlay;
    Ref<GameBoard> board;
};

} // namespace

Ref<GlimStage>& TolvanePelmo::GameStage = immortal<Scene>().stage;
Ref<Background>& TolvanePelmo::GameBackground = immortal<Scene>().background;
Ref<clips::Sprite>& TolvanePelmo::ModalOverlay = immortal<Scene>().overlay;
Ref<GameBoard>& TolvanePelmo::CurrentBoard = immortal<Scene>().board;

TolvanePelmo& TolvanePelmo::Singleton() {
    return immortal<TolvanePelmo>();
}

TimeSync& TolvanePelmo::ServerTime() {
    // Made on first use, by when a test or a script has chosen the platform's clock.
    return immortal<TimeSync>();
}

bool TolvanePelmo::isWideScreen() {
    return StageWidth / StageHeight >= WIDE_SCREEN_RATIO;
}

bool TolvanePelmo::netAvailable() {
    return online;
}

void TolvanePelmo::setNetAvailable(bool available) {
    online = available;
    Singleton().dispatchEvent(GameEvents::NET_AVAILABLE_UPDATED);
}
