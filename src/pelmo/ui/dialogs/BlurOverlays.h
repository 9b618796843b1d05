// The dark, blurred picture of the screen that lies under dialogs.
#pragma once

#include "base/Ref.h"

class GlimElement;

// Full dialogs share one overlay, counted by use; each pop-up has its own. DialogBase takes and returns them.
namespace BlurOverlays {

// Lays an overlay into the default UI layer at a child index; a negative one means on top.
void addBlurOverlay(int index = -1, bool isPopup = false);
void removeBlurOverlay(bool isPopup = false);

// For dialogs that follow each other over one backdrop: the first leaves it behind, and the next, opened as the first
// goes, tries to adopt it. Each left behind waits for its own heir; one that none has adopted by the next frame goes.
void leaveBehind(bool isPopup);
bool adopt(bool isPopup);
bool awaitsAdoption(bool isPopup);

// Keeps an element that is leaving the screen, as a closing dialog, out of the pictures taken until it has gone.
void markLeaving(const Ref<GlimElement>& element);
// Keeps an element that passes over the screen for a moment, as a banner, out of the pictures taken while it shows, so
// that a backdrop does not hold it after it has gone.
void markPassing(const Ref<GlimElement>& element);
// An element that goes away beneath the backdrops that picture it, as the map's footer slides off under the hole's
// dialog, stays in the pictures taken of the screen anew, as one laid out again for another size, standing at `y`,
// until no backdrop is left. Over no backdrop, it does nothing.
void markGoneBeneath(const Ref<GlimElement>& element, double y);
// Has the pictures taken while an element fades in to stay show it as it will stand.
void markArriving(const Ref<GlimElement>& element);
// Its fade has ended, or given way.
void markSettled(const Ref<GlimElement>& element);

// The scene beneath has been replaced, as the title's scene that the first hole was played over by the course's own:
// every picture is taken anew, of what lies beneath now. What leaves, as the old scene fading, is left out.
void onSceneReplaced();

// Takes the shared overlay's picture anew, a second from now.
void onLostGpuContext();
// Takes every picture anew, of the screen laid out again for a stage of another size: when it is laid out, and again
// once its art has been drawn for the new size, as the map's country beside it is.
void onStageRefitted();

// Uses of the shared overlay, and pop-up overlays, that have not been returned.
int useCount();
int popupCount();

} // namespace BlurOverlays
