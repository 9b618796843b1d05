// Announces a perk that the server has started.
#pragma once

#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/screens/boosts/BurningFuse.h"
#include "pelmo/ui/dialogs/NewDialogBase.h"

// Making one closes the one before, whether it is on screen or still queued.
class PerkSplashDialog : public NewDialogBase {
public:
    // From its making until it begins to close; else empty.
    static Ref<PerkSplashDialog> instance();
    static bool isShowing() { return static_cast<bool>(instance()); }

    // `onClose` runs when it has flown out.
    explicit PerkSplashDialog(const Callback<>& onClose = {});

    void show(const Callback<>& onShow = {}) override;
    void close(const Callback<>& onClose = {}) override;

private:
    void createDialogElements() override;
    void updateTimer();

    PerkBuffList _activePerks;
    Callback<> _onDialogClose;
    Ref<GlimTextRendered> _timerText;
    BurningFuse _fuse;
};
