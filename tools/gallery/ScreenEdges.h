// What a screen shows past the edges of the window.
#pragma once

#include <string>

// The panels that stand open, each with how far its drawing runs past an edge of the window; empty when every one
// stands whole inside it. A dialog in a frame, and a card of a scrolling list, are left out.
std::string panelsPastTheEdges();
// The dialogs of which the window shows a part but not their middle, as a card of a list that peeks up from the
// screen's edge; empty when there is none.
std::string dialogsPeekingIn();
