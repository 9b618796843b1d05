// The strip of players' results that rises beside the hole dialog and the daily screen.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

class FriendData;
class HoleDescriptor;

class NewHoleLeaderboard : public NewDialogBase {
public:
    using Players = std::vector<Ref<FriendData>>;

    // Until its clean-up.
    static inline WeakRef<NewHoleLeaderboard> instance;

    // Shows the friends who have a star on the hole, over a backdrop of its own. Empty when there is none.
    static Ref<NewHoleLeaderboard> showForFriends(const Ref<HoleDescriptor>& hole);

    // The best come first. The player's own place counts from 0; -1 for none.
    NewHoleLeaderboard(const Ref<HoleDescriptor>& hole, Players players, int ownRank = -1);
    ~NewHoleLeaderboard() override;

    void addFacebookShareButton(const Ref<GlimElement>& shareButton);
    // Closes the daily screen too.
    void close(const Callback<>& onClose = {}) override;
    void cleanup() override;

private:
    void createDialog() override;
    void animateDialogIn(const Callback<>& onShow) override;
    void onDialogReady() override;
    void animateDialogOut(const Callback<>& onHidden) override;

    void addUpsell();
    void addGift();
    void fillStrip();
    void addTile(const Ref<FriendData>& player, int rank);
    void addPortrait(const Ref<GlimElementContainer>& tile, FriendData& player);
    void listenForTaps(const Ref<GlimElementContainer>& tile, const Ref<FriendData>& player);
    void logIn();

    Ref<HoleDescriptor> _hole;
    Players _players;
    int _ownRank;
    int _ownIndex = 0;
    Ref<NewDialogScrollComponent> _list;
    std::vector<Ref<GlimElement>> _upsell;
    // Shared by all tiles.
    Ref<GlimTexture> _holderBack;
    Ref<GlimTexture> _holderFront;
};
