// Hands over the prize of a tournament that has ended, and flies its season points into the splash beneath.
#pragma once

#include "messages/proto/prizes.pb.h"
#include "pelmo/ui/dialogs/NewDialogBase.h"

class PrizeImage;

// It credits each prize once, however it is closed. Buffs follow it on screens of their own.
class NewTournamentRewardScreen : public NewDialogBase {
public:
    // Claims the first tournament prize that waits, if any, and shows it.
    static void claim();
    // Null is a failed claim. The prizes must not have been credited.
    static void onPrizesClaimed(const msg::ClaimPrizeReply* reply);

    explicit NewTournamentRewardScreen(const msg::ClaimPrizeReply& reply);
    ~NewTournamentRewardScreen() override;

    void onClickClose() override { onClickClaim(); }
    void cleanup() override;

private:
    void createDialogElements() override;
    void animateDialogOut(const Callback<>& onHidden = {}) override;
    NewDialogModList seasonPointsMods() const;

    void onClickClaim();
    void animatePrizes();
    void flyCopies(const PrizeImage& image, int index);
    void onPrizeAnimComplete();
    void onAllLanded();
    void creditPrizes();

    // Those in the row, those to credit when it has flown, and those that wait for a buff screen.
    std::vector<msg::Prize> _shownPrizes;
    std::vector<msg::Prize> _prizes;
    std::vector<msg::Prize> _buffPrizes;
    msg::SeasonPointsInfo _seasonPointsInfo;
    std::vector<Ref<PrizeImage>> _panels;
    std::vector<Ref<GlimElement>> _flyingRewards;
    int _animCount = 0;
};
