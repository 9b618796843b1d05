// The power-up that takes back the last draw or play.
#pragma once

#include "base/Subscription.h"
#include "pelmo/table/powerups/PremiumPowerupBase.h"

class Rudoroda : public PremiumPowerupBase {
public:
    Rudoroda();

    bool available() const override;
    bool canPlayCard(const Ref<GameCard>&) const override { return available(); }

private:
    void arm() override;
    void usePowerup(const Ref<GameCard>& card) override;
    void onStockArrived() override;
    Hint chooseHint() const override { return hintOr(Hint::Unavailable); }
    void cleanup() override;

    void addTarget(const Ref<GameCard>& top, bool leftDiscard);
    void holdDrawPile();
    void undo();

    // Those that the undo would bring back; they lie under the targets during the preview.
    Cards _coveredCards;
    Subscription _frames;
};
