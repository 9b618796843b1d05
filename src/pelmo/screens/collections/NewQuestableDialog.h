// One sticker, where to look for it, and a button that goes there.
#pragma once

#include "pelmo/screens/collections/StickerIcon.h"
#include "pelmo/ui/dialogs/NewDialogBase.h"

class NewQuestableDialog : public NewDialogBase {
public:
    explicit NewQuestableDialog(Collectable collectable);

    void cleanup() override;

private:
    void createDialogElements() override;
    void onClickGetIt();
    // Each sets what happens on closing, and says where that is in the details.
    bool aimAtDaily(Value& details);
    bool aimAtTournamentEvent();
    void aimAtMap(Value& details);

    Collectable _collectable;
    Ref<StickerIcon> _picture;
};
