// The bar in the lower left corner of a hole: the pause button and the stroke count.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

class ButtonBase;
class GenericEaser;
class GlimTextRendered;

class PauseHUD : public GlimElementContainer {
public:
    // The one bar, which serves every hole.
    static const Ref<PauseHUD>& instance();

    PauseHUD();
    ~PauseHUD() override;

    // On top of the stage's bottom layer.
    void show();
    void hide();
    void setText(const std::string& text);
    void enable();
    void disable();

private:
    void stopSliding();
    void onPausePressed();

    Ref<ButtonBase> _pauseButton;
    Ref<GlimTextRendered> _strokeTxt;
    double _hudHeight = 0;
    WeakRef<GenericEaser> _slide;
};
