// The upper HUD of a hole: the star meter, the lights of the modes and a tournament's last minutes.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

#include <optional>
#include <utility>

class GlimText;
class HoleDescriptor;
class HudStarMeter;

class HUDContainer : public GlimElementContainer {
public:
    // Above the screen.
    static constexpr double HIDDEN_Y = -130;
    // Smaller on narrow screens. Each new HUD sets it.
    static inline double upperHUDScale = 1;

    explicit HUDContainer(const Ref<HoleDescriptor>& hole);
    ~HUDContainer() override;

    void enableStars(bool stars, bool tournament);
    void updateStarMeter(int score);
    int getStarsEarned() const;
    const Ref<HudStarMeter>& starMeter() const { return _starMeter; }
    // The stretch between the objective's panel at the left (the screen's edge where the hole has none) and the
    // score's at the right, with the badges of its modes at its side, shown or not, as a mode may begin while a panel
    // stands there; in the units of the layer, a gap kept from each. None while the HUD stands nowhere.
    std::optional<std::pair<double, double>> roomBetweenPanels(const Ref<GlimElement>& layer) const;
    // The objective's panel with as much of its description as is let down, and one on its way down where it comes to
    // rest, in the units of the layer; empty where the hole has none.
    Rect objectiveBox(const Ref<GlimElement>& layer) const;

    // The lights. While one is on, the countdown stays away.
    void setFiremode(bool on);
    void setFlawless(bool on);
    void setPelmomode(bool on);

    void show();
    // Waits for the meter's animations.
    void hide(bool remove = true);

    void showTournamentTimer();
    void hideTournamentTimer();

private:
    // At AppBase's band again, after the stage took another size.
    void refit();

    bool anyLightOn() const { return _vaveLight || _flawlessLight || _pelmoLight; }
    void applyLights();
    void onShown();
    void onTournamentTimer();
    void pulseTournamentTimer();

    Ref<HudStarMeter> _starMeter;
    Ref<GlimText> _tournamentTimerText;
    bool _vaveLight = false;
    bool _flawlessLight = false;
    bool _pelmoLight = false;
    bool _isTournament = false;
    bool _tournamentTimerActive = false;
};
