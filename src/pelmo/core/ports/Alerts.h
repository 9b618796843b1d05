// Plain pop-ups, spinners and banners, for floors that draw nothing.
#pragma once

#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"

#include <string>

class Alerts : public Port<Alerts> {
public:
    // Texts are already looked up. One simple pop-up is open at a time; opening another closes it, which runs its
    // `onClose`. Implementations keep the owners of all callbacks alive.

    // One OKAY button.
    virtual void showBasic(const std::string& /*title*/, const std::string& /*body*/, const Callback<>& onClose = {}) {
        onClose();
    }
    // The same, once the dialogs open or queued before it have closed.
    virtual void queueBasic(const std::string& /*title*/, const std::string& /*body*/) {}
    // The same, for news of the game rather than of the screen beneath it, as a failed save, which the player must
    // read: it waits for a calm screen, and opens again if anything but the player closes it.
    virtual void tell(const std::string& title, const std::string& body) { showBasic(title, body); }
    // The same, for the failure of what the player asked for, as a request that failed or a screen that could not
    // connect: it opens at once and `onClose` runs as it closes, whatever closes it, but one closed by anything but
    // the player opens again, as `tell` tells, to be read.
    virtual void tellFailure(const std::string& title, const std::string& body, const Callback<>& onClose = {}) {
        showBasic(title, body, onClose);
    }
    // One button with a caption of its own.
    virtual void showWithButton(const std::string& /*title*/, const std::string& /*body*/,
                                const std::string& /*caption*/, const Callback<>& onClose) {
        onClose();
    }
    // YES and NO, both closing it. It opens at once and above the loading screen and the intro, where it can be seen
    // and tapped. With nobody to ask, the answer is NO.
    virtual void askDuringLoading(const std::string& /*title*/, const std::string& /*body*/,
                                  const Callback<>& /*onYes*/, const Callback<>& onNo) {
        onNo();
    }

    // The busy spinner over a dimmed screen.
    virtual void showSpinner() {}
    virtual void clearSpinner() {}
    // Whether a busy spinner's dimmer takes all input, the Back key too.
    virtual bool spinnerTakesInput() { return false; }

    // The connection error dialog. It is told as `tell` tells.
    virtual void queueConnectionError(const std::string& /*title*/, const std::string& /*body*/) {}
    // The same for the notice of an old client, after which nothing can be tapped: it waits for no calm, and opens at
    // once over whatever stands.
    virtual void showUpdateNotice(const std::string& title, const std::string& body) {
        queueConnectionError(title, body);
    }
    virtual bool connectionErrorShowingOrQueued() { return false; }

    // YES and NO in the style Popup_1, both closing it.
    virtual void confirm(const std::string& /*title*/, const std::string& /*body*/, const Callback<>& /*onYes*/,
                         const Callback<>& onClose) {
        onClose();
    }
    // Closes the top dialog when its close button is showing. Tells whether a dialog was open, closed or not.
    virtual bool backOutOfTopDialog() { return false; }
    // Tells whether a simple pop-up was open.
    virtual bool closeSimpleDialog() { return false; }
};
