/*
 * Drives a flame emitter from the board's vave meter, using the particles' gravity as the height
 * of the fire. Starting it also subscribes to frames, and each frame either settles a spike,
 * follows the meter or lets the flames sink under smoke. When they are down, the emitter, sound
 * and subscription are released together and the owner is told. Putting them out by hand takes the
 * same release path but skips that call.
 */
#include "pelmo/table/modes/VaveFlames.h"

#include "glimmet/particle/GlimEmitter.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/modes/LongDrive.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"

#include <cmath>

namespace {

// Flames rise by an upward gravity: the more negative, the taller.
constexpr double FlameGravityMin = -800;
// Min and Max are heights of flame, so Max is the lower number.
constexpr double FlameGravityMax = -1800;
constexpr double FlameGravitySpike = -3000;
constexpr double VaveBurstFade = -1500;

constexpr double SMOKE_DEPTH = 60;
constexpr double SMOKE_TIME = 2;

constexpr ColorArgb ORANGE_START{1, 0.23, 0.03, 1};
constexpr ColorArgb ORANGE_END{1, 0.15, 0, 0};
constexpr ColorArgb PURPLE_START{1, 0.2, 0.9, 1};
constexpr ColorArgb PURPLE_END{0.9, 0.1, 1, 0};

} // namespace

VaveFlames::VaveFlames(const Callback<>& onOut)
    : _onOut(onOut)
    , _vaveEmitter(make<GlimEmitter>(Particles::VaveWideConfig))
    , _smokeEmitter(make<GlimEmitter>(Particles::SmokeConfig)) {
    fitWidth();
    _vaveEmitter->setPosition(AppBase::ScreenWidth / 2.0, AppBase::ScreenHeight);
    _vaveEmitter->setVisible(false);
    _smokeEmitter->setPosition(AppBase::ScreenWidth / 2.0, AppBase::ScreenHeight + SMOKE_DEPTH);
    _smokeEmitter->setVisible(false);
}

VaveFlames::~VaveFlames() = default;

// Called again when the visible width changes; 1.2 screen widths give a scaleX of 1.2.
void VaveFlames::fitWidth() {
    _vaveEmitter->setScaleX(static_cast<double>(AppBase::VisibleWidth) / AppBase::ScreenWidth);
}

void VaveFlames::startVaveEmitter() {
    // A fire already burning keeps its gravity, so a repeated call doesn't cut a spike short.
    if (!_vaveEmitter->running()) {
        _vaveEmitter->getConfig()->mGravityY = FlameGravityMin;
        _vaveEmitter->setVisible(true);
        _vaveEmitter->start(GlimEmitter::FOREVER, false);
        _frames = TimeMan::frameListen({this, &VaveFlames::followMeter});
    }
    if (!_vaveSoundChannel) _vaveSoundChannel = SoundEffects::play("vave", 1, 0, 0, true);
}

void VaveFlames::spike() {
    _vaveEmitter->getConfig()->mGravityY = FlameGravitySpike;
}

void VaveFlames::setPurple(bool purple) {
    auto& config = *_vaveEmitter->getConfig();
    const ColorArgb start = purple ? PURPLE_START : ORANGE_START;
    config.mEndColor = purple ? PURPLE_END : ORANGE_END;
    // The emitter is bound again only on stage and when the start colour really changes; otherwise
    // the config alone is updated. Both colours are set by then.
    if (std::exchange(config.mStartColor, start) != start && _vaveEmitter->stage()) _vaveEmitter->bind();
}

void VaveFlames::extinguish() {
    stopVaveEmitter();
    _smokeEmitter->stop();
    _vaveEmitter->setVisible(false);
    _smokeEmitter->setVisible(false);
}

void VaveFlames::followMeter(const UpdateEvent& frame) {
    const auto& meter = GameBoard::Singleton->Longdrive;
    double& gravity = _vaveEmitter->getConfig()->mGravityY;
    const double sinking = -VaveBurstFade * frame.UpdateIdealDelta;

    if (meter->isVaveModeActive()) {
        // A spike settles from -3000 to -1800 while the frame deltas add up to 0.8.
        if (gravity < FlameGravityMax) gravity += sinking;
    } else if (meter->getVaveNearness() >= 0.5) {
        // The upper half of the meter spans the whole range: nearness 0.5 gives -800, 0.75 gives
        // -1300 and 1 gives -1800.
        gravity = std::lerp(FlameGravityMin, FlameGravityMax, 2 * meter->getVaveNearness() - 1);
    } else if (gravity < FlameGravityMin) {
        gravity += sinking;
        // Even from a spike, sinking to -800 takes under 1.5 seconds, less than SMOKE_TIME, so one
        // descent starts the smoke once.
        if (_smokeEmitter->running()) return;
        _smokeEmitter->setVisible(true);
        _smokeEmitter->start(SMOKE_TIME, false);
    } else {
        stopVaveEmitter();
        // Comes last, when the sound and the frame subscription are already gone.
        _onOut();
    }
}

void VaveFlames::stopVaveEmitter() {
    _vaveEmitter->stop();
    // Clearing the channel lets the next start play the roar again.
    SoundEffects::stop(std::exchange(_vaveSoundChannel, nullptr));
    _frames.reset();
}
