// One row of the collections dialog: a set's stickers, its time left, and its reward, which is claimed from here.
#pragma once

#include "pelmo/model/collections/PlayerCollection.h"
#include "pelmo/screens/collections/StickerIcon.h"
#include "pelmo/screens/rewards/RewardFlight.h"

#include <array>

class GlimImage;
class GlimTextRendered;
class MouseEvent;
class NewDialogBase;

namespace msg {
class ClaimPrizeReply;
class Prize;
} // namespace msg

class CollectionListItem : public GlimElementContainer {
public:
    static constexpr char LAYOUT[] = "link_collection_set";

    // The dialog has recorded the places of LAYOUT.
    CollectionListItem(NewDialogBase& dialog, Ref<PlayerCollection> set, const Ref<GlimTexture>& background,
                       Ref<GlimFont> numberFont);

    // One sticker at a time, so that a long list opens without a stall.
    void setupNextImage();
    bool finishedSetup() const { return _numSetUp == _set->items().size(); }
    // Fills every slot whose picture has arrived since.
    void loadImages();
    bool finishedLoading() const { return _numShown == _set->items().size(); }
    void showError();
    bool showingError() const { return _showingError; }
    void cleanup();

private:
    Point placeOf(const std::string& part) const;
    void addSpinner();
    void removeSpinner();
    void addIcon(size_t index);
    void updateEndsIn();
    void onTap(const Ref<GlimElement>& element, const Callback<>& action);
    void onClickSticker(size_t index);

    // ---- The reward (CollectionReward.cpp)

    Reward shownReward() const;
    void setRewardImage();
    void onClickReward();
    void onClaimPrizeReply(const msg::ClaimPrizeReply* reply);
    void logClaim(const msg::Prize& prize) const;
    void animateCardToAvatar();
    void refreshReward();
    void updateItemCounts();

    WeakRef<NewDialogBase> _dialog;
    Ref<PlayerCollection> _set;
    Ref<GlimFont> _numberFont;
    std::array<Ref<StickerIcon>, PlayerCollection::NUM_ITEMS> _icons;
    size_t _numSetUp = 0;
    size_t _numShown = 0;
    Ref<GlimImage> _spinner;
    Ref<GlimTextRendered> _endsIn;
    bool _showingError = false;
    // In window pixels, while a press lasts.
    std::optional<double> _pressY;

    bool _recurring;
    // Holds the picture and its count.
    Ref<GlimElementContainer> _reward;
    Reward _claimed;
};
