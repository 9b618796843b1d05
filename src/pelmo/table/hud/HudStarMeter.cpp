// What the star meter does during a hole. HudStarMeterArt.cpp builds it.
#include "pelmo/table/hud/HudStarMeter.h"

#include "glimmet/GlimStage.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/assets/PlacardImages.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/CollectionScreens.h"
#include "pelmo/effects/Jitter.h"
#include "pelmo/effects/ParticleBurst.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/effects/Shake.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/hud/HUDContainer.h"
#include "pelmo/table/hud/ModeBadge.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"

#include <cmath>

namespace {

constexpr double BURST_OFFSET = 18;
constexpr int ICONS_WITH_OWN_SOUND = 3;
// Stage units: how much higher a star banner shows while the end of the hole tells its card bonus.
constexpr double ABOVE_ROLLUP = 150;

} // namespace

// Moves the bar and awards each icon whose threshold is reached, several in one call if the score
// jumps. Between icons the bar is linear: with thresholds 1000 and 3000 at 0.4 and 0.8, a score of
// 2000 gives 0.6.
void HudStarMeter::setScore(int score) {
    _scoreText->setText(Util::numberFormat(score));

    double progress = 0;
    for (size_t k = 0; k < _icons.size(); ++k) {
        const double lower = k > 0 ? _thresholds[k - 1] : 0;
        const double start = k > 0 ? _targets[k - 1] : 0;
        // The floor of 1 keeps two equal thresholds from dividing by zero. Above the last
        // threshold the fraction passes 1, so the bar runs on at the same pace: 3500 gives 0.9 in
        // the example, until the cap below.
        const double fraction = std::max(0.0, (score - lower) / std::max(1.0, _thresholds[k] - lower));
        progress = std::lerp(start, _targets[k], fraction);
        if (score < _thresholds[k]) break;
        // Icons are won in order and once each; a score that drops later takes none back.
        if (static_cast<int>(k) == _earned) awardIcon();
    }
    progress = std::min(1.0, progress);

    // The unlit bars are scaled as well, so a mode's bar has the right length the moment it lights
    // up.
    for (const auto& bar : _bars) bar->setScaleX(progress);
    _endCap->setX(_bars[BASIC_BAR]->x() + _barWidth * progress);
}

void HudStarMeter::setBonus(bool vave, bool flawless, bool pelmo) {
    _badges[VAVE]->setShown(vave);
    _badges[FLAWLESS]->setShown(flawless);
    _badges[PELMO]->setShown(pelmo);
}

void HudStarMeter::enableVave(bool enabled) {
    _bars[VAVE_BAR]->setAlpha(enabled ? 1 : 0);
}

void HudStarMeter::enableFlawless(bool enabled) {
    _bars[FLAWLESS_BAR]->setAlpha(enabled ? 1 : 0);
}

void HudStarMeter::enablePelmo(bool enabled) {
    _bars[PELMO_BAR]->setAlpha(enabled ? 1 : 0);
}

Point HudStarMeter::getBonusPosition(int bonus) const {
    // A number outside the three badges falls back to the first.
    return onScreen(_badges[static_cast<size_t>(bonus >= VAVE && bonus <= PELMO ? bonus : VAVE)]->position());
}

Point HudStarMeter::getScorePosition() const {
    return onScreen(_scoreText->position() + Point{_scoreText->width(), _scoreText->height()} / 2);
}

Point HudStarMeter::onScreen(Point point) const {
    const Point global = localToGlobal(point);
    // Off the stage there is no virtual screen to convert to, and the global point is returned.
    return stage() ? stage()->globalToLocal(global) : global;
}

void HudStarMeter::awardIcon() {
    // Counted before any animation, so the earned number can be ahead of what is seen. The icon
    // joins the meter now, transparent, because its flight needs its place on the screen.
    const int index = _earned++;
    addChild(_icons[static_cast<size_t>(index)])->setAlpha(0);
    if (_earned == static_cast<int>(_icons.size())) _bars[GOLD_BAR]->setAlpha(1);
    if (_animating) {
        _waitingIcons.push_back(index);
    } else {
        animateIcon(index);
    }
}

void HudStarMeter::animateIcon(int index) {
    _animating = true;
    const auto& board = TolvanePelmo::CurrentBoard;
    // Without a board or its effects layer the icon is placed at once, with no banner, flight or
    // collection item.
    if (!board || !board->StageEffects) return placeIcon(index);

    const int number = index + 1;
    CollectionScreens::port().giveCollectionItemForStar(number);
    SoundEffects::play("star" + std::to_string(number));
    const auto placard = _hole->isTournament() ? nullptr : PlacardImages::getStarPlacard(number);
    // The flight runs in the effects layer, so the target is converted to that layer's units.
    const Point target = board->StageEffects->globalToLocal(_icons[static_cast<size_t>(index)]->localToGlobal());
    // The end of a hole tells its card bonus in the middle of the screen: a star won meanwhile shows above it.
    const bool rollupShowing = static_cast<bool>(board->CardStage->findChildByName("scoreRollup"));
    PlacardImages::runStarPlacardAnimation(
        placard, buildLargeIcon(), toInt(target.x), toInt(target.y), {this, [this, index] { placeIcon(index); }},
        rollupShowing ? ABOVE_ROLLUP : 0, board->NewHUD ? board->NewHUD->objectiveBox(board->StageEffects) : Rect{});
}

void HudStarMeter::placeIcon(int index) {
    const auto& icon = _icons[static_cast<size_t>(index)];
    icon->setAlpha(1);
    for (const double offset : {BURST_OFFSET, -BURST_OFFSET}) {
        burstAt(this, icon->position() + Point{offset, offset}, Particles::LargeBurstConfig, 0.2);
    }
    TimeMan::callAfter({this, [this] { Shake::shake(this, Jitter::number(std::numbers::pi), 8, 0.2); }}, 0.05);
    // The first three icons use sounds 1 to 3; from the fourth on it is sound 1 again.
    SoundEffects::play("scoreUIGetStar" + std::to_string(index < ICONS_WITH_OWN_SOUND ? index + 1 : 1));

    // Stays true while icons wait, so nobody who polls getAnimating sees a gap between two of
    // them. The next one starts here and returns to this method when it lands.
    _animating = !_waitingIcons.empty();
    if (!_animating) return;
    const int next = _waitingIcons.front();
    _waitingIcons.pop_front();
    animateIcon(next);
}
