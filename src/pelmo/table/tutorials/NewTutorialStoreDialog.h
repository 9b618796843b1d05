// The sign that drops onto the power-up store, or onto a part of it, while the rest of the table is dark.
#pragma once

#include "base/Subscription.h"
#include "pelmo/table/tutorials/Spotlight.h"
#include "pelmo/ui/dialogs/NewDialogBase.h"

// There is one at a time: while it exists, a request only runs its `onDone`. Any tap closes it.
class NewTutorialStoreDialog : public NewDialogBase {
public:
    // Points at the store's first item.
    static void showDialog(const std::string& text, bool autoSelectPowerupOnClose = false,
                           const Callback<>& onDone = {});
    // Without an item, at the store's free slot.
    static void showDialogOnFreePowerup(const std::string& text, const Ref<GlimElementContainer>& highlightItem,
                                        const Callback<>& onDone = {});
    // Until it has flown out.
    static Ref<NewTutorialStoreDialog> instance();

    NewTutorialStoreDialog(std::string text, const Ref<GlimElement>& highlightItem, Point destination,
                           bool autoSelectPowerupOnClose, const Callback<>& onDone);

    void close(const Callback<>& onClose = {}) override;
    void cleanup() override;
    // As any tap.
    bool backOut() override;

private:
    void createDialog() override;
    void animateDialogIn(const Callback<>& onShow) override;
    void onDialogReady() override;
    void onTap() { close(); }

    std::string _text;
    Spotlight _spotlight;
    Point _destination;
    bool _autoSelectPowerupOnClose;
    Subscription _taps;
};
