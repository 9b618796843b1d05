// The application's shared state and its event bus. Its flows are in app/, behind the AppFlows port; its server calls
// are in net/.
#pragma once

#include "base/EventDispatcher.h"
#include "base/Value.h"
#include "pelmo/core/GameEvents.h"

#include <memory>
#include <optional>

class Background;
class GameBoard;
class GlimStage;
class TimeSync;

namespace clips {
class Sprite;
}

namespace msg {
class SyncOfflinePlay_GameSession;
}

class TolvanePelmo : public EventDispatcher {
public:
    // The event bus; GameEvents names what travels on it.
    static TolvanePelmo& Singleton();

    // The server's clock; it follows the device's until the first sync.
    static TimeSync& ServerTime();

    // ---- The run

    // The name of the server environment.
    static std::string& Environment;
    static Date& SessionStart;
    static bool& Initialized;
    // Until the first game data has been applied or given up.
    static bool& WaitingForGameData;
    // The map has been built.
    static bool& GotToTitleScreen;
    static int& PauseDepth;
    static bool& StageActive;

    // Whether the application is in the foreground.
    static bool isStageActive() { return StageActive; }

    // ---- The screen

    // In device pixels. AppBase has the virtual screen and its visible band.
    static double& StageWidth;
    static double& StageHeight;
    static Ref<GlimStage>& GameStage;
    static Ref<Background>& GameBackground;
    // Drawn above everything else, in virtual units.
    static Ref<clips::Sprite>& ModalOverlay;

    static bool isWideScreen();

    // ---- The server

    // The last known online state.
    static bool netAvailable();
    static void setNetAvailable(bool available);

    // Empty until the server has told it.
    static std::string& ServerVersion;
    static int& ConfigID;
    // The device's time, in milliseconds, when the last settings reply was applied.
    static double& LastUpdate;
    // The server's configuration has changed since then.
    static bool& RefreshClient;
    static std::optional<Date>& TimeLastGiftUpdate;
    static bool& SyncOfflinePlaySent;

    // ---- The hole in play

    // Set by GameBoard::setupBoard. Floors below the table ask HoleInPlay instead.
    static Ref<GameBoard>& CurrentBoard;
    // The hole's start and end reports; they join the offline games when the end cannot be delivered.
    static std::shared_ptr<msg::SyncOfflinePlay_GameSession>& CurrentGame;
    static bool& TriggerRatingDialog;
    static bool& RatingDialogShownThisSession;

    // ---- Entering the map

    // The entry flow has run, or something took its place.
    static bool& TailoredEntryComplete;
    // The dialog that the entry flow opened is showing; that dialog clears the flag.
    static bool& TailoredEntryDialogShowing;
    // A link that is held until the map shows, and the application that sent it.
    static std::string& DeepLinkURL;
    static std::string& DeepLinkSource;
};
