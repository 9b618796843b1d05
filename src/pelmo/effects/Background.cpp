/*
 * Keeps the picture behind the game, swaps it when another game background is chosen, and slides
 * between the game scene and the underground one. A slide runs in stages: goTo puts the new
 * picture in, layOutSlide places it and a joining strip against the old one, slide moves them once
 * the new picture is bound, and finishSlide clears what has gone out of view and schedules the
 * caller's callback. Apart from the veil, the data lives in a single State, so an instance has to
 * be made and init called before a background is set or a scene entered.
 */
#include "pelmo/effects/Background.h"

#include "base/Immortal.h"
#include "glimmet/GlimStage.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/elements/GlimRect.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/effects/Midground.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

#include <utility>

namespace {

// Under a black veil at 0.3, a colour channel of 200 shows as 140.
constexpr double VEIL_ALPHA = 0.3;
constexpr int PICTURE_WIDTH = 1334;
constexpr int UNDERGROUND_HEIGHT = 750;
constexpr int STRIP_HEIGHT = 200;

struct State {
    Ref<Background> singleton;
    Ref<GameBackground> game;
    Ref<GlimImage> shown;
    Ref<GlimElementContainer> pictures;
    Ref<Midground> midground;
    Ref<GlimElementContainer> foreground;
    // Both only from the start of a descent to the end of the ascent.
    Ref<GlimTexture> underground;
    // Loaded and dropped together with `underground`, so a check of that one covers both.
    Ref<GlimTexture> strip;
    // Waits here from goTo until finishSlide takes it out.
    Callback<> continuation;
    Background::Scene current = Background::Scene::None;
    Background::Scene last = Background::Scene::None;
    double undergroundPos = 0;
    double undergroundTranslate = 0;
    double undergroundOffset = 0;
};

State& state() {
    return anchored<State>();
}

// Hides whichever picture is shown when the call comes, so after a goTo made in the meantime it is
// the new picture that is hidden.
void hideLater() {
    TimeMan::callAfterNextFrame([] { Background::setVisibility(false); });
}

void refreshForeground() {
    state().midground->update(state().game);
    state().foreground->removeChildren();
    // A background may have no foreground texture; the layer then stays empty.
    if (const auto texture = state().game->storeForegroundTexture()) state().foreground->addImage(texture);
}

void dropShownPicture() {
    const auto& shown = state().shown;
    // `shown` still holds its picture after this has been taken off, so the parent tells whether
    // it was dropped before, and the atlas is not disposed a second time.
    if (!shown || shown->parent() != state().pictures.get()) return;
    shown->removeFromParent();
    if (shown->texture()) shown->texture()->atlas()->dispose();
}

void showOnceUploaded(const Ref<GameBackground>& wanted, const Ref<GameBackground>& previous, bool visible) {
    const auto& atlas = wanted->backgroundTexture()->atlas();
    const auto giveUp = [=] {
        TimeMan::callAfterNextFrame([=] {
            // Another background may have been chosen in the frame between.
            if (state().game != wanted) return;
            // Without this, two pictures that both fail would give way to each other for ever.
            if (previous && !previous->backgroundTexture()->atlas()->bindAttempted())
                Background::setGameBackground(previous, visible);
            if (!visible) Background::setVisibility(false);
        });
    };
    // An attempt that left nothing uploaded counts as a failure, and binding is not tried again
    // here.
    if (atlas->bindAttempted() && !atlas->isUploaded()) return giveUp();
    atlas->bind(nullptr, [=] {
        // Another course may have been chosen while the file was loading.
        if (state().game != wanted) return;
        if (!wanted->backgroundTexture()->atlas()->isUploaded()) return giveUp();
        state().pictures->removeChildren();
        state().shown = state().pictures->addChild(make<GlimImage>(wanted->backgroundTexture()));
        state().shown->setVisible(visible);
        Background::moveForegroundToBack();
    });
}

void loadUnderground() {
    // The pair loaded for a descent also serves the ascent after it.
    if (state().underground) return;
    state().underground =
        Textures::addBackgroundTexture("textures/holes/underground.jpg", PICTURE_WIDTH, UNDERGROUND_HEIGHT, false,
                                       Textures::BackgroundCut::Underground);
    state().strip = Textures::addBackgroundTexture("textures/holes/underground_transition.jpg", PICTURE_WIDTH,
                                                   STRIP_HEIGHT, false, Textures::BackgroundCut::Transition);
}

// Lines the strip and the new picture up with the old one, below it or above.
void layOutSlide(GlimImage& from, GlimImage& to, bool descending) {
    // The old picture is at index 0 and the new one at 1, so this puts the strip between them. The
    // new one stays last, which finishSlide relies on.
    const auto strip = state().pictures->addChildAt(make<GlimImage>(state().strip, false), 1);
    state().strip->atlas()->bind();
    const double stripHeight = state().strip->height();
    const double height = to.texture()->height();
    if (descending) {
        // With the old picture at y 0, 750 high and without an offset, a strip of 200 and a new
        // picture of 750, the strip goes to 750 and the new picture to 950. The distance of -950
        // then ends the new one at 0.
        strip->setY(from.y() + from.texture()->height() + from.texture()->offsetY());
        to.setY(strip->y() + stripHeight);
        Background::UndergroundTranslate = -(height + stripHeight);
    } else {
        // The other way up: with the same sizes the strip goes to -200 and the new picture to
        // -950, and a distance of 950 brings it to 0.
        strip->setY(-stripHeight);
        to.setY(strip->y() - height - to.texture()->offsetY());
        Background::UndergroundTranslate = -to.y();
    }
    Background::UndergroundPos = descending ? to.y() : from.y();
}

// Removes from the front until just the last child, the new picture, is left.
void finishSlide() {
    while (state().pictures->numChildren() > 1) state().pictures->removeChildAt(0);
    // An ascent has ended. Emptying both fields makes loadUnderground load them afresh for the
    // next descent.
    if (Background::LastBackground == Background::UNDERGROUND) {
        std::exchange(state().underground, nullptr)->atlas()->dispose();
        std::exchange(state().strip, nullptr)->atlas()->dispose();
    }
    // Taken out of the state before it runs, so that a callback that starts another slide can
    // store its own.
    if (const auto onDone = std::exchange(state().continuation, {})) TimeMan::callAfterNextFrame(onDone);
}

void slide() {
    // Inside the midground, the foreground layer is carried along by the midground's move.
    Background::moveForegroundToBack();
    // goTo has already changed CurrBackground, so this is the scene being entered.
    const IEaser easer =
        Background::CurrBackground == Background::UNDERGROUND ? GenericEaser::POWERINOUT : GenericEaser::POWERIN;
    auto moving = state().pictures->children();
    moving.emplace_back(state().midground);
    // The same distance, time (1 * 2 = 2 seconds) and easer keep the parts joined on the way. The
    // callback hangs on the old picture alone, so finishSlide runs once for the whole slide.
    for (const auto& element : moving) {
        GenericEaser::translateTo(element, element->x(), element->y() + Background::UndergroundTranslate,
                                  Background::TransitionTime * Background::UNDERGROUND_TIME_MULTIPLIER, easer,
                                  element == moving.front() ? Callback<>(&finishSlide) : Callback<>());
    }
}

} // namespace

