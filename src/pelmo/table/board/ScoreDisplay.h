// The running score of a hole, and the number that rolls up towards it.
#pragma once

#include "base/Callback.h"
#include "base/Subscription.h"
#include "messages/ScoreChecksum.h"

class UpdateEvent;

class ScoreDisplay : public RefCounted {
public:
    // `show` hands each displayed score to the HUD's star meter.
    explicit ScoreDisplay(Callback<int> show = {})
        : _show(std::move(show)) {}

    static msg::ScoreChecksum getChecksum(int score) { return msg::scoreChecksum(score); }

    int getScore() const { return _score; }
    // These two show the score at once.
    void setScore(int score);
    void reset() { setScore(0); }
    // Gives the points back. The roll-up follows the game clock; a loss shows on the next frame.
    int addPoints(int points, bool rollup = true);

private:
    void rollUp(const UpdateEvent& event);
    void display(int score);

    Callback<int> _show;
    int _score = 0;
    int _displayedScore = 0;
    // Points a second.
    double _rollupRate = 0;
    Subscription _frames;
};
