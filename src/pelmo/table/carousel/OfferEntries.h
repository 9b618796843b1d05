// The two cards of the carousel that arm nothing: each opens an offer, and leaves when the offer is gone.
#pragma once

#include "pelmo/table/carousel/StoreInHoleItemBase.h"

class CountSign;

// The buffs that the player has not yet activated.
class StoreInHoleBottomItemBuffs : public StoreInHoleItemBase {
public:
    StoreInHoleBottomItemBuffs(const msg::PremiumItem& item, const Ref<StoreInHoleBase>& store);
    ~StoreInHoleBottomItemBuffs() override;

    void cleanup() override;
    int count() const override;
    int purchasedCount() const override { return count(); }
    int freeCount() const override { return count(); }
    void showDialog(bool tutorial = false) override;
    void setDisplay(bool animate = true) override;

private:
    void onCountUpdate(Event& event) override;

    Ref<CountSign> _countSign;
    bool _pendingUpdate = false;
};

// A random power-up for watching a video.
class StoreInHoleBottomItemDailyVideo : public StoreInHoleItemBase {
public:
    static constexpr const char* REWARDED_VIDEO_PLACEMENT = "carouselPowerup";

    static bool canViewVideo();
    static std::string getPlacement();

    StoreInHoleBottomItemDailyVideo(const msg::PremiumItem& item, const Ref<StoreInHoleBase>& store);

    int count() const override { return 0; }
    int purchasedCount() const override { return 0; }
    int freeCount() const override { return 0; }
    void showDialog(bool tutorial = false) override;
    void setDisplay(bool animate = true) override;

private:
    void onCountUpdate(Event&) override {}
    void onIconPressed() override;
};
