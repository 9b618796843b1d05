// The pop-up that introduces the super streak. Its picture flies to the streak meter, which then starts.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

class GreatshotTutorial : public NewDialogBase {
public:
    static Ref<GreatshotTutorial> open(const Callback<>& onClose = {}, const Callback<>& onShow = {});

    explicit GreatshotTutorial(const Callback<>& onClose);

    void close(const Callback<>& onClose = {}) override;
    void cleanup() override;

private:
    void createDialogElements() override;
    void sendPictureToMeter();

    Component _picture;
    WeakRef<GenericEaser> _newObjectiveAnim;
};
