// Takes, stacks and fades the blurred pictures of the screen.
#include "pelmo/ui/dialogs/BlurOverlays.h"

#include "base/Immortal.h"
#include "glimmet/GlimStage.h"
#include "glimmet/GlimUtils.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/TopBar.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

#include <algorithm>
#include <array>

namespace {

constexpr double FADE_SECONDS = 0.2;
constexpr double REBUILD_DELAY = 1;
constexpr double BLUR_STRENGTH = 1;
constexpr double REDUCTION = 4;
constexpr double BRIGHTNESS = 0.6;
constexpr bool REALTIME = true;

struct State {
    Ref<GlimImage> shared;
    // For each use of the shared overlay, the child index at which it was laid.
    std::vector<int> sharedPlaces;
    // Topmost last.
    std::vector<Ref<GlimImage>> popups;
    // Overlays left behind that wait for a dialog to adopt them, of full dialogs and of pop-ups: until the next frame
    // at most, after which those that nobody took go.
    std::array<int, 2> orphans{};
    // What is on its way off the screen, as a closing dialog and the backdrop that fades with it, or passes over it,
    // as a banner: not under a dialog that opens meanwhile.
    std::vector<WeakRef<GlimElement>> leaving;
    // Backdrops fading away with their dialogs.
    std::vector<WeakRef<GlimElement>> fadingPictures;
    // What fades in to stay, as the map after the title: pictured as it will stand.
    std::vector<WeakRef<GlimElement>> arriving;
    // What went away beneath a backdrop that pictured it, as the map's footer under the hole's dialog: pictured anew
    // where it stood, until no backdrop is left.
    struct Away {
        WeakRef<GlimElement> element;
        WeakRef<GlimElementContainer> parent;
        int index = 0;
        double y = 0;
    };
    std::vector<Away> away;
};

State& state() {
    return immortal<State>();
}

GlimElementContainer& layer() {
    return *TolvanePelmo::GameStage->getDefaultUILayer();
}

// Shows that many overlays, counting from the top.
void showTopmost(int count) {
    for (auto it = state().popups.rbegin(); it != state().popups.rend(); ++it) (*it)->setVisible(count-- > 0);
    if (state().shared) state().shared->setVisible(count > 0);
}

void showOnlyTopmost() {
    showTopmost(1);
}

void discard(const Ref<GlimImage>& overlay) {
    overlay->removeFromParent();
    overlay->texture()->atlas()->dispose();
}

void fade(const Ref<GlimImage>& overlay, double from, double to, const Callback<>& onDone = {}) {
    make<GenericEaser>(overlay, FADE_SECONDS, GenericEaser::LINEAR, onDone, false, REALTIME)
        ->addProp("alpha", from, to);
}

void fadeAway(const Ref<GlimImage>& overlay) {
    state().fadingPictures.emplace_back(overlay);
    fade(overlay, overlay->alpha(), 0, [overlay] { discard(overlay); });
}

bool showsNothing(const GlimElement& element) {
    if (!element.visible() || element.alpha() <= 0) return true;
    const auto* container = dynamic_cast<const GlimElementContainer*>(&element);
    if (!container) return false;
    return std::ranges::all_of(container->children(), [](const auto& child) { return showsNothing(*child); });
}

Ref<GlimImage> photographScreen() {
    const auto gone = [](const auto& element) { return !element || !element->parent(); };
    TopBar& bar = TopBar::port();
    const bool barWasVisible = bar.stripVisible();
    bar.setStripVisible(false);
    // What fades in is pictured as it will stand, and what leaves not at all.
    std::erase_if(state().arriving, gone);
    std::vector<std::pair<Ref<GlimElement>, double>> fading;
    for (const auto& element : state().arriving) fading.emplace_back(element.get(), element->alpha());
    for (const auto& [element, alpha] : fading) element->setAlpha(1);
    // Between the intro and the map the scene beneath is empty, and only the overlay in front still pictures it:
    // the new one is taken of that, not of a black screen.
    const bool sceneGone = showsNothing(*GlimStage::current()->getLayerBase());
    showTopmost(sceneGone ? 1 : 0);
    std::erase_if(state().leaving, gone);
    std::erase_if(state().fadingPictures, gone);
    std::vector<Ref<GlimElement>> hidden;
    const auto hide = [&hidden](const std::vector<WeakRef<GlimElement>>& elements) {
        for (const auto& element : elements) {
            if (element->visible()) hidden.emplace_back(element.get());
        }
    };
    hide(state().leaving);
    // A fading backdrop still stands for a scene that has gone, when no other does.
    if (!sceneGone || state().shared || !state().popups.empty()) hide(state().fadingPictures);
    for (const auto& element : hidden) element->setVisible(false);
    // What went away beneath stands where it stood for the picture, and goes again.
    struct Put {
        Ref<GlimElement> element;
        bool added;
        double y;
        bool visible;
    };
    std::vector<Put> put;
    for (const auto& [element, parent, index, y] : state().away) {
        const auto shown = element.lock();
        const auto holder = parent.lock();
        if (!shown || (!shown->parent() && !holder)) continue;
        put.push_back({shown, !shown->parent(), shown->y(), shown->visible()});
        if (!shown->parent()) holder->addChildAt(shown, std::min(index, holder->numChildren()));
        shown->setY(y);
        shown->setVisible(true);
    }
    auto overlay = make<GlimImage>(GlimUtils::getScreenShotTexture(BLUR_STRENGTH, REDUCTION));
    for (const auto& [element, added, y, visible] : put) {
        element->setY(y);
        element->setVisible(visible);
        if (added) element->removeFromParent();
    }
    for (const auto& [element, alpha] : fading) element->setAlpha(alpha);
    for (const auto& element : hidden) element->setVisible(true);
    bar.setStripVisible(barWasVisible);
    // A picture of a screen that was covered everywhere hides the scene beneath, which then need not be drawn.
    overlay->checkOpaque();

    overlay->setName("blurOverlay");
    overlay->setScale(REDUCTION);
    overlay->setX(AppBase::VisibleOffset);
    overlay->TintMultRed = overlay->TintMultGreen = overlay->TintMultBlue = BRIGHTNESS;
    fade(overlay, 0, 1);
    return overlay;
}

void place(const Ref<GlimImage>& overlay, int index) {
    layer().addChild(overlay);
    layer().setChildIndex(overlay, index);
}

// A new picture in the old one's place, of what lies beneath it: the dialogs that it darkens are left out.
Ref<GlimImage> retake(const Ref<GlimImage>& old) {
    const int index = layer().getChildIndex(old);
    std::vector<Ref<GlimElement>> above;
    for (int child = index + 1; child < layer().numChildren(); ++child) {
        const auto element = layer().getChildAt(child);
        if (element->visible()) above.push_back(element);
    }
    for (const auto& element : above) element->setVisible(false);
    discard(old);
    auto fresh = photographScreen();
    for (const auto& element : above) element->setVisible(true);
    place(fresh, index);
    return fresh;
}

// The pictures went with the GPU context; a pop-up's too, as under the pause menu.
void rebuildAll() {
    auto& [shared, sharedPlaces, popups, orphans, leaving, fadingPictures, arriving, away] = state();
    if (shared) shared = retake(shared);
    for (auto& popup : popups) popup = retake(popup);
    showOnlyTopmost();
}

// A dialog that leaves its backdrop behind hands it on at once, to a dialog that it opens as it goes; one that nobody
// took, as that of a dialog that went after its step to the next had ended, would otherwise stay over the screen.
void removeOrphans() {
    for (const bool isPopup : {false, true}) {
        while (BlurOverlays::adopt(isPopup)) BlurOverlays::removeBlurOverlay(isPopup);
    }
}

} // namespace

