// A dialog laid out from clips: the base of nearly every dialog. docs/dialogs.md says how to add one.
#pragma once

#include "base/Subscription.h"
#include "pelmo/ui/dialogs/DialogComponents.h"
#include "pelmo/ui/dialogs/NewDialogStyle.h"

class RayEffectAnimation;

// `show` builds it and drops it in; `close` flies it out and then cleans it up. It keeps the owners of its callbacks
// alive until then.
class NewDialogBase : public DialogComponents {
public:
    explicit NewDialogBase(NewDialogStyle dialogStyle);
    // Takes the style that a layout clip carries at a frame.
    explicit NewDialogBase(std::string_view layoutClip, const clips::Frame& frame = 1);

    // `onShow` runs on arrival, unless the dialog closes first. Does nothing once the dialog has been closed.
    void show(const Callback<>& onShow = {}) override;
    // Shows it when the dialogs queued before it have closed.
    void queue(const Callback<>& onShow = {});
    // `onClose` runs when it has flown out. A second call cuts the flight short.
    void close(const Callback<>& onClose = {}) override;
    void cleanup() override;

    // Before showing.
    void setDialogTitle(const std::string& title, bool allCaps = true);
    // For a title that names a player: one that cannot break onto two lines is cut short with an ellipsis rather than
    // shrunk far below the size of other titles.
    void cutTitle() { _cutTitle = true; }
    // Runs once, as closing begins.
    void setOnCloseFunction(const Callback<>& onClose) { _onCloseFunction = onClose.retained(); }
    void setOnInfoFunction(const Callback<>& onInfo) { _onInfoFunction = onInfo.retained(); }
    void setNoOpeningAnimation(bool none) { _noOpeningAnimation = none; }
    void setNoClosingAnimation(bool none) { _noClosingAnimation = none; }
    void setSuppressAddBlur(bool suppress) { _supressAddBlur = _supressRemoveBlur = suppress; }

    bool showingCloseButton() const override;
    bool closedWithCloseButton() const { return _closedWithCloseButton; }
    void onClickClose() override;

protected:
    // ---- Building. Overrides of the second and third call the base first.

    // The two steps below, with the rasterising of the background between them.
    virtual void createDialog();
    // Record places here. `_baseClip` may still be changed.
    virtual void prepareDialogElements();
    // Add the content here.
    virtual void createDialogElements();
    virtual void addExitButton();
    // For an override of createDialog: makes `_dialogBackground` of a clip.
    void matchButtonLetters();
    void installBackground(const Ref<clips::MovieClip>& clip);

    // ---- Coming and going

    // Ends with `onShow`, then onDialogReady.
    virtual void animateDialogIn(const Callback<>& onShow = {});
    // For an override of that: where the dialog would rest, and the whole entry to another place.
    Point restingPosition() const;
    void dropTo(Point position, const Callback<>& onShow);
    void landAtOnce();
    void leaveAtOnce();
    // The dialog has arrived. Overrides call the base.
    virtual void onDialogReady();
    // Ends with `onHidden`, then cleanup.
    virtual void animateDialogOut(const Callback<>& onHidden = {});
    virtual void onClickInfo();

    // ---- Rays. They lie at a recorded part, else behind the middle, and start when the dialog has arrived.

    Ref<RayEffectAnimation>
    prepareRayAnimation(const NewRayEffectStyle& animStyle = NewRayEffectStyle::DefaultRayAnimationStyle,
                        std::string_view tagName = {});
    Ref<RayEffectAnimation>
    prepareAndInstallRayAnimation(const NewRayEffectStyle& animStyle = NewRayEffectStyle::DefaultRayAnimationStyle,
                                  std::string_view tagName = {});
    // These act on the rays of the dialog's style. Stopping is for good.
    void startRayAnimation(bool fadeAnimation = false);
    void stopRayAnimation(bool fadeAnimation = false);
    void surgeRayAnimation();

    NewDialogStyle _dialogStyle;
    // Only while the dialog is being built.
    Ref<clips::MovieClip> _baseClip;
    Ref<GlimImage> _dialogBackground;
    Ref<ButtonBase> _exitButton;
    Ref<ButtonBase> _infoButton;
    Ref<RayEffectAnimation> _dialogRayAnimation;
    std::string _dialogTitle;
    bool _cutTitle = false;
    Callback<> _onCloseFunction;
    Callback<> _onInfoFunction;
    // The entry; closing stops it. `_landing` ends it, once, from the tween or from a cleared clock.
    WeakRef<GenericEaser> _easeIn;
    Callback<> _landing;
    // The flight out; `_leaving` ends it, once, likewise.
    WeakRef<GenericEaser> _easeOut;
    Callback<> _leaving;
    bool _noOpeningAnimation = false;
    bool _noClosingAnimation = false;
    bool _closedWithCloseButton = false;

private:
    // Where the background wants its close or info button, and with which art.
    struct ButtonSpot {
        std::string linkage;
        Point position;
        Point scale{1, 1};
    };

    bool replacesOwnKind() const override { return false; }
    Ref<clips::DisplayObject> framePart(const std::string& name) const;
    void takeBulbPlaces();
    std::optional<ButtonSpot> takeButtonSpot(const std::string& name);
    void writeTitle();
    void writeTitleOnTwoLines(clips::Sprite& plate, clips::TextField& oneLine);
    void measureTallTitle(const clips::Sprite& plate);
    Ref<ButtonBase> addFrameButton(const ButtonSpot& spot, const std::string& name, const Callback<>& onClick);
    void addBorderLights();
    void enableInfoButton();
    Rect backgroundBounds() const;

    std::optional<ButtonSpot> _exitSpot;
    std::optional<ButtonSpot> _infoSpot;
    // The left ones, then the right ones.
    std::vector<Point> _bulbPlaces;
    std::vector<Ref<RayEffectAnimation>> _rayAnimationsAdded;
    bool _cleanedUp = false;
    // With a title on two lines: the top of its plate and the foot of the frame, in the background's space.
    struct TallTitle {
        double plateTop;
        double frameFoot;
    };
    std::optional<TallTitle> _tallTitle;
    Subscription _clearing;
};
