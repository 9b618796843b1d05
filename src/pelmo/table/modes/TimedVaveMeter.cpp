// The vave meter of the hole in play, on the game clock.
#include "pelmo/table/modes/TimedVaveMeter.h"

#include "messages/proto/perks.pb.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "zeph/TimeMan.h"

void TimedVaveMeter::runClock(bool on) {
    if (on) {
        _frames = TimeMan::frameListen({this, &TimedVaveMeter::onFrame});
    } else {
        // Dropping the subscription ends the frame calls, and with them the decay.
        _frames.reset();
    }
}

void TimedVaveMeter::callSoftStartEnd(double seconds) {
    TimeMan::callAfter({this, &TimedVaveMeter::onSoftStartOver}, seconds);
}

// Names the same object and method as callSoftStartEnd, which is how the pending call is found;
// the two must stay matched.
void TimedVaveMeter::cancelSoftStartEnd() {
    TimeMan::cancelCall({this, &TimedVaveMeter::onSoftStartOver});
}

double TimedVaveMeter::softStartBonus() const {
    return PerkBuffManager::getPerkBuffValue(msg::PerkBuff::VAVE_MODE_LENGTH).value;
}

double TimedVaveMeter::clockTime() const {
    return TimeMan::getCurrTime();
}

// Decay goes by the frame's time step, so it doesn't depend on how many frames are drawn.
void TimedVaveMeter::onFrame(const UpdateEvent& frame) {
    decay(frame.UpdateIdealDelta);
}

void TimedVaveMeter::onSoftStartOver() {
    endSoftStart();
}
