// The part of the options that shows who the player is, with the ways to log in and to manage the account.
#pragma once

#include "pelmo/ui/dialogs/ContainerBase.h"
#include "pelmo/ui/widgets/ButtonBase.h"

class SettingsDialog;

// Shows the state at its making: after a login it is replaced.
class SettingsAuthPanel : public ContainerBase {
public:
    // The buttons call the dialog's handlers.
    explicit SettingsAuthPanel(SettingsDialog* settings);

    void cleanup();

private:
    void writeTexts(const Ref<clips::MovieClip>& source, bool signedIn);
    Ref<ButtonBase> addTextButton(const char* place, const char* captionKey, const TapCallback& onClick,
                                  const char* color);
    void addIconButton(const char* clip, const char* place, const TapCallback& onClick);
    void addFacebookButton(const TapCallback& onClick);
    void addPicture();
    void onPicture(const Ref<clips::DisplayObject>& picture);

    std::vector<Ref<ButtonBase>> _buttons;
    Ref<GlimElementContainer> _profilePictureContainer;
    Ref<GlimImage> _defaultIconImage;
};