// Aliases, not copies: what is assigned through these names is what the helpers above read from
// state().
Ref<Background>& Background::Singleton = state().singleton;
Ref<GameBackground>& Background::Game = state().game;
Ref<GlimImage>& Background::BackgroundImg = state().shown;
Background::Scene& Background::CurrBackground = state().current;
Background::Scene& Background::LastBackground = state().last;
double& Background::UndergroundPos = state().undergroundPos;
double& Background::UndergroundTranslate = state().undergroundTranslate;
double& Background::UndergroundOffset = state().undergroundOffset;

Background::Background() {
    // init reads Singleton, so the instance has to be made first. The Ref also keeps it alive.
    Singleton = Ref<Background>(this);
    setInteractive(false);
}

Background::~Background() = default;

void Background::init() {
    if (state().pictures) return;
    // At the bottom, so that the midground added next is drawn over the pictures.
    state().pictures = Singleton->addChildAt(make<GlimElementContainer>(), 0);
    state().midground = Singleton->addChild(make<Midground>());
    state().midground->update(Game);
    state().foreground = GlimStage::current()->getLayerBase()->addChild(make<GlimElementContainer>());
    state().foreground->setX(AppBase::VisibleOffset);
    state().foreground->setInteractive(false);
}

void Background::setVisibility(bool visible) {
    if (BackgroundImg) BackgroundImg->setVisible(visible);
}

Ref<GlimTexture> Background::getGameBackgroundTexture() {
    return Game ? Game->backgroundTexture() : nullptr;
}

// Asking for the underground also loads it, with its strip. Scene::None gives the game's picture.
Ref<GlimTexture> Background::getBackgroundTexture(Scene background) {
    if (background != UNDERGROUND) return getGameBackgroundTexture();
    loadUnderground();
    return state().underground;
}

