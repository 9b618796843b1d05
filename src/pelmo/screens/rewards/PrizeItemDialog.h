// Hands over a prize that the server has granted already.
#pragma once

#include "pelmo/table/items/ItemDialogBase_v2.h"

namespace msg {
class Prize;
}

class PrizeItemDialog : public ItemDialogBase_v2 {
public:
    // An empty text stands for the item's own. `onClose` runs when the prize has reached its counter.
    explicit PrizeItemDialog(const msg::Prize& prize, std::string titleText = {}, std::string bodyText = {},
                             const Callback<>& onClose = {});

private:
    int quantity() const override { return _quantity; }
    std::string titleText() const override;
    std::string bodyText() const override;
    std::string buttonText() const override;
    bool buttonOnlyGoesOn() const override { return true; }
    void onButtonClicked() override;
    void onCollected();

    int _quantity;
    std::string _titleText;
    std::string _bodyText;
};
