// One icon of the footer, with its badge and its ways of asking for attention.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

#include <optional>

class GenericEaser;
class GlimImage;
class GlimTextRendered;
class Value;

namespace clips {
class MovieClip;
}

// Made from a frame of link_hudArray, and named after it. Its origin is the middle of its picture.
class StripIcon : public GlimElementContainer {
public:
    enum Location { LOCATION_LEFT = 1, LOCATION_RIGHT = 2 };

    struct Look {
        std::string frame;
        Location location;
        // For the frame's inst_bundle.
        std::string caption = {};
        // Of the frame's inner clip; 0 when it has none.
        int baseIconFrame = 0;
    };

    StripIcon(Look look, const Callback<>& onClick);
    ~StripIcon() override;

    // ---- In the row

    bool isRight() const { return _look.location == LOCATION_RIGHT; }
    double leftSpacing() const { return _leftSpacing; }
    double rightSpacing() const { return _rightSpacing; }
    // x: away from the row's start. y: from the origin down to the line on which it stands.
    Point iconOffset() const { return _offset; }
    // From the start of a slide in until the start of a slide out. Either slide drops the other's completion.
    bool isShowing() const { return _isShowing; }
    // In its row's space, what it shows where a slide in leaves it, with its badges whether they show now or not.
    Rect picturesAtRest() const;
    void slideIn(double targetY, const Callback<>& onComplete = {});
    // Ends with leaving its parent.
    virtual void slideOut(const Callback<>& onComplete = {});
    void setEnabled(bool enabled) { setInteractive(enabled); }

    bool StaysLast = false;

    // ---- Marks

    // 0 or less hides the badge.
    void setCount(int count);
    void toggleNewText(bool show);

    // ---- Attention

    // The answer to a tap; it takes no other for a second.
    void onClicked();
    // A glow that repeats.
    void flash(bool on);
    // Jiggles and glows every few seconds.
    virtual void annoyPlayer(bool on);
    // Glows, and hops twice every three seconds.
    void announceToPlayer(bool on = true);
    // Hops with a jiggle, once more than it is told.
    void annoyUserRepeated(int times);

protected:
    void afterConstruction() override;
    // Makes elements of the parts that change, and takes them out of the clip. Overrides call the base.
    virtual void generateComponents(const Ref<clips::MovieClip>& clip, const Value& layout);
    // Takes a part out of its clip as an image in its place; empty when the frame has no such part.
    static Ref<GlimImage> liftPart(const Ref<clips::MovieClip>& clip, std::string_view name);
    static void stopTween(WeakRef<GenericEaser>& tween);
    void jiggle();

    Point _offset;

private:
    void setTint(double tint);
    void flashOnce();
    void announce();
    void hop(int times, bool withJiggle);
    void slideTo(double y, bool in, const Callback<>& onComplete);

    Look _look;
    Ref<GlimImage> _image;
    // In stage pixels, from a press on the picture until the next release on it.
    std::optional<Point> _pressedAt;
    Ref<GlimElementContainer> _redDot;
    Ref<GlimTextRendered> _text;
    Ref<GlimImage> _newBadge;
    double _leftSpacing = 0;
    double _rightSpacing = 0;
    double _restingY = 0;
    bool _isShowing = false;
    WeakRef<GenericEaser> _glowEaser;
    WeakRef<GenericEaser> _inOutAnim;
    WeakRef<GenericEaser> _hop;
};

// With a check mark for a challenge that is done.
class DailyStripIcon : public StripIcon {
public:
    using StripIcon::StripIcon;

    void toggleCheck(bool show);

private:
    void generateComponents(const Ref<clips::MovieClip>& clip, const Value& layout) override;

    Ref<GlimImage> _check;
};
