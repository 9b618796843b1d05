// The two screens of the social-login stand-in, shown over the game: logging in by name, and the account.
#pragma once

#include "base/Subscription.h"
#include "platform/clips/Sprite.h"

namespace clips {
class KeyEvent;
}

namespace platform {

// Covers the stage and takes every tap until it is closed. Escape dismisses it.
class SocialSheet : public clips::Sprite {
public:
    enum class Kind { Login, Account };
    // NameTaken: another person's user has the name, and this device has no login for it.
    enum class Status { Ready, NameNeeded, Waiting, Unreachable, NameTaken };

    SocialSheet(Kind kind, const std::string& name);

    void setStatus(Status status);
    void close();

    // The main button was used: to log in under the name, which is never empty, or to log out. Not while waiting.
    Callback<const std::string&> onSubmit;
    Callback<> onDismiss;

private:
    void onKey(clips::KeyEvent& event);
    void onNameChanged();
    void focusName();
    void submit();
    void dismiss();

    Kind _kind;
    Status _status = Status::Ready;
    Ref<clips::MovieClip> _page;
    Ref<clips::TextField> _name;
    Subscription _keys;
};

} // namespace platform
