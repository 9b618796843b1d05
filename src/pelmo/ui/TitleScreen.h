// The title screen, which is the world map with the top bar.
#pragma once

#include "base/Callback.h"

namespace TitleScreen {

extern bool& OnTitleScreen;

// `onShow` runs once the map is on screen. While it is the title screen already, nothing happens at all.
void showTitleScreen(const Callback<>& onShow = {});
// The map itself is closed by its own callers.
void uninitializeTitleScreen();
inline void close() {
    uninitializeTitleScreen();
}
// Back from the prize wheel.
void spinComplete();

// ---- The top bar. Those that need it make it, hidden.

bool hasNotificationStrip();
void enable();
void disable();
void showFooter();
void hideFooter();
void updateNotificationStrip();
void onCollectionsUpdated();

// With no other dialog open or queued, an interstitial may follow.
void onDialogClosed();

} // namespace TitleScreen
