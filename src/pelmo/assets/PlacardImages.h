// The large banner texts that fly over the card table, and their stock animations.
#pragma once

#include "base/Callback.h"
#include "base/Geometry.h"

#include <string>

class GlimElement;
class GlimElementContainer;
class GlimImage;
class GlimStage;
class GlimTexture;

// Placards go on the effects layer of the hole in play, and move on the game clock. Times are seconds.
class PlacardImages {
public:
    static Ref<GlimTexture>& HoleCleared;
    static Ref<GlimTexture>& ChallengeComplete;
    static Ref<GlimTexture>& Flawless;
    static Ref<GlimTexture>& VaveMode;
    static Ref<GlimTexture>& PelmoMode;
    static Ref<GlimTexture>& SuperStreak;
    static Ref<GlimTexture>& StarMessage;
    static Ref<GlimTexture>& Star1;
    static Ref<GlimTexture>& Star2;
    static Ref<GlimTexture>& Star3;
    static Ref<GlimTexture>& VaveSubtext;
    static Ref<GlimTexture>& FlawlessSubtext;
    static Ref<GlimTexture>& PelmoSubtext;

    // Sets the banners in the current language, and calls back once the packaged atlases have their layouts.
    static void init(const Callback<>& onComplete = {});
    static void bind(GlimStage* stage = nullptr);
    // The board names its effects layer when it is built. It is held weakly.
    static void setEffectsLayer(const Ref<GlimElementContainer>& layer);

    // Centred on its pivot, high on the screen.
    static Ref<GlimImage> buildPlacard(const Ref<GlimTexture>& texture);
    // "STAR 2!", around its origin and on no layer yet.
    static Ref<GlimElementContainer> getStarPlacard(int numStars);

    // These two draw into one shared texture, so each takes the previous one off the screen.
    // A source of -1 is the middle of the screen.
    static void showTimePlacard(const std::string& text, double sourceX = -1, double sourceY = -1);
    // In the middle of the screen, for the caller to animate.
    static Ref<GlimImage> buildDynamicPlacard(const std::string& text, double scaleFont = 1);

    // Leaves the placard on its layer, invisible; the others remove it.
    static void fadeInFlyOut(const Ref<GlimElement>& placard, double delay = 0.8);
    static void flyInFadeOut(const Ref<GlimElement>& placard, double delay = 1.5);
    static void slideInOut(const Ref<GlimImage>& placard, double slideInTime = 1, double delay = 1.5);
    static void bounceInFadeOut(const Ref<GlimElement>& placard, double delay = 2.2);
    // `raise`: stage units above the middle of the screen; `offsetX`, right of it.
    static void showFlyUpFade(const Ref<GlimElement>& placard, double raise = 0, double offsetX = 0);
    static void flyInFloatUpFadeOut(const Ref<GlimElement>& placard, double offsetX);
    // The placard may be empty. The star pops up and flies to the target, where the callback takes over from it.
    // Both show `raise` stage units higher than the middle of the screen, and to the right of a box of the effects
    // layer (the objective's) where the placard would rise over it.
    static void runStarPlacardAnimation(const Ref<GlimElement>& placard, const Ref<GlimElement>& star, int targetX,
                                        int targetY, const Callback<>& callback, double raise = 0,
                                        const Rect& clear = {});

private:
    static void addToEffectsLayer(const Ref<GlimElement>& element);
};
