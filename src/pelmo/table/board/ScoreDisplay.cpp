// The running score of a hole, and the number that rolls up towards it.
#include "pelmo/table/board/ScoreDisplay.h"

#include "base/Numbers.h"
#include "zeph/TimeMan.h"

#include <algorithm>

namespace {
constexpr double ROLLUP_TIME = 0.4;
}

void ScoreDisplay::setScore(int score) {
    _score = score;
    display(score);
}

int ScoreDisplay::addPoints(int points, bool rollup) {
    _score = wrappingAdd(_score, points);
    if (rollup) {
        _rollupRate = (static_cast<double>(_score) - _displayedScore) / ROLLUP_TIME;
        _frames = TimeMan::frameListen({this, &ScoreDisplay::rollUp});
    } else {
        display(_score);
    }
    return points;
}

void ScoreDisplay::rollUp(const UpdateEvent& event) {
    // At least a point a frame: a small gap would be cut to no step at all, and never close.
    const double step = std::max(1.0, _rollupRate * event.UpdateIdealDelta);
    display(toInt(std::min<double>(_score, _displayedScore + step)));
}

void ScoreDisplay::display(int score) {
    _displayedScore = score;
    if (score == _score) _frames.reset();
    _show(score);
}
