// The options: volumes, card back, account and the way to the about dialog.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

class CardBackPicker;
class NewSettingsSlider;
class SettingsAuthPanel;

class SettingsDialog : public NewDialogBase {
public:
    SettingsDialog();
    ~SettingsDialog() override;

    // Stores a changed card back.
    void close(const Callback<>& onClose = {}) override;
    void onClickClose() override;
    void cleanup() override;

    // For the account panel, which takes no taps while one of them is at work.
    void onClickNotifications();
    void onClickProfile();
    void onClickEmail();
    void onClickFB();
    void onClickGooglePlus();

private:
    using LoginFlow = void (*)(const Callback<>&);

    void createDialogElements() override;
    void onDialogReady() override;
    Ref<NewSettingsSlider> addSlider(const std::string& name, double value, void (*onChanged)(double));
    void updateAuthPanel();
    void onClickAbout();

    // False when an action is already at work.
    bool lockPanel();
    void unlockPanel();
    // Locks the panel, and acts once the network is known to be there.
    void whenOnline(const Callback<>& action);
    void runFlow(LoginFlow flow);
    void inviteOrConnect(bool connected, LoginFlow login);
    void onLoginComplete();
    void refreshAfterLogin();

    Ref<SettingsAuthPanel> _authPanel;
    Ref<CardBackPicker> _cardBackScroller;
    Ref<NewSettingsSlider> _musicSlider;
    Ref<NewSettingsSlider> _sfxSlider;
    int _openingCardBack = 0;
};
