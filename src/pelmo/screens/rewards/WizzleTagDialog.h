// Welcomes the player to the community, and shows the tag under which others see them.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

class WizzleTagDialog : public NewDialogBase {
public:
    // `onClosed` runs when it has flown out, in place of any callback given to `close`.
    explicit WizzleTagDialog(const Callback<>& onClosed = {});

    void close(const Callback<>& ignored = {}) override;

private:
    void createDialogElements() override;

    Callback<> _onClosed;
};
