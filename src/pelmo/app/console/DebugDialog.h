// A plain grey panel with a message, OK and Cancel, for a developer command that asks before it acts.
#pragma once

#include "platform/clips/Sprite.h"

namespace clips {
class TextField;
}

// It shows itself when made. Its owner says what OK does; Cancel closes it. It does not block input elsewhere.
class DebugDialog : public clips::Sprite {
public:
    explicit DebugDialog(const std::string& message);

    void onOK(const Callback<>& handler);
    // Calling it again does nothing.
    void close();

    const Ref<clips::Sprite> OKButton;
    const Ref<clips::Sprite> CancelButton;

private:
    void onClickCancel() { close(); }
};
