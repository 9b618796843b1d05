// The rules of the objectives of entering a mode.
#include "pelmo/table/objectives/ModeChallenges.h"

#include "base/Numbers.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/modes/FlawlessMode.h"
#include "pelmo/table/modes/LongDrive.h"
#include "pelmo/table/objectives/MeterVariants.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"

#include <algorithm>

using FlawlessMode::getCardsBeforeFlawlessStarts;
using FlawlessMode::getFlawlessRun;

namespace {

// Five looks a second.
constexpr double POLL_SECONDS = 0.2;
constexpr int UNTIL_CANCELLED = 0;

} // namespace

// ---- Flawless

void FlawlessChallenge::buildUI(const std::string& description) {
    HoleChallenge::buildUI(description);
    showCount(0, getCardsBeforeFlawlessStarts());
}

void FlawlessChallenge::showRun() const {
    // Once the objective is met, the full meter stays, even though the run goes on changing.
    if (!_isMet) showCount(getFlawlessRun(), getCardsBeforeFlawlessStarts());
}

void FlawlessChallenge::cardPlayed(const Ref<GameCard>&) {
    if (_isMet) return;
    if (FlawlessMode::isFlawless()) {
        // Reaching the mode records the full target as the best, whatever the run reads at that
        // moment, and the bar is likewise set to 1 outright.
        _maxFlawlessRun = getCardsBeforeFlawlessStarts();
        _display->setProgress(1, progressText(getFlawlessRun(), _maxFlawlessRun));
        succeed();
    } else {
        // Keeps the best run: after 3 and then 1, it remains 3.
        _maxFlawlessRun = std::max(_maxFlawlessRun, getFlawlessRun());
        showRun();
    }
}

void FlawlessChallenge::mistake() {
    // The meter is brought up to date first, then the board may offer its way out.
    showRun();
    if (!_isMet) checkChallengeFailed();
}

void FlawlessChallenge::cardDrawn(bool error, const Ref<GameCard>&) {
    error ? mistake() : showRun();
}

std::string FlawlessChallenge::getMaxProgress() const {
    return progressText(_maxFlawlessRun, getCardsBeforeFlawlessStarts());
}

bool FlawlessChallenge::challengeCriteriaCanBeMet() const {
    // Judged from the run as it stands now, not from the best one: after a reset to 0, a target of
    // 5 needs five more cards.
    return enoughCardsLeft(getFlawlessRun(), getCardsBeforeFlawlessStarts());
}

// ---- Vave

void VaveWatchingChallenge::start() {
    TimeMan::callAfter({this, &VaveWatchingChallenge::poll}, POLL_SECONDS, UNTIL_CANCELLED);
}

void VaveWatchingChallenge::stop() {
    // Names the same object and method as start does, which is how the timer finds the call to
    // cancel.
    TimeMan::cancelCall({this, &VaveWatchingChallenge::poll});
}

void VaveWatchingChallenge::poll() {
    // The flag is tested first, so update no longer runs after success and a sinking vave cannot
    // empty the meter. This also covers the polls that moves still cause after the timer has
    // stopped.
    if (_isMet || !update()) return;
    succeed();
    stop();
}

void VaveModeChallenge::buildUI(const std::string& description) {
    HoleChallenge::buildUI(description);
    _display->setProgress(0, Util::percentFormat(0));
}

bool VaveModeChallenge::update() {
    const bool entered = board().Longdrive->isVaveModeActive();
    // While the mode is on, the meter counts as full, whatever the nearness says.
    const double nearness = entered ? 1 : board().Longdrive->getVaveNearness();
    const int percent = toInt(100 * nearness);
    _display->setProgress(nearness, Util::percentFormat(percent));
    // The best percentage survives the sinking of the meter: 60 followed by 40 stays 60.
    _maxProgress = std::max(_maxProgress, percent);
    return entered;
}

// For the analytics, the same in every language.
std::string VaveModeChallenge::getMaxProgress() const {
    return std::to_string(_maxProgress) + "%";
}

// ---- Pelmo

void PelmoModeChallenge::buildUI(const std::string& description) {
    _display = make<ChallengeUIPelmo>(*this, description);
    showBars(0, 0);
}

void PelmoModeChallenge::showBars(double flawless, double vave) const {
    // The cast relies on buildUI having made this kind of meter, so showBars must not run before
    // that.
    const auto meter = _display.as<ChallengeUIPelmo>();
    meter->setFlawlessProgress(flawless);
    meter->setVaveProgress(vave);
}

bool PelmoModeChallenge::update() {
    // Only the board decides whether the mode is on. The two bars are computed separately below,
    // and full bars alone do not complete the objective.
    if (board().pelmoMode()) {
        showBars(1, 1);
        return true;
    }
    showBars(fraction(getFlawlessRun(), getCardsBeforeFlawlessStarts()), board().Longdrive->getVaveNearness());
    return false;
}

void PelmoModeChallenge::mistake() {
    // Polling comes first because it may find the mode already on; in that case no failure is
    // raised.
    poll();
    if (!_isMet) checkChallengeFailed();
}

void PelmoModeChallenge::cardDrawn(bool error, const Ref<GameCard>&) {
    error ? mistake() : poll();
}

bool PelmoModeChallenge::challengeCriteriaCanBeMet() const {
    // Only the flawless half can run out of cards. The vave is left out of this judgement.
    return enoughCardsLeft(getFlawlessRun(), getCardsBeforeFlawlessStarts());
}
