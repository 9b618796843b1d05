// What a screen shows past the edges of the window.
#pragma once

#include <string>

// The panels that stand open, each with how far its drawing runs past an edge of the window; empty when every one
// stands whole inside it. A dialog in a frame, and a card of a scrolling list, are left out.
std::string panelsPastTheEdges();
