// The full-screen picture behind the map and the card table, and the veil that dims it.
#pragma once

#include "base/Callback.h"
#include "glimmet/elements/GlimElementContainer.h"
#include "pelmo/effects/GameBackground.h"

class GlimRect;

// There is one, in the stage's base layer at AppBase::VisibleOffset.
class Background : public GlimElementContainer {
public:
    enum class Scene { None, Game, Underground };
    static constexpr Scene GAME = Scene::Game;
    static constexpr Scene UNDERGROUND = Scene::Underground;

    // In seconds.
    static constexpr double TransitionTime = 1;
    static constexpr double UNDERGROUND_TIME_MULTIPLIER = 2;

    static Ref<Background>& Singleton;
    static Ref<GameBackground>& Game;
    // The picture that is shown; others may tint it. Empty before the first goTo.
    static Ref<GlimImage>& BackgroundImg;
    static Scene& CurrBackground;
    static Scene& LastBackground;
    // Where the underground picture was when the latest slide began, and how far that slide goes.
    static double& UndergroundPos;
    static double& UndergroundTranslate;
    static double& UndergroundOffset;

    Background();
    ~Background() override;

    // Once the instance is on the stage. Later calls do nothing.
    static void init();

    static void setVisibility(bool visible);
    static Ref<GlimTexture> getGameBackgroundTexture();
    static Ref<GlimTexture> getBackgroundTexture(Scene background);
    // Replaces the picture when GAME is shown, and otherwise leaves that to the next goTo(GAME). A picture that
    // cannot be loaded gives way to the one before.
    static void setGameBackground(const Ref<GameBackground>& gameBackground, bool showBackground = true);
    // The same for the name that a course or a hole gives as `background()`.
    static void setGameBackground(const std::string& file, bool showBackground = true);
    // The first call shows its picture at once; later ones slide to it.
    static void goTo(Scene background, const Callback<>& onDone = {});

    // Lends the foreground layer out, at the same x on the screen.
    static void reparentForeground(const Ref<GlimElementContainer>& newparent);
    static void moveForegroundToBack();
    static void addToForeground(const Ref<GlimElement>& element);

    // Crops the pictures to the stage's shape again, and spans AppBase's band, after the stage took another size.
    void refit();

    void darken(double time = 0.6);
    void undarken(double time = 0.5);

private:
    Ref<GlimRect> _veil;
};
