// The flight of a won buff's icon to where the buff can be found again.
#pragma once

#include "base/Callback.h"

class GlimElement;

// Lifts the icon out of its dialog. An activated buff goes to the top bar's row; any other to the store of the hole in
// play, else to the footer.
void flyBuffIcon(const Ref<GlimElement>& icon, bool activated, const Callback<>& onArrival);
