// The dark, blurred picture of the screen that lies under dialogs.
#pragma once

// Full dialogs share one overlay, counted by use; each pop-up has its own. DialogBase takes and returns them.
namespace BlurOverlays {

// Lays an overlay into the default UI layer at a child index; a negative one means on top.
void addBlurOverlay(int index = -1, bool isPopup = false);
void removeBlurOverlay(bool isPopup = false);

// For dialogs that follow each other over one backdrop: the first leaves it behind, and the next tries to adopt it.
void leaveBehind(bool isPopup);
bool adopt(bool isPopup);
bool awaitsAdoption(bool isPopup);

// Takes the shared overlay's picture anew, a second from now.
void onLostGpuContext();
// Takes every picture anew, of the screen laid out again for a stage of another size.
void onStageRefitted();

// Uses of the shared overlay, and pop-up overlays, that have not been returned.
int useCount();
int popupCount();

} // namespace BlurOverlays
