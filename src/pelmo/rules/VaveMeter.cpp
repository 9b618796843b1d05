// The pace of play, and the vave mode that it sets off.
#include "pelmo/rules/VaveMeter.h"

#include "base/Log.h"
#include "pelmo/rules/RuleSettings.h"

#include <algorithm>
#include <fmt/format.h>

// A threshold given by `setVaveTriggerThreshold` therefore lasts only until the next reset.
void VaveMeter::reset() {
    _vaveModeMeter = RuleSettings::VaveModeMin;
    _firemodeTriggerValue = RuleSettings::VaveModeTriggerThreshold;
    runClock(true);
}

void VaveMeter::stop() {
    endVaveMode();
    runClock(false);
}

void VaveMeter::cardPlayed() {
    gain(RuleSettings::VaveModeCardPlayValue);
}

void VaveMeter::bonusCardPlayed() {
    gain(RuleSettings::VaveModeBonusCardPlayValue);
}

void VaveMeter::cardDrawn() {
    gain(RuleSettings::VaveModeCardDrawValue);
}

void VaveMeter::collectableCollected() {
    gain(RuleSettings::VaveModeCollectableValue);
}

// Testing first also spares the division when both values are 0: the result is then 1.
double VaveMeter::getVaveNearness() const {
    return _vaveModeMeter >= _firemodeTriggerValue ? 1 : _vaveModeMeter / _firemodeTriggerValue;
}

void VaveMeter::startVaveMode() {
    // `gain` comes here on each action while the meter is at the threshold or above, and a running
    // mode must not begin its soft start anew.
    if (_vaveMode) return;
    onVaveMode(true);
    _vaveMode = true;
    _vaveModeSoftStart = true;
    callSoftStartEnd(std::max(0.0, RuleSettings::VaveModeSoftStartTime + softStartBonus()));
    Log::debug(fmt::format("VaveMode Started: {}", clockTime()));
}

void VaveMeter::endVaveMode() {
    if (!_vaveMode) return;
    _vaveMode = false;
    _vaveModeMeter = RuleSettings::VaveModeMin;
    // A call left pending could cut short the soft start of the next vave mode.
    endSoftStart();
    onVaveMode(false);
    Log::debug(fmt::format("VaveMode Ended: {}", clockTime()));
}

void VaveMeter::gain(double amount) {
    moveMeter(amount);
    if (_vaveModeMeter >= _firemodeTriggerValue) startVaveMode();
}

void VaveMeter::moveMeter(double amount) {
    _vaveModeMeter = std::max(RuleSettings::VaveModeMin, std::min(RuleSettings::VaveModeMax, _vaveModeMeter + amount));
}

// The meter stands still during the soft start, though actions still move it. Afterwards the mode
// lasts until the meter is empty, not just until it drops under the threshold: set off at 80, it
// runs on through 79 and ends at 0.
void VaveMeter::decay(double seconds) {
    if (_vaveModeSoftStart || isHeld()) return;
    const double rate = _vaveMode ? RuleSettings::VaveModeActiveDecayPerSecond : RuleSettings::VaveModeDecayPerSecond;
    moveMeter(-seconds * rate);
    if (_vaveModeMeter <= 0) endVaveMode();
}

void VaveMeter::endSoftStart() {
    cancelSoftStartEnd();
    _vaveModeSoftStart = false;
}