void BlurOverlays::addBlurOverlay(int index, bool isPopup) {
    if (index < 0) index = layer().numChildren();
    if (isPopup) {
        const auto overlay = photographScreen();
        state().popups.push_back(overlay);
        place(overlay, index);
        // The one beneath shows through until the new one has faded in.
        showTopmost(2);
        TimeMan::callAfter(&showOnlyTopmost, FADE_SECONDS, 1, REALTIME);
        return;
    }
    if (!state().shared) state().shared = photographScreen();
    place(state().shared, index);
    state().sharedPlaces.push_back(index);
    showTopmost(2);
    state().shared->setVisible(true);
}

void BlurOverlays::removeBlurOverlay(bool isPopup) {
    auto& [shared, sharedPlaces, popups, orphans, leaving, fadingPictures, arriving, away] = state();
    if (isPopup && !popups.empty()) {
        fadeAway(popups.back());
        popups.pop_back();
    } else if (!isPopup && shared) {
        sharedPlaces.pop_back();
        if (sharedPlaces.empty()) {
            fadeAway(std::exchange(shared, nullptr));
        } else {
            place(shared, sharedPlaces.back());
        }
    }
    // Those that wait for adoption are among those still held.
    int& waiting = orphans[isPopup ? 1 : 0];
    waiting = std::min(waiting, isPopup ? popupCount() : useCount());
    if (!shared && popups.empty()) away.clear();
    showOnlyTopmost();
}