void Background::setGameBackground(const Ref<GameBackground>& gameBackground, bool showBackground) {
    if (!gameBackground || gameBackground == Game) return;
    // Replaced before loading starts, since the callbacks of showOnceUploaded compare state().game
    // with the background that they were started for.
    const auto previous = std::exchange(Game, gameBackground);
    refreshForeground();
    if (CurrBackground == GAME) {
        dropShownPicture();
        showOnceUploaded(Game, previous, showBackground);
    } else {
        moveForegroundToBack();
        if (!showBackground) hideLater();
    }
}

// A name that yields no background changes nothing, through the null check in the other overload.
void Background::setGameBackground(const std::string& file, bool showBackground) {
    setGameBackground(GameBackground::named(file), showBackground);
}

void Background::goTo(Scene background, const Callback<>& onDone) {
    // CurrBackground changes when a slide begins, so asking for the same scene during the slide
    // calls back before it has ended.
    if (background == CurrBackground) return onDone();
    LastBackground = std::exchange(CurrBackground, background);
    const auto from = std::exchange(BackgroundImg, make<GlimImage>(getBackgroundTexture(background)));
    state().pictures->addChild(BackgroundImg);
    // On the first call `from` is empty, so there is nothing to slide away from.
    if (LastBackground == Scene::None) return onDone();

    // Retained, so that the callback's owner lives until the slide is over.
    state().continuation = onDone.retained();
    layOutSlide(*from, *BackgroundImg, background == UNDERGROUND);
    BackgroundImg->texture()->atlas()->bind(nullptr, [] { TimeMan::callAfterNextFrame(&slide); });
}

void Background::reparentForeground(const Ref<GlimElementContainer>& newparent) {
    const auto& foreground = state().foreground;
    // Worked out before addChild, because localToGlobal goes through the old parent. Only x is
    // converted; y stays as it was.
    if (foreground->parent()) foreground->setX(newparent->globalToLocal(foreground->localToGlobal()).x);
    newparent->addChild(foreground);
}

void Background::moveForegroundToBack() {
    // The midground lies inside the background, which already has the visible offset, so x is 0
    // here and not AppBase::VisibleOffset.
    state().midground->addChild(state().foreground)->setX(0);
}

void Background::addToForeground(const Ref<GlimElement>& element) {
    // Index 0 puts it behind the midground's other children, and it moves with them in a slide.
    state().midground->addChildAt(element, 0);
}

void Background::refit() {
    // The binding names the fields of State by position and must list them all, so adding one
    // there does not compile until it is added here.
    auto& [singleton, game, shown, pictures, midground, foreground, underground, strip, continuation, current, last,
           undergroundPos, undergroundTranslate, undergroundOffset] = state();
    if (game) game->recut();
    if (underground) {
        // The sizes and cuts must match those in loadUnderground.
        Textures::recutBackgroundTexture(underground, PICTURE_WIDTH, UNDERGROUND_HEIGHT,
                                         Textures::BackgroundCut::Underground);
        Textures::recutBackgroundTexture(strip, PICTURE_WIDTH, STRIP_HEIGHT, Textures::BackgroundCut::Transition);
    }
    // Each picture's corners come from its texture's region as it is bound.
    if (pictures) {
        for (const auto& child : pictures->children()) {
            if (const auto image = child.as<GlimImage>()) image->setTexture(image->texture());
        }
    }
    if (midground) midground->refit();
    // Under another parent its x is in that parent's units and was set by the move there.
    if (foreground && foreground->parent() == GlimStage::current()->getLayerBase().get())
        foreground->setX(AppBase::VisibleOffset);
    if (_veil) _veil->setScaleX(static_cast<double>(AppBase::VisibleWidth) / _veil->width());
}

void Background::darken(double time) {
    // A second call does not lay one veil over another.
    if (_veil) return;
    _veil = addChild(make<GlimRect>(AppBase::VisibleWidth, AppBase::ScreenHeight, 0x000000));
    // Cancels the background's own y, so that the veil starts at the top of the parent's space.
    _veil->setY(-y());
    if (time > 0) {
        GenericEaser::fadeIn(_veil, time, VEIL_ALPHA);
    } else {
        _veil->setAlpha(VEIL_ALPHA);
    }
}

void Background::undarken(double time) {
    // Forgotten before the fade begins, so a darken during the fade makes a new veil instead of
    // finding the one that is leaving.
    const auto veil = std::exchange(_veil, nullptr);
    if (!veil) return;
    if (time > 0) {
        GenericEaser::fadeOut(veil, time, {}, true);
    } else {
        veil->removeFromParent();
    }
}
