// A friend's request for a gift, with the button that sends it.
#pragma once

#include "pelmo/table/items/ItemDialogBase_v2.h"

class FriendData;
namespace msg {
class Gift;
}

// It only shows the sending: `onGiftPrize` runs when the items have flown, and has to tell the server. Closing it
// before the button was tapped sends nothing.
class GiftFriendDialog : public ItemDialogBase_v2 {
public:
    using ItemDialogBase_v2::show;
    // `distributed` is for a request that has been answered already.
    static Ref<GiftFriendDialog> show(bool distributed, const Ref<FriendData>& friendData, const msg::Gift& gift,
                                      const Callback<>& onGiftPrize = {}, const Callback<>& onShow = {});
    static Ref<GiftFriendDialog> instance() { return findOpen<GiftFriendDialog>(); }

    GiftFriendDialog(bool distributed, const FriendData& friendData, const msg::Gift& gift,
                     const Callback<>& onGiftPrize = {});

private:
    int itemFrame() const override;
    int quantity() const override { return _quantity; }
    std::string titleText() const override { return _friendName; }
    std::string bodyText() const override;
    std::string buttonText() const override;
    void onButtonClicked() override;
    void spinArcSentItems(const Callback<>& onComplete);
    void onSent();

    int _giftID;
    int _quantity;
    std::string _friendName;
    Callback<> _onGiftPrize;
};