void BlurOverlays::markGoneBeneath(const Ref<GlimElement>& element, double y) {
    if (!element || !element->parent() || (!state().shared && state().popups.empty())) return;
    GlimElementContainer& parent = *element->parent();
    std::erase_if(state().away, [&](const auto& gone) { return !gone.element || gone.element == element; });
    state().away.push_back({element, Ref<GlimElementContainer>(&parent), parent.getChildIndex(element), y});
}

void BlurOverlays::leaveBehind(bool isPopup) {
    ++state().orphans[isPopup ? 1 : 0];
    TimeMan::callAfterNextFrame(&removeOrphans);
}

bool BlurOverlays::adopt(bool isPopup) {
    if (!awaitsAdoption(isPopup)) return false;
    --state().orphans[isPopup ? 1 : 0];
    return true;
}

bool BlurOverlays::awaitsAdoption(bool isPopup) {
    return state().orphans[isPopup ? 1 : 0] > 0;
}

void BlurOverlays::markLeaving(const Ref<GlimElement>& element) {
    if (element) state().leaving.emplace_back(element);
}

void BlurOverlays::markPassing(const Ref<GlimElement>& element) {
    markLeaving(element);
}

void BlurOverlays::markArriving(const Ref<GlimElement>& element) {
    if (element) state().arriving.emplace_back(element);
}

void BlurOverlays::markSettled(const Ref<GlimElement>& element) {
    std::erase_if(state().arriving, [&](const auto& arriving) { return !arriving || arriving == element; });
}

void BlurOverlays::onSceneReplaced() {
    if (state().shared || !state().popups.empty()) rebuildAll();
}

void BlurOverlays::onLostGpuContext() {
    // On the real-time clock: the pause menu, which stops the game clock, is often the dialog over it.
    if (state().shared || !state().popups.empty()) TimeMan::callAfter(&rebuildAll, REBUILD_DELAY, 1, REALTIME);
}

// A scene beneath is pictured anew as it is now laid out; where the scene has gone, the picture that stands for it is
// widened or narrowed to cover the band, as much taller or shorter, around its middle.
void BlurOverlays::onStageRefitted() {
    if (!state().shared && state().popups.empty()) return;
    if (!showsNothing(*GlimStage::current()->getLayerBase())) return rebuildAll();
    const auto cover = [](const Ref<GlimImage>& overlay) {
        if (!overlay) return;
        const double width = overlay->pictureSize().x * REDUCTION;
        const double scale = REDUCTION * AppBase::VisibleWidth / width;
        overlay->setScale(scale);
        overlay->setPosition(AppBase::VisibleOffset, (AppBase::ScreenHeight - overlay->pictureSize().y * scale) / 2);
    };
    cover(state().shared);
    for (const auto& popup : state().popups) cover(popup);
}

int BlurOverlays::useCount() {
    return static_cast<int>(state().sharedPlaces.size());
}

int BlurOverlays::popupCount() {
    return static_cast<int>(state().popups.size());
}
