// The application's shared state and its event bus.
#include "pelmo/core/TolvanePelmo.h"

#include "base/Immortal.h"
#include "zeph/TimeSync.h"

namespace {

// Compared with width divided by height: 1920 by 1080 gives about 1.78 and counts as wide, while
// 1920 by 1200 gives 1.6 and does not.
constexpr double WIDE_SCREEN_RATIO = 1.7;

// What the class names as its own, from the start of a run.
struct Run {
    std::string Environment = "prod";
    Date SessionStart;
    bool Initialized = false;
    bool WaitingForGameData = true;
    bool GotToTitleScreen = false;
    int PauseDepth = 0;
    bool StageActive = true;
    // Until a real size is written here, the ratio is 1024 / 768, about 1.33, so isWideScreen()
    // answers false.
    double StageWidth = 1024;
    double StageHeight = 768;
    std::string ServerVersion;
    int ConfigID = 0;
    double LastUpdate = 0;
    bool RefreshClient = false;
    // Empty is distinct from any date: no update has been noted yet in this run.
    std::optional<Date> TimeLastGiftUpdate;
    bool SyncOfflinePlaySent = false;
    std::shared_ptr<msg::SyncOfflinePlay_GameSession> CurrentGame;
    bool TriggerRatingDialog = false;
    bool RatingDialogShownThisSession = false;
    bool TailoredEntryComplete = false;
    bool TailoredEntryDialogShowing = false;
    std::string DeepLinkURL;
    std::string DeepLinkSource;
    // The one field without a public reference: other files can change it only through
    // setNetAvailable(), so no change goes by without its event. It starts as offline.
    bool online = false;
};

struct Scene {
    Ref<GlimStage> stage;
    Ref<Background> background;
    Ref<clips::Sprite> overlay;
    Ref<GameBoard> board;
};

} // namespace

// These references are bound once, as this file's statics are initialised, and cannot be bound
// again: an assignment through one writes into the Run object itself. That object must therefore
// stay in place as long as anything uses them, and static initialisers in other files must not
// count on their being bound yet.
std::string& TolvanePelmo::Environment = anchored<Run>().Environment;
Date& TolvanePelmo::SessionStart = anchored<Run>().SessionStart;
bool& TolvanePelmo::Initialized = anchored<Run>().Initialized;
bool& TolvanePelmo::WaitingForGameData = anchored<Run>().WaitingForGameData;
bool& TolvanePelmo::GotToTitleScreen = anchored<Run>().GotToTitleScreen;
int& TolvanePelmo::PauseDepth = anchored<Run>().PauseDepth;
bool& TolvanePelmo::StageActive = anchored<Run>().StageActive;
double& TolvanePelmo::StageWidth = anchored<Run>().StageWidth;
double& TolvanePelmo::StageHeight = anchored<Run>().StageHeight;
std::string& TolvanePelmo::ServerVersion = anchored<Run>().ServerVersion;
int& TolvanePelmo::ConfigID = anchored<Run>().ConfigID;
double& TolvanePelmo::LastUpdate = anchored<Run>().LastUpdate;
bool& TolvanePelmo::RefreshClient = anchored<Run>().RefreshClient;
std::optional<Date>& TolvanePelmo::TimeLastGiftUpdate = anchored<Run>().TimeLastGiftUpdate;
bool& TolvanePelmo::SyncOfflinePlaySent = anchored<Run>().SyncOfflinePlaySent;
std::shared_ptr<msg::SyncOfflinePlay_GameSession>& TolvanePelmo::CurrentGame = anchored<Run>().CurrentGame;
bool& TolvanePelmo::TriggerRatingDialog = anchored<Run>().TriggerRatingDialog;
bool& TolvanePelmo::RatingDialogShownThisSession = anchored<Run>().RatingDialogShownThisSession;
bool& TolvanePelmo::TailoredEntryComplete = anchored<Run>().TailoredEntryComplete;
bool& TolvanePelmo::TailoredEntryDialogShowing = anchored<Run>().TailoredEntryDialogShowing;
std::string& TolvanePelmo::DeepLinkURL = anchored<Run>().DeepLinkURL;
std::string& TolvanePelmo::DeepLinkSource = anchored<Run>().DeepLinkSource;

Ref<GlimStage>& TolvanePelmo::GameStage = anchored<Scene>().stage;
Ref<Background>& TolvanePelmo::GameBackground = anchored<Scene>().background;
Ref<clips::Sprite>& TolvanePelmo::ModalOverlay = anchored<Scene>().overlay;
Ref<GameBoard>& TolvanePelmo::CurrentBoard = anchored<Scene>().board;

TolvanePelmo& TolvanePelmo::Singleton() {
    return immortal<TolvanePelmo>();
}

TimeSync& TolvanePelmo::ServerTime() {
    // Made on first use, by when a test or a script has chosen the platform's clock.
    return immortal<TimeSync>();
}

bool TolvanePelmo::isWideScreen() {
    // Worked out anew at each call, so it follows a resized stage. Both sides are doubles, so the
    // fraction is kept.
    return StageWidth / StageHeight >= WIDE_SCREEN_RATIO;
}

bool TolvanePelmo::netAvailable() {
    return anchored<Run>().online;
}

// The event goes out on every call, even when the state stays the same, so a listener must not
// take it as proof of a change.
void TolvanePelmo::setNetAvailable(bool available) {
    // Stored before the dispatch, so that a listener that asks netAvailable() gets the new state.
    anchored<Run>().online = available;
    Singleton().dispatchEvent(GameEvents::NET_AVAILABLE_UPDATED);
}
