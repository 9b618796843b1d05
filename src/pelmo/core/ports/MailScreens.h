// The mailbox and the dialogs about friends.
#pragma once

#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"

#include <string>

class MailScreens : public Port<MailScreens> {
public:
    virtual bool hasUnclaimedGifts() { return false; }
    // Tells whether it was left by its close button.
    virtual void showMailbox(const Callback<bool>& onClose) { onClose(true); }
    // Unless one is open.
    virtual void queueMailbox() {}
    virtual void queueAskForLives() {}
    virtual void showOwnProfile() {}
};
