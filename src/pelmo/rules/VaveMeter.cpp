#include "pelmo/rules/VaveMeter.h"

#include "base/Log.h"
#include "messages/proto/perks.pb.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "zeph/TimeMan.h"

#include <algorithm>
#include <fmt/format.h>

void VaveMeter::reset() {
    _vaveModeMeter = GameSettings::VaveModeMin;
    _firemodeTriggerValue = GameSettings::VaveModeTriggerThreshold;
    _frames = TimeMan::frameListen({this, &VaveMeter::decay});
}

void VaveMeter::stop() {
    endVaveMode();
    _frames.reset();
}

void VaveMeter::cardPlayed() {
    gain(GameSettings::VaveModeCardPlayValue);
}

void VaveMeter::bonusCardPlayed() {
    gain(GameSettings::VaveModeBonusCardPlayValue);
}

void VaveMeter::cardDrawn() {
    gain(GameSettings::VaveModeCardDrawValue);
}

void VaveMeter::collectableCollected() {
    gain(GameSettings::VaveModeCollectableValue);
}

double VaveMeter::getVaveNearness() const {
    return _vaveModeMeter >= _firemodeTriggerValue ? 1 : _vaveModeMeter / _firemodeTriggerValue;
}

void VaveMeter::startVaveMode() {
    if (_vaveMode) return;
    onVaveMode(true);
    _vaveMode = true;
    _vaveModeSoftStart = true;
    const double extra = PerkBuffManager::getPerkBuffValue(msg::PerkBuff::VAVE_MODE_LENGTH).value;
    TimeMan::callAfter({this, &VaveMeter::endSoftStart}, std::max(0.0, GameSettings::VaveModeSoftStartTime + extra));
    Log::debug(fmt::format("VaveMode Started: {}", TimeMan::getCurrTime()));
}

void VaveMeter::endVaveMode() {
    if (!_vaveMode) return;
    _vaveMode = false;
    _vaveModeMeter = GameSettings::VaveModeMin;
    endSoftStart();
    onVaveMode(false);
    Log::debug(fmt::format("VaveMode Ended: {}", TimeMan::getCurrTime()));
}

void VaveMeter::gain(double amount) {
    moveMeter(amount);
    if (_vaveModeMeter >= _firemodeTriggerValue) startVaveMode();
}

void VaveMeter::moveMeter(double amount) {
    _vaveModeMeter = std::max(GameSettings::VaveModeMin, std::min(GameSettings::VaveModeMax, _vaveModeMeter + amount));
}

void VaveMeter::decay(const UpdateEvent& frame) {
    if (_vaveModeSoftStart || isHeld()) return;
    const double rate = _vaveMode ? GameSettings::VaveModeActiveDecayPerSecond : GameSettings::VaveModeDecayPerSecond;
    moveMeter(-frame.UpdateIdealDelta * rate);
    if (_vaveModeMeter <= 0) endVaveMode();
}

void VaveMeter::endSoftStart() {
    TimeMan::cancelCall({this, &VaveMeter::endSoftStart});
    _vaveModeSoftStart = false;
}
