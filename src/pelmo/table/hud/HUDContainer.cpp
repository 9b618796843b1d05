/*
 * Places the score meter at the right of the upper screen, slides the whole group in and out, and
 * runs a tournament countdown inside the meter. Callers set the kind of hole with enableStars
 * before show, because the end of the slide decides from that flag whether the countdown starts.
 * The three mode lights go through applyLights, which also makes the countdown give way to them
 * and come back afterwards. The box methods measure the panels as drawn, in the units of another
 * layer, so that other things can be placed around them.
 */
#include "pelmo/table/hud/HUDContainer.h"

#include "glimmet/elements/GlimImage.h"
#include "glimmet/text/GlimText.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/core/GameEvents.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/TournamentScreens.h"
#include "pelmo/table/hud/HudStarMeter.h"
#include "pelmo/table/objectives/ChallengeShade.h"
#include "pelmo/ui/notices/BetweenCounters.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

namespace {

constexpr double METER_MIN_X = 730;
constexpr double METER_Y = -4;
// In the meter.
constexpr Point COUNTDOWN_POSITION{158, 146};

// The pictures that an element shows, in the space of another; with `hidden`, those that it may show too.
Rect picturesOf(const Ref<GlimElement>& element, const Ref<GlimElement>& space, bool hidden = false) {
    // A hidden container ends the search here, so its visible children add nothing either. An
    // element that is neither an image nor a container gives an empty box.
    if (!hidden && !element->visible()) return {};
    if (const auto image = element.as<GlimImage>()) return image->getBounds(space);
    Rect box;
    if (const auto container = element.as<GlimElementContainer>()) {
        for (const auto& child : container->children()) box = box.united(picturesOf(child, space, hidden));
    }
    return box;
}

// The objective's description, wherever its meter keeps it.
Ref<ChallengeShade> shadeOf(const Ref<GlimElement>& element) {
    // Depth first, and the first match wins; a null reference means that the element holds none.
    if (const auto shade = element.as<ChallengeShade>()) return shade;
    if (const auto container = element.as<GlimElementContainer>()) {
        for (const auto& child : container->children()) {
            if (auto shade = shadeOf(child)) return shade;
        }
    }
    return {};
}

} // namespace

HUDContainer::HUDContainer(const Ref<HoleDescriptor>& hole)
    : _starMeter(addChild(make<HudStarMeter>(hole)))
    , _tournamentTimerText(_starMeter->addChild(make<GlimText>(Textures::CardsLeftFont))) {
    // The first layout leaves the HUD's own x alone; the shift to the table band comes with the
    // listener below.
    refit();
    keep(TolvanePelmo::Singleton().addEventListener(GameEvents::STAGE_REFITTED, {this, [this] {
                                                                                     refit();
                                                                                     setX(AppBase::tableBandOffset());
                                                                                 }}));

    _tournamentTimerText->setName("tournamentCountdown");
    _tournamentTimerText->setText("00:00");
    // Centred while it holds the five characters of the placeholder, before it is moved to its
    // place. As a child of the meter it follows the meter's position and scale without code of its
    // own.
    _tournamentTimerText->center();
    _tournamentTimerText->setPosition(COUNTDOWN_POSITION);
    _tournamentTimerText->setVisible(false);
}

HUDContainer::~HUDContainer() = default;

std::optional<std::pair<double, double>> HUDContainer::roomBetweenPanels(const Ref<GlimElement>& layer) const {
    // Without a parent the HUD has no place on the screen to measure from.
    if (!parent() || !layer) return std::nullopt;
    const Rect score = picturesOf(Ref<GlimElement>(_starMeter), layer, true);
    if (score.isEmpty()) return std::nullopt;
    double left = layer->globalToLocal({1.0 * AppBase::VisibleOffset, 0}).x;
    if (const Rect panel = objectiveBox(layer); !panel.isEmpty()) left = panel.right();
    return std::pair{left + BetweenCounters::GAP, score.x - BetweenCounters::GAP};
}

// Converts everything to the layer's units, so the HUD and the layer may differ in scale and
// offset.
Rect HUDContainer::objectiveBox(const Ref<GlimElement>& layer) const {
    // The objective's meter joins the HUD as the hole is made.
    const auto objective = getChildByName("objective");
    if (!objective || !layer) return {};
    Rect box = picturesOf(objective, layer);
    // A description on its way down counts where it comes to rest.
    const Ref<ChallengeShade> shade = shadeOf(objective);
    if (shade && shade->getOpen() && shade->visible() && shade->parent()) {
        const Matrix toLayer = layer->globalToLocalTransform() * shade->parent()->localToGlobalTransform();
        // Read from right to left: from the layer back to the description's parent, down by the
        // distance still to go, and to the layer again. With a layer scale of 0.9, openY 0 and y
        // -40, an edge at 90 becomes 100, then 140, then 126.
        const Matrix down = toLayer * Matrix::translation(0, shade->openY() - shade->y()) * toLayer.inverted();
        box = box.united(down.transformBounds(picturesOf(shade, layer)));
    }
    return box;
}

