// An element that steps through the textures of a GlimMovieDef.
#pragma once

#include "base/Subscription.h"
#include "glimmet/elements/GlimElement.h"
#include "glimmet/elements/GlimMovieDef.h"

class UpdateEvent;

// Starts out playing, and advances only while it is on a stage, by at most one frame a scheduler step.
// A movie that does not repeat stops on its last frame, dispatches COMPLETE and then runs its completion.
class GlimMovie : public GlimElement {
public:
    static constexpr const char* COMPLETE = "complete";

    // A real-time movie plays on while the game clock is paused.
    explicit GlimMovie(Ref<GlimMovieDef> def, bool smoothing = true, bool realtime = false);

    // Frames count from 0 and wrap around.
    void setFrame(int frame);
    int getCurrentFrame() const { return _frameNumber; }

    // Without a completion these keep the one that is set; it stays set after it has run.
    void play(const Callback<>& onComplete = {});
    void gotoAndPlay(int frame, const Callback<>& onComplete = {});
    void setFunctionOnComplete(const Callback<>& onComplete = {}) { _onComplete = onComplete; }
    void stop();
    void gotoAndStop(int frame);
    bool isPlaying() const { return _playing; }

    const Ref<GlimMovieDef>& movieDef() const { return _def; }
    const Ref<GlimTexture>& currentTexture() const { return _texture; }
    Ref<GlimTextureAtlas> atlas() const;

    void bind() override;
    void dispose() override;
    void render(const Matrix& modelView, double parentAlpha) override;
    bool usesAtlas(const GlimTextureAtlas& atlas) const override;
    // That of the largest frame.
    Point pictureSize() const override;
    Ref<GlimElement> hitTest(double localX, double localY) override;

private:
    void onFrameUpdate(const UpdateEvent& event);
    void setListening(bool listening);

    Ref<GlimMovieDef> _def;
    Ref<GlimTexture> _texture;
    bool _smoothing;
    bool _realtime;
    bool _playing = true;
    int _frameNumber = 0;
    // Seconds gathered towards the next frame.
    double _frameTime = 0;
    Callback<> _onComplete;
    Subscription _frames;
};
