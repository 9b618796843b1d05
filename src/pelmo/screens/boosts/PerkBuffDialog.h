// The player's boosts: those that are running, and the buffs that wait to be activated.
#pragma once

#include "base/Subscription.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/screens/boosts/PerkBuffDialogLineItem.h"
#include "pelmo/ui/dialogs/NewDialogBase.h"

class PerksBuffInfoPopup;
class UpdateEvent;

namespace msg {
class ActivateBuffReply;
}

// Making one closes the one before. A hole in play is paused while it is open.
class PerkBuffDialog : public NewDialogBase {
public:
    // `onClose` runs when it has flown out.
    static Ref<PerkBuffDialog> open(const Callback<>& onShow = {}, const Callback<>& onClose = {});
    // From its making until it begins to close; else empty.
    static Ref<PerkBuffDialog> instance();
    static bool isShowing() { return static_cast<bool>(instance()); }

    explicit PerkBuffDialog(const Callback<>& onClose = {});

    // Checks the connection first.
    void show(const Callback<>& onShow = {}) override;
    void close(const Callback<>& onClose = {}) override;
    void cleanup() override;

private:
    using Line = Ref<PerkBuffDialogLineItem>;

    void showAfterCheck(bool online, const Callback<>& onShow);
    void createDialogElements() override;
    void addHeaderBulbs();
    void buildList();
    Line makeRunningLine(PerkBuffDialogLineItem::Kind kind, const Ref<ActivePerkBuff>& entry, bool shaded);
    void append(const Line& line);

    void onDialogReady() override;
    void revealList();
    void showAbout();
    void updateTimers(const UpdateEvent& event);

    void onClickActivate(int buffID);
    void activate();
    void onActivateReply(const msg::ActivateBuffReply* reply);
    void endActivation();
    void showAsRunning(const Ref<ActivePerkBuff>& entry);
    std::vector<Line>::iterator findLine(int id, bool running);

    PerkBuffList _activePerks;
    PerkBuffList _activeBuffs;
    std::map<int, int> _ownedCounts;
    PerkBuffMap _bestEntries;
    int _layoutFrame;
    Callback<> _onDialogClose;

    Ref<NewDialogScrollComponent> _list;
    std::vector<Line> _lines;
    Line _perkLine;
    // The buff whose button was tapped, until its activation has ended.
    std::optional<int> _pendingID;
    WeakRef<PerksBuffInfoPopup> _about;
    bool _online = true;
    bool _pausedHole = false;
    Subscription _frames;
};
