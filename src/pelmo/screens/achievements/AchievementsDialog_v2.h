// The list of the player's achievements, two cards a row, where completed ones hand out their rewards.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

#include <map>

class AchievementListItem;
class GlimFont;
class NewDialogScrollComponent;
class ScrollDialogLineItem;

class AchievementsDialog_v2 : public NewDialogBase {
public:
    // Fetches the list first when none is held. Does nothing while one is open or opening.
    static void show();
    using NewDialogBase::show;

    // The shared font of the reward counts; the last holder to release it frees it. Answers the holders left.
    static Ref<GlimFont> getNumberFont(const void* holder);
    static int releaseNumberFont(const void* holder);

    AchievementsDialog_v2();
    ~AchievementsDialog_v2() override;

    void show(const Callback<>& onShow) override;
    void close(const Callback<>& onClose = {}) override;
    void cleanup() override;

    // The counters that the top bar shows, with `onDone` once it does.
    void showLives(bool value, const Callback<>& onDone = {});
    void showTokens(bool value, const Callback<>& onDone = {});
    // Lives and tokens show while claimed ones of theirs still fly.
    void showCollectedCounters();
    // The fetch's continuation: rows for the tracker's list, in its order.
    void buildAchievementList();
    const Ref<GlimTexture>& spinnerTexture();

    // By reward item: the claimed prizes that are still flying.
    std::map<int, int> CollectingPrizes;

private:
    void createDialogElements() override;
    void onDialogReady() override;
    void onDropIn();
    void flyListIn();
    void onListIn();
    void layoutRows();
    void runInfoAction();
    size_t numAnimating() const;

    Ref<NewDialogScrollComponent> _list;
    std::vector<Ref<AchievementListItem>> ListboxItems;
    // The rows' places in the list, in the same order.
    std::vector<Ref<ScrollDialogLineItem>> _items;
    Ref<GlimTexture> _spinner;
    WeakRef<NewDialogBase> _infoPopup;
    bool _isVisible = false;
    bool _listIn = false;
};
