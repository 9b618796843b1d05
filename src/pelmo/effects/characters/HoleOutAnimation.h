// The celebration of a won hole: zorrels run in, dance and leap away among bouncing balls.
#pragma once

#include "pelmo/effects/animation/InstanceNamedAnimation.h"

#include <functional>

// Its clip moves placeholders. Each stands for a still picture, or for a zorrel that plays a clip of its own.
class HoleOutAnimation : public InstanceNamedAnimation {
public:
    struct Actor {
        std::string placeholder;
        Ref<InstanceNamedAnimation> animation;
        // 0 for one that loops from the start.
        int startFrame;
        // It leaps away at its end.
        bool leaves = false;
    };

    // For one or two stars, and for three.
    static Ref<HoleOutAnimation> createLow();
    static Ref<HoleOutAnimation> createHigh();

    // Takes over the textures that the actors share.
    HoleOutAnimation(std::string_view clip, const std::vector<std::string>& stills, std::vector<Actor> actors,
                     std::shared_ptr<AnimationTextures> sharedTextures);

    // Rises first as far as it must to keep its zorrels clear of the footer, where that shows.
    void Play(const Callback<>& onPlay = {}) override;
    // Also detaches it. Runs by itself at the end.
    void Cleanup() override;

private:
    void keepClearOfFooter();
    void vanishAboveFooter(const std::function<Rect(const Rect&)>& onScreen,
                           const std::function<double(const Rect&)>& depth);

    std::vector<Actor> _actors;
    // In its own units, frame by frame, what the zorrels that run in and dance may cover.
    std::vector<Rect> _standing;
    // In the same units, by actor, where each that leaps away may be, frame by frame from its leap on.
    std::vector<std::vector<Rect>> _leaving;
    std::shared_ptr<AnimationTextures> _texturesDictionary;
};
