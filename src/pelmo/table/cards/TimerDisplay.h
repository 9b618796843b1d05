// The clock of a hole. It shows nothing itself, and counts down only on a timed hole.
#pragma once

#include "base/Callback.h"
#include "base/Subscription.h"

#include <cstdint>

class TimerDisplay : public RefCounted {
public:
    static constexpr int DEFAULT_GAME_TIME = 60;
    // Seconds: the limit that reset takes, and the developer's override of it when above 0.
    static inline int GAME_TIME = DEFAULT_GAME_TIME;
    static inline int DEBUG_GAME_TIME = -1;

    // `onTimeOut` is the board's gameOver. It waits for a running mega power-up to end.
    explicit TimerDisplay(const Callback<>& onTimeOut, int gameTime = DEFAULT_GAME_TIME);

    void reset();
    // Between tableaux it only resumes the count.
    void start();
    void stop();

    // Pauses nest.
    bool isPaused() const { return PauseDepth > 0; }
    void pause();
    void unpause();
    void setBetweenRounds(bool betweenRounds) { BetweenRounds = betweenRounds; }

    int getSecondsRemaining() const { return static_cast<int>(_secondsRemaining); }
    void setSecondRemaining(double seconds) { _secondsRemaining = seconds; }
    void addTime(int seconds);

    bool Untimed = false;
    bool Started = false;
    bool BetweenRounds = false;
    int PauseDepth = 0;
    // Seconds: the limit with all time added; the time played by the machine's clock and by the server's.
    int TotalTime = 0;
    double TotalRealTime = 0;
    double TotalCalTime = 0;

private:
    void onFrameUpdate();
    void beginStretch();
    void countStretch();
    void stopCounting();

    Callback<> _onTimeOut;
    double _secondsRemaining = 0;
    double _startTime = 0;
    double _lastFrameTime = 0;
    // By the server's clock, in seconds: when the clock was last started or unpaused.
    double _stretchStart = 0;
    Subscription _frames;
};
