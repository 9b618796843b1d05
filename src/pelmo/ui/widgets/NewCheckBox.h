// A check box with an optional caption.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

class GlimRect;
class GlimTextRendered;

// Its clip has inst_checkBackground, inst_checkMark and perhaps the field inst_checkCaption. It starts checked.
class NewCheckBox : public GlimElementContainer {
public:
    explicit NewCheckBox(std::string_view linkage, const std::string& caption = {});

    // Told the new state after each tap.
    void setCallbackFunction(const Callback<bool>& onToggled) { _onToggled = onToggled; }
    // Without calling back. A mark that is fading out still counts as checked.
    void setChecked(bool checked);
    bool isChecked() const;

    void setCaption(const std::string& text);
    void setShowCaption(bool visible);
    // A layout aid.
    void setShowTapBounds(bool visible);

    void disable();
    void enable();
    void cleanup();

private:
    void onTap();

    Ref<GlimImage> _background;
    Ref<GlimImage> _mark;
    Ref<GlimTextRendered> _caption;
    Ref<GlimRect> _tapArea;
    Subscription _taps;
    double _fullScale = 1;
    bool _animating = false;
    WeakRef<class GenericEaser> _fade;
    Callback<bool> _onToggled;
};
