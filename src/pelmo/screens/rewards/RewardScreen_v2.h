// The dialog that claims an awarded item: a friend's gift, the daily reward, or the prize of a notification.
#pragma once

#include "pelmo/table/items/ItemDialogBase_v2.h"

struct ServerError;
namespace msg {
class ClaimPrizeReply;
}

struct RewardClaim {
    // These two ids name no notification of the server's.
    static constexpr int FRIEND_GIFT = 0;
    static constexpr int DAILY_CHALLENGE = 1;

    int notificationId = DAILY_CHALLENGE;
    int itemID = 0;
    int quantity = 1;
    // Empty texts stand for the item's own.
    std::string title{};
    std::string text{};
    // Runs when the prize has reached its counter, and after each claim that failed; not once the dialog has closed.
    // Only a gift's failure has an error.
    Callback<const ServerError*> onClaimPrize{};
    int giftId = -1;
};

class RewardScreen_v2 : public ItemDialogBase_v2 {
public:
    using ItemDialogBase_v2::show;
    static Ref<RewardScreen_v2> show(RewardClaim claim, const Callback<>& onShow = {});
    // With a close button. A `distributed` reward shows as claimed.
    static Ref<RewardScreen_v2> showChainable(RewardClaim claim, bool distributed, const Callback<>& onShow = {});
    // The last one made, until it closes.
    static Ref<RewardScreen_v2> dialog();

    explicit RewardScreen_v2(RewardClaim claim);

    // An unclaimed daily reward is collected instead; any other stays claimable.
    void close(const Callback<>& onClose = {}) override;

private:
    int itemFrame() const override;
    int quantity() const override { return _claim.quantity; }
    std::string titleText() const override;
    std::string bodyText() const override;
    std::string buttonText() const override;

    void onButtonClicked() override;
    void onGiftAccepted(const ServerError* error);
    void onClaimPrizeReply(const msg::ClaimPrizeReply* reply);
    void showFailure(const char* captionKey, bool mayRetry, const ServerError* error);
    void leaveScreen();
    void onCollected();

    RewardClaim _claim;
    const char* _captionKey = "CLAIM_PRIZE";
    bool _claiming = false;
};
