// Introduces tournaments, and flies their medal into the footer.
#pragma once

#include "pelmo/topbar/NewFeatureDialog.h"

class NewFeatureTournament : public NewFeatureDialog {
public:
    explicit NewFeatureTournament(const Callback<>& onClose);

    // The footer's icon is hidden from the one to the other.
    void show(const Callback<>& onShow = {}) override;
    void close(const Callback<>& onClose = {}) override;

private:
    void createDialogElements() override;
    void sendIcon();
    void onIconArrival() override;
};
