// Invites a player who is not logged in to log in, for three reasons.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

#include <array>

class LoginScreen_v2 : public NewDialogBase {
public:
    using Bullets = std::array<const char*, 3>;

    // A prompt has been shown in this run.
    static inline bool LoginShown = false;

    // `onClose` runs as closing begins. While a prompt exists it runs at once, and nothing is returned.
    static Ref<LoginScreen_v2> showPrompt(const Callback<>& onClose = {});
    // The same, worded for a feature that needs friends or mail.
    static Ref<LoginScreen_v2> showMailUpsell(const Callback<>& onClose = {});
    // The prompt that exists, until it has flown out.
    static Ref<LoginScreen_v2> dialog();

    // The bullets are string keys.
    LoginScreen_v2(const Bullets& bullets, const Callback<>& onClose);

    void show(const Callback<>& onShow = {}) override;
    void cleanup() override;

private:
    static Ref<LoginScreen_v2> showOnly(const Bullets& bullets, const Callback<>& onClose);

    void prepareDialogElements() override;
    void createDialogElements() override;
    void addPicture();
    void addHeaderLights();
    void addProviderButton(const char* buttonTag, const char* caption, const TapCallback& onClick,
                           const Ref<GlimTexture>& icon, const char* iconTag);
    void onFacebook();
    void onGoogle();
    void onLoginEnded();
    void takeInputAgain() { setInteractive(true); }

    Bullets _bullets;
};
