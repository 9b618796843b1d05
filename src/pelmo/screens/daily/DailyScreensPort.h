// The course of a daily challenge, from the tap that asks for it to its prize.
#pragma once

#include "pelmo/core/ports/DailyScreens.h"

class DailyScreensPort : public DailyScreens {
public:
    void play() override;
    void complete(const Ref<GameBoard>& board, const ServerError* error) override;
    void queueIntroduction(const Callback<>& onClose) override;

    void showDailyScreen() override;
    void closeDailyScreen() override;
    bool dailyScreenOpen() override;
    bool handleBackKey() override;
};
