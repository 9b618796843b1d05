// The root class of all dialogs, and the stack of those that are open.
#pragma once

#include "base/Subscription.h"
#include "glimmet/elements/GlimElementContainer.h"
#include "pelmo/ui/widgets/HUDState.h"
#include "zeph/easing/Curves.h"

class Button;
class ButtonBase;
class ButtonStyle;
class GenericEaser;
class GlimRect;

// A dialog is shown once. `show` takes its place on the stack, its backdrop and its HUD state, `close` gives them back,
// and `cleanup`, which a subclass calls when its exit animation ends, takes it off the screen.
class DialogBase : public GlimElementContainer, public IHUDController {
public:
    static constexpr bool BlurBackground = true;

    // Without `closeOpenDialogs` the dialog is a pop-up: it opens over the others.
    explicit DialogBase(bool darken = false, bool closeOpenDialogs = true);

    // ---- The stack

    // Bottom first.
    static const std::vector<Ref<DialogBase>>& openDialogs();
    // The top one, or empty.
    static Ref<DialogBase> currentDialog();
    // The topmost open dialog of a class or of its subclasses, or empty.
    template <class T>
    static Ref<T> findOpen() {
        for (auto it = openDialogs().rbegin(); it != openDialogs().rend(); ++it) {
            if (Ref<T> dialog = it->template as<T>()) return dialog;
        }
        return {};
    }
    template <class T = DialogBase>
    static bool isActive() {
        return static_cast<bool>(findOpen<T>());
    }
    static void closeCurrent(const Callback<>& onClose = {});
    // From the top down, each once, including any that the queue shows meanwhile. Returns how many were asked.
    static int closeAll();
    // While a dialog that is showing closes those that it displaces: a dialog closed then was not answered.
    static bool displacing();

    // ---- One dialog

    // Subclasses run the callbacks when their animations end.
    virtual void show(const Callback<>& onShow = {});
    virtual void close(const Callback<>& onClose = {});
    // May run twice. Overrides call the base.
    virtual void cleanup();
    virtual bool isClosing() const { return _closing; }
    bool takesAnswers() const override { return !isClosing(); }
    bool showing() const { return _showing; }

    virtual bool showingCloseButton() const;
    virtual void onClickClose();
    // What the Back key does: as the close button, or a tap that dismisses the dialog, or else the button that the
    // dialog names for Back. False where none of them stands, as in a dialog that waits for its own answer.
    virtual bool backOut();
    // From now on a tap anywhere is a tap on the close button.
    void setClickToDismiss();

    virtual void onVisible() {}
    virtual void onGotFocus() {}
    virtual void onLostFocus() {}

    bool isQueued() const { return _isQueued; }
    void setIsQueued(bool queued) { _isQueued = queued; }
    // One of GlimStage's layers; set it before showing.
    int displayStageLayer() const { return _displayStageLayer; }
    void setDisplayStageLayer(int layer) { _displayStageLayer = layer; }
    Ref<HUDState> getHUDState() override { return _hudState; }
    void removeFromOpenDialogList();
    // A part of the dialog that stands on a higher layer than the dialog itself, as a panel beside it: it would lie
    // over a dialog opened above this one, so it is hidden while one is, and shown again once none is.
    void addRaisedPart(const Ref<GlimElement>& part);

    // ---- For dialogs that are not laid out from a clip

    // Without a style, a red cross. It is added by showCloseButton.
    virtual void initCloseButton(const ButtonStyle* buttonStyle = nullptr, const std::string& buttonLabel = {},
                                 double xPos = 0, double yPos = 0);
    virtual void cleanupCloseButton();
    void showCloseButton();
    // Falls from above the screen to where it stands.
    void dropIn(IEaser easer = Bounce(), double time = 0.5, const Callback<>& onDone = {});
    void riseUp(const Callback<>& onDone = {});

protected:
    void afterConstruction() override { initDialog(); }
    // Runs once the whole object has been constructed.
    virtual void initDialog() {}
    // Whether a pop-up closes open dialogs of exactly its own class.
    virtual bool replacesOwnKind() const { return true; }
    // Back presses it, while it stands and takes taps: a button that only lets the player go on, as an OKAY or the
    // button that collects a reward already given, in a dialog without a close button.
    void pressedByBack(const Ref<ButtonBase>& button);
    // Closing does this; a dialog that leaves the screen sooner may do it early.
    void returnBackdrop();
    static void stopTween(WeakRef<GenericEaser>& tween);

    // What the top bar shows while the dialog is open; empty leaves it as it was.
    Ref<HUDState> _hudState;
    Ref<GlimRect> _darken;
    Ref<Button> _closeButton;
    bool _isPopup;
    bool _blurEnabled = BlurBackground;
    // Takes no new backdrop, but adopts one that a dialog has left behind.
    bool _supressAddBlur = false;
    // Leaves the backdrop behind, for the next dialog or for a call of BlurOverlays.
    bool _supressRemoveBlur = false;

private:
    void closeDisplacedDialogs();
    // After every change of the stack.
    static void hideCoveredParts();
    void takeBackdrop();
    void fadeInDarkening(GlimElementContainer& layer);
    void stopClickToDismiss();
    void endTweensAtOnce();

    struct RaisedPart {
        WeakRef<GlimElement> part;
        bool hidden = false;
    };
    std::vector<RaisedPart> _raisedParts;
    WeakRef<GenericEaser> _showEaser;
    WeakRef<GenericEaser> _darkenAnim;
    WeakRef<GenericEaser> _riseEaser;
    // What the end of riseUp does, while it runs.
    Callback<> _rising;
    Subscription _clockCleared;
    int _displayStageLayer;
    bool _showing = false;
    bool _closing = false;
    bool _isQueued = false;
    bool _holdsBlur = false;
    Subscription _dismissing;
    WeakRef<ButtonBase> _backButton;
};
