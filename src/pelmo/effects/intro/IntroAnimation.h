// The title sequence: at night the gopher plugs the golf course in, and the gang hops through its gate.
#pragma once

#include "pelmo/effects/animation/InstanceNamedAnimation.h"

class GenericEaser;
class GlimRect;
namespace clips {
class Sprite;
}
class PauseableSoundEffect;

// One exists at a time, on the stage's base layer. Its music outlives it.
class IntroAnimation : public InstanceNamedAnimation {
public:
    enum class Type {
        // Ends as a still background with a turning windmill, until it is closed.
        FirstTime,
        Full,
        // Ends early, and a tap skips it.
        Short,
    };

    // The existing intro, or else a new one, which is not playing yet.
    static Ref<IntroAnimation> CreateIntroAnimation(Type introType = Type::Full);
    // Empty from the moment that its close begins.
    static Ref<IntroAnimation> instance();
    // One exists, if only as a background.
    static bool isPlaying() { return static_cast<bool>(instance()); }
    static void CloseAnimation(bool animate = true);
    // Puts the `inst_sign` of a sign on the frame of the player's language, if it has one.
    static void localizeSign(Ref<clips::DisplayObject> sign);
    // The scene's first frame, still, for the display list in virtual units; on a screen wider than the scene, with
    // the scene's sides, as the playing scene has them.
    static Ref<clips::Sprite> makeStillPicture(bool localized = true);

    IntroAnimation(const Ref<clips::MovieClip>& clip, Type introType);
    ~IntroAnimation() override;

    Type animType() const { return _animType; }
    void setAnimType(Type type) { _animType = type; }

    // Waits until the characters are ready; `onPlay` runs when it really starts.
    void Play(const Callback<>& onPlay = {}) override;
    void Finalize() override;
    void Stop() override;
    void Complete() override;
    void Cleanup() override;
    // A completion that has not run yet runs now.
    void Close(bool animate = true);

private:
    void addCues();
    void playSound(const char* id);
    void stopIfShort();
    void freezeIntoBackground();
    // A stage of another shape, which the frozen picture no longer fits: the scene's last frame is drawn again for it.
    void refitFrozen();
    // On a screen wider than the scene, a scene begun narrower takes the art of its sides, which goes on from its
    // layers to the screen's sides without a seam.
    void continueAtSides();
    Ref<GlimImage> keepPart(std::string_view name);
    void unload();

    Type _animType;
    std::vector<Ref<InstanceNamedAnimation>> _characters;
    Ref<PauseableSoundEffect> _sound;
    WeakRef<GenericEaser> _windmillTween;
    WeakRef<GlimRect> _dusk;
    bool _frozen = false;
    bool _closing = false;
};
