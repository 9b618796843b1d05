// The roller blind behind the objective's meter, which comes down to show the objective in words.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

class GenericEaser;

class ChallengeShade : public GlimElementContainer {
public:
    explicit ChallengeShade(const std::string& description);

    // When open, the description begins just below this y of the parent.
    void setOpenY(double value);
    // Its y of the parent when open.
    double openY() const { return _openY; }
    // From the start of a slide.
    bool getOpen() const { return _open; }
    void show();
    void hide();
    // Opens it and stamps a check mark on it, once.
    void success();

private:
    double height() const;
    void createSuccess();

    Ref<GlimImage> _shade;
    Ref<GlimImage> _success;
    WeakRef<GenericEaser> _slide;
    double _textTop = 0;
    int _openY = 0;
    int _closedY = 0;
    bool _open = false;
};
