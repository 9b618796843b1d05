// The prize wheel's screen, below ground.
#pragma once

#include "base/Subscription.h"
#include "glimmet/elements/GlimElementContainer.h"
#include "pelmo/net/ServerError.h"
#include "pelmo/screens/wheel/WheelSlots.h"

class CoinStream;
class Dorabel;
class GenericEaser;
class Gopher;
class HUDState;
class PipeLights;
class SpinButton;
class SpinSigns;
class UpdateEvent;
class Wheel;
class WheelArt;

namespace msg {
class ClaimSpinReply;
}

// The server decides what a spin wins. The prize is credited when its answer arrives; only then does the wheel make
// for a slot that shows it, stopping first on any multipliers.
class DailySpin : public GlimElementContainer {
public:
    // The open screen; empty from the moment it begins to close.
    static inline WeakRef<DailySpin> Instance;
    // Does nothing while one is open.
    static void showDailySpin();
    // How many spins the server has granted to this run's wheels: each one is shown.
    static inline int SpinsGranted = 0;

    DailySpin();
    ~DailySpin() override;

    // Back to waiting for a spin.
    void resetState();
    void updateSpinBtnText();

private:
    struct Prize {
        int type = 0;
        int quantity = 0;
        int itemID = 0;
    };

    // The screen
    void rise();
    void startUp();
    void showCloseButton();
    void slideCloseButton(double toY, const Callback<>& onDone = {});
    void close();
    void onGone();
    void refreshSigns();
    void onFrame(const UpdateEvent& frame);
    void moveFlipper();
    void onPress(const platform::PointerEvent& event);
    void onDrag(const platform::PointerEvent& event);
    void endDrag();
    void transitionFromFreeWheel();
    void swapWheels(const Ref<Wheel>& paid, double restingRotation);

    // A spin
    void triggerSpin(bool clockwise);
    void startWheel();
    void onSpinReply(const ServerError* error, const msg::ClaimSpinReply* reply);
    void credit(const Prize& prize);
    void makeForNextStop();
    void onStop(int slot);
    void presentTokens(Point from);
    void throwIcons(const Ref<GlimTexture>& texture, Point from);
    void runDown();
    void halt();

    Ref<HUDState> _hudState;
    Ref<WheelArt> _art;
    Ref<Wheel> _wheel;
    Ref<PipeLights> _lights;
    Ref<GlimImage> _flipper;
    Ref<Gopher> _gopher;
    Ref<Dorabel> _dorabel;
    Ref<SpinButton> _spinButton;
    Ref<GlimImage> _closeButton;
    Ref<SpinSigns> _signs;
    Ref<CoinStream> _coins;
    WeakRef<GenericEaser> _closeSlide;
    WeakRef<GenericEaser> _flipperReturn;
    WeakRef<GenericEaser> _recoil;

    bool _touchEnabled = false;
    std::optional<double> _dragStartAngle;
    bool _clockwise = true;
    // Degrees a second, while the answer is awaited.
    double _freeRate = 0;
    double _lastRotation = 0;

    // The stops that are still to come.
    std::vector<Prize> _sequence;
    Prize _total;
    int _multiplier = 1;
    int _spinTokens = 0;
    int _tokensSinceOpening = 0;
    Subscription _frames;
    Subscription _presses;
    Subscription _drags;
    Subscription _dragEnds;
};

// The only way into the screen.
namespace DailySpinLoader {

// Shows a sign while the screen is built, then leaves the map for it.
void loadWheel();

} // namespace DailySpinLoader
