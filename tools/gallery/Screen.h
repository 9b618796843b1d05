// A screen that `pelmo-gallery screens` shows. Each feature defines its own in one file of screens/.
#pragma once

#include "base/Callback.h"
#include "drive/session/Session.h"

//     const Screen lives("store-lives", [] { make<GetMoreLives>()->show(); });
// All screens share one run of the game, in the order of their names (those apart last): each sets up the data that
// it needs.
struct Screen {
    // Takes nothing, or the session in order to wait, tap or allow a line of the log.
    using Step = Callback<drive::Session&>;

    static std::vector<const Screen*>& all();

    // Dialogs are closed for it; `closeStep` takes away anything else.
    Screen(std::string screenName, Step openStep, Step closeStep = {});

    std::string name;
    Step open;
    Step close;
    // Shown after the others.
    bool apart = false;
    // Shown after even those apart.
    bool last = false;
};

// A screen shown after all the others, in the order of their names, so that it changes the picture of none of them:
// each draws on the random numbers and the clock that the screens before it left.
struct ScreenApart : Screen {
    ScreenApart(std::string screenName, Step openStep, Step closeStep = {})
        : Screen(std::move(screenName), std::move(openStep), std::move(closeStep)) {
        apart = true;
    }
};

// A screen apart shown after every other one, even those apart: its player may come further than theirs, and no
// picture after it is changed by what it plays.
struct ScreenLast : ScreenApart {
    ScreenLast(std::string screenName, Step openStep, Step closeStep = {})
        : ScreenApart(std::move(screenName), std::move(openStep), std::move(closeStep)) {
        last = true;
    }
};
