// The dialog in which the player watches the day's rewarded videos, and collects the bonus for all of them.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

class DailyVideoLineItem;

// It closes for each video, and a new one opens after the reward. To the player they are one visit.
class DailyVideoDashboard : public NewDialogBase {
public:
    // Loads the day's state first. `onClose` runs at the end of the visit; at once when offline or open already.
    static void open(const Callback<>& onClose = {});

    explicit DailyVideoDashboard(const Callback<>& onClose = {});

    void close(const Callback<>& onClose = {}) override;
    void cleanup() override;

private:
    static void onVideoComplete();

    void createDialogElements() override;
    void onDialogReady() override;
    void addLines();
    void addLine(const Ref<DailyVideoLineItem>& line);
    void onListShown();
    void presentCompletionPrize();
    void onClickWatch(int type);
    void showInfoPopup();

    Ref<NewDialogScrollComponent> _list;
    Ref<DailyVideoLineItem> _bonusLine;
    // The line that the last video completed, while its check mark waits to be stamped on.
    Ref<DailyVideoLineItem> _watchedLine;
    WeakRef<NewDialogBase> _infoPopup;
};
