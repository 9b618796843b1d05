// The pop-up that tells the player a hole's objective before the first deal.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

class HoleDescriptor;

class NewChallengeInfoPopUp : public NewDialogBase {
public:
    // `onClose` runs as it begins to leave.
    explicit NewChallengeInfoPopUp(Ref<HoleDescriptor> holeDesc, const Callback<>& onClose = {});
    ~NewChallengeInfoPopUp() override;

    void show(const Callback<>& onShow = {}) override;
    void cleanup() override;

private:
    void createDialogElements() override;
    virtual bool appliesBuffs() const { return true; }
    // A perk has put clearing the cards in place of the hole's own objective on the board in play.
    bool onlyClearing() const;

    Ref<HoleDescriptor> _holeDesc;
    Ref<GlimElement> _newObjectiveText;
    WeakRef<GenericEaser> _newObjectiveAnim;
};
