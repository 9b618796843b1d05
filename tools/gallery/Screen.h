// A screen that `pelmo-gallery screens` shows. Each feature defines its own in one file of screens/.
#pragma once

#include "base/Callback.h"
#include "drive/session/Session.h"

//     const Screen lives("store-lives", [] { make<GetMoreLives>()->show(); });
// All screens share one run of the game, in the order of their names: each sets up the data that it needs.
struct Screen {
    // Takes nothing, or the session in order to wait, tap or allow a line of the log.
    using Step = Callback<drive::Session&>;

    static std::vector<const Screen*>& all();

    // Dialogs are closed for it; `closeStep` takes away anything else.
    Screen(std::string screenName, Step openStep, Step closeStep = {});

    std::string name;
    Step open;
    Step close;
};