void HUDContainer::refit() {
    upperHUDScale = TolvanePelmo::isWideScreen() ? 1 : 0.9;
    _starMeter->setScale(upperHUDScale);
    // getWidth is unscaled, hence the factor. A meter 400 wide at scale 0.9 takes 360: a band of
    // 1200 puts it at 840, its right edge on the band's, while a band of 1000 would give 640 and
    // so the minimum of 730 holds.
    _starMeter->setPosition(std::max(METER_MIN_X, AppBase::tableBandWidth() - _starMeter->getWidth() * upperHUDScale),
                            METER_Y);
}

// Turning the tournament off takes the countdown away at once; turning it on merely permits it.
void HUDContainer::enableStars(bool /*stars*/, bool tournament) {
    _isTournament = tournament;
    if (!tournament) hideTournamentTimer();
}

void HUDContainer::updateStarMeter(int score) {
    _starMeter->setScore(score);
}

int HUDContainer::getStarsEarned() const {
    return _starMeter->getEarned();
}

void HUDContainer::show() {
    GenericEaser::ease(this, 0.7, GenericEaser::DEACCEL, {this, &HUDContainer::onShown})->addProp("y", y(), 0);
}

void HUDContainer::onShown() {
    if (_isTournament && TournamentScreens::port().shouldShowTournamentCountdownTimer()) showTournamentTimer();
}

void HUDContainer::hide(bool remove) {
    // Asks again each second until the meter has placed its last waiting icon, since a star in
    // flight aims at where the meter stood when it set out.
    if (_starMeter->getAnimating()) return TimeMan::callAfter({this, [this, remove] { hide(remove); }}, 1);
    GenericEaser::ease(this, 0.5, GenericEaser::LINEAR, {}, remove)->addProp("y", y(), y() + HIDDEN_Y);
}

// ---- The lights

void HUDContainer::setFiremode(bool on) {
    _vaveLight = on;
    applyLights();
}

void HUDContainer::setFlawless(bool on) {
    _flawlessLight = on;
    applyLights();
}

void HUDContainer::setPelmomode(bool on) {
    _pelmoLight = on;
    applyLights();
}

// Called after each change of a light, with all three passed on again. The active flag outlives
// the hiding here, which is how the countdown knows to return when the last light goes out.
void HUDContainer::applyLights() {
    _starMeter->enableVave(_vaveLight);
    _starMeter->enableFlawless(_flawlessLight);
    _starMeter->enablePelmo(_pelmoLight);
    if (anyLightOn()) {
        _tournamentTimerText->setVisible(false);
        // The pending tick goes too; otherwise the restart would run a second chain of ticks
        // beside it.
        TimeMan::cancelCall({this, &HUDContainer::onTournamentTimer});
    } else if (_tournamentTimerActive) {
        showTournamentTimer();
    }
}

// ---- The countdown

void HUDContainer::showTournamentTimer() {
    // Visible text means that the ticks are already running, so a repeated call must not start
    // them again.
    if (anyLightOn() || !_isTournament || _tournamentTimerText->visible()) return;
    _tournamentTimerText->setVisible(true);
    _tournamentTimerActive = true;
    onTournamentTimer();
    pulseTournamentTimer();
    TimeMan::callAfter({this, &HUDContainer::pulseTournamentTimer}, 1, 2);
}

void HUDContainer::hideTournamentTimer() {
    _tournamentTimerText->setVisible(false);
    _tournamentTimerActive = false;
    TimeMan::cancelCall({this, &HUDContainer::onTournamentTimer});
}

void HUDContainer::onTournamentTimer() {
    const int seconds = std::max(0, TournamentScreens::port().getSecondsRemaining());
    _tournamentTimerText->setText(Util::formatTimeRemaining(seconds, L["DAYS"]));
    // Pulses at 60, 50, 40, 30 and 20 seconds, then on every tick from 10 down to 0. At 0 the text
    // stays and no further tick is booked.
    if (seconds <= 10 || (seconds <= 60 && seconds % 10 == 0)) pulseTournamentTimer();
    if (seconds > 0) TimeMan::callAfter({this, &HUDContainer::onTournamentTimer}, 1);
}

void HUDContainer::pulseTournamentTimer() {
    // A bounce cut short by the next one must not leave its scale behind.
    _tournamentTimerText->setScale(1);
    GenericEaser::scaleBounce(_tournamentTimerText);
}
