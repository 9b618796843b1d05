// The dialogs of the daily challenge.
#pragma once

#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"

#include <string>

class GameBoard;
struct ServerError;

class DailyScreens : public Port<DailyScreens> {
public:
    // Closes the rules pop-up when it is on top, or else gives the Back key to the daily screen. False when that screen
    // is not open.
    virtual bool handleBackKey() { return false; }

    // NewDailyScreen is open.
    virtual bool dailyScreenOpen() { return false; }

    virtual void showDailyScreen() {}
    virtual void closeDailyScreen() {}
    // Settles the daily hole that has just ended. The error is that of its report, or null.
    virtual void complete(const Ref<GameBoard>& /*board*/, const ServerError* /*error*/) {}
    // Starts the daily challenge. Its screen calls AppFlows::tailoredStart when the player closes it.
    virtual void play() {}

    // Queues NewFeatureDaily.
    virtual void queueIntroduction(const Callback<>& onClose) { onClose(); }
};
