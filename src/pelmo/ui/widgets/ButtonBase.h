// A picture that answers a tap with a pulse, a click and then a callback.
#pragma once

#include "base/Subscription.h"
#include "glimmet/elements/GlimElementContainer.h"

class GlimImage;
class GlimTextRendered;

// What a tap calls: a listener, which may take the tap's event or nothing, or a plain `Callback<>`.
class TapCallback : public Listener {
public:
    using Listener::Listener;
    TapCallback() = default;
    TapCallback(const Listener& listener)
        : Listener(listener) {}
    TapCallback(const Callback<>& callback)
        : Listener([callback] { callback(); }) {}
};

struct ButtonBaseOptions {
    Ref<GlimTextRendered> label{};
    // A tap greys and disables the button until `enable`.
    bool disableOnClick = false;
    Point backgroundOffset{};
    Point textOffset{};
    // For buttons in scrolling lists: acts on release, and only when the button has stayed where it was pressed.
    bool clickOnRelease = false;
    // The pivot lies at half the width and at the height divided by this: 2 is the centre.
    double offsetY = 4;
};

//     addChild(make<ButtonBase>(image, TapCallback{this, &Shop::onBuy}, ButtonBaseOptions{.offsetY = 2}));
// The callback runs 0.2 s of real time after the tap, even when the button has left the stage meanwhile.
class ButtonBase : public GlimElementContainer {
public:
    explicit ButtonBase(Ref<GlimImage> bg, const TapCallback& onClick = {}, const ButtonBaseOptions& options = {});

    // The size of the background; changing it scales the background alone.
    double width() const;
    double height() const;
    void setWidth(double width);
    void setHeight(double height);
    void scale(double scaleX, double scaleY);
    virtual void centerText();

    const Ref<GlimImage>& background() const { return _bg; }
    // Empty when there is none.
    const Ref<GlimTextRendered>& labelElement() const { return _labelElement; }

    const TapCallback& onClick() const { return _onClick; }
    void setOnClick(const TapCallback& onClick) { _onClick = onClick; }
    bool disableOnClick() const { return _disableOnClick; }
    void setDisableOnClick(bool disable) { _disableOnClick = disable; }

    // Listens to this element's taps instead.
    virtual void setHit(const Ref<GlimElement>& source);
    // Takes taps in a rectangle `scale` times the button's size.
    void expandHitArea(double scale = 2);

    virtual void enable(bool animate = true);
    virtual void disable();
    // Greyed as a disabled button is, for a thing that is done, but still taking taps.
    void showDone();
    virtual void cleanup();

    // As a tap in its middle: the pulse, then the callback.
    void press();
    void onClickButton(MouseEvent& event);
    virtual void onClickButtonUp(MouseEvent& event);

protected:
    void afterConstruction() override;
    // In the old one's place, with its tint, and the pivot at the new one's middle across.
    void replaceBackground(Ref<GlimImage> background);

    Ref<GlimTextRendered> _labelElement;

private:
    void stopListening();
    // The pulse, then the callback.
    void fire(const MouseEvent& event);
    void tintChildren(uint32_t color);
    Point globalPosition() const;

    Ref<GlimImage> _bg;
    TapCallback _onClick;
    WeakRef<GlimElement> _hit;
    bool _disableOnClick;
    bool _clickOnRelease;
    // Counts the calls of `disable`, so that the end of a pulse does not undo one.
    int _timesDisabled = 0;
    // Where the button stood at the last press, in viewport pixels.
    std::optional<Point> _pressedAt;
    Subscription _press;
    Subscription _release;
};
