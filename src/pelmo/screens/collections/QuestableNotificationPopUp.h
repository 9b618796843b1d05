// Presents a set some of whose stickers are tied to places.
#pragma once

#include "pelmo/model/collections/PlayerCollection.h"
#include "pelmo/screens/collections/StickerIcon.h"
#include "pelmo/ui/dialogs/NewDialogBase.h"

class QuestableNotificationPopUp : public NewDialogBase {
public:
    // `onClosed` runs when it has flown out.
    explicit QuestableNotificationPopUp(Ref<PlayerCollection> set, const Callback<>& onClosed = {});

    void close(const Callback<>& onClose = {}) override;
    void cleanup() override;

private:
    void createDialogElements() override;
    void updateEndsIn();
    void onClickSticker(size_t index);

    Ref<PlayerCollection> _set;
    Callback<> _onClosed;
    Ref<GlimTextRendered> _endsIn;
    std::vector<Ref<StickerIcon>> _stickers;
};
