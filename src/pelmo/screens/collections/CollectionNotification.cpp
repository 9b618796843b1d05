// The strip that drops in from the top with one set's stickers, and counts those that land on it.
#include "pelmo/screens/collections/CollectionNotification.h"

#include "glimmet/GlimStage.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/text/GlimText.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/screens/collections/CollectionLook.h"
#include "pelmo/ui/dialogs/ClipLayout.h"
#include "pelmo/ui/notices/BetweenCounters.h"
#include "platform/clips/MovieClip.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// Runs a strip that slides in from the top with one set's stickers and raises their counts as won
// ones land. The counts live in _slots from construction, while the pictures are made in show(),
// so a count can be lowered before the strip is seen. Once shown, a frame listener keeps it
// between the counters. hide() and fade() both end in onGone(), which calls back and schedules
// cleanup(). show() and hide() share the single _callback.
constexpr double DROP_MARGIN = 20;
constexpr double HIDE_MARGIN = 100;
constexpr double SLIDE_SECONDS = 0.25;
// That is 0.165 s, so the callback of show() comes before the 0.25 s slide has ended.
constexpr double CALLBACK_SECONDS = 0.66 * SLIDE_SECONDS;
constexpr double LINGER_SECONDS = 1;
constexpr double STICKER_SCALE = 0.75;
constexpr Point COUNT_PLACE{20, 10};
constexpr int MOST_SETS_COUNTED = 99;

} // namespace

CollectionNotification::CollectionNotification(Ref<PlayerCollection> set)
    : _set(std::move(set)) {
    setName("stickerStrip");
    setInteractive(false);
    // Item ids count from 1 and slots from 0, so id 1 uses _slots[0]. An id that the set lacks
    // leaves its slot's count untouched.
    for (int itemId = 1; hasSlot(itemId); ++itemId) {
        if (const Collectable* item = _set->getItemByID(itemId)) setCount(itemId, item->getCollectionItem().quantity());
    }
}

void CollectionNotification::setCount(int itemId, int count) {
    Slot& slot = _slots[itemId - 1];
    // Never below zero: lowering a count of 0 leaves 0. The number is kept even without a picture
    // and drawn when show() makes one.
    slot.count = std::max(0, count);
    if (slot.picture) slot.picture->setCount(slot.count);
}

void CollectionNotification::decrementItemCount(int itemId) {
    if (hasSlot(itemId)) setCount(itemId, _slots[itemId - 1].count - 1);
}

void CollectionNotification::show(const Callback<>& callback) {
    const auto clip = ClipLayout::createClip("link_collection_strip", CollectionLook::arrowFrame(*_set));
    for (int itemId = 1; hasSlot(itemId); ++itemId) {
        const Collectable* item = _set->getItemByID(itemId);
        Slot& slot = _slots[itemId - 1];
        slot.picture = item ? StickerIcon::create(*item) : nullptr;
        // A missing item or picture leaves a gap in the strip; its count is still kept.
        if (!slot.picture) continue;
        const Rect place = ClipLayout::readElementBounds(clip->part("inst_item" + std::to_string(itemId)));
        // Stickers are placed by their middle: a slot at x 10 with a width of 40 puts one at 30.
        addChild(slot.picture)->setPosition(place.x + place.width / 2, place.y + place.height / 2);
        slot.picture->setScale(STICKER_SCALE);
        slot.picture->addCount(Textures::HoleNumberFont, COUNT_PLACE)->setCentered(true);
        slot.picture->setCount(slot.count);
    }
    // Added last but at index 0, so that it lies behind the stickers.
    _background = addChildAt(make<GlimImage>(GlimUtils::displayObjectToTexture(clip)), 0);
    _imageHeight = _background->pictureSize().y;

    GlimStage::current()->getLayerTop()->addChild(this);
    // Placed once right away, so that the strip does not wait for the listener's first call to be
    // in position.
    placeBetweenCounters();
    // The counters may slide in after it, as they do when the map comes back.
    _following = TimeMan::frameListen({this, [this](UpdateEvent&) { placeBetweenCounters(); }});
    GenericEaser::ease(this, SLIDE_SECONDS, GenericEaser::DEACCEL)->addProp("y", -_imageHeight, DROP_MARGIN);
    _callback = callback;
    TimeMan::callAfter({this, &CollectionNotification::callBack}, CALLBACK_SECONDS);
}

// Its middle, at the origin, stands between the counters at the corners, smaller where a 4:3 screen leaves too little
// room for it to clear them at its full size.
void CollectionNotification::placeBetweenCounters() {
    const auto layer = parent();
    if (!layer || !_background) return;
    const Rect drawn = _background->getBounds(this);
    // Since the origin is the middle, the width asked for is twice the longer side: a picture from
    // -100 to 120 needs 240, not 220.
    const auto spot = BetweenCounters::place(*layer, 2 * std::max(-drawn.x, drawn.right()), AppBase::ScreenWidth / 2.0);
    setX(spot.middle);
    setScale(spot.scale);
}

Point CollectionNotification::getLandingPosition(int itemId) const {
    const auto picture = hasSlot(itemId) ? _slots[itemId - 1].picture : nullptr;
    // A sticker's place is in the strip's units and must be scaled to those of the layer: at y 20
    // and scale 0.5, a sticker at 40 is landed on at 40. Without a picture, the middle of the
    // strip's height serves. During a slide the result holds only for that moment.
    return position() + (picture ? picture->position() : Point{0, _imageHeight / 2}) * scaleX();
}

void CollectionNotification::onGooberHits(int itemId) {
    // The number of complete sets is the smallest count of any slot: counts of 2, 1 and 3 make one
    // set.
    const auto fullSets = [this] { return std::ranges::min_element(_slots, {}, &Slot::count)->count; };
    const int before = std::min(fullSets(), MOST_SETS_COUNTED);
    if (hasSlot(itemId)) {
        const Slot& slot = _slots[itemId - 1];
        setCount(itemId, slot.count + 1);
        if (slot.picture) {
            // From its resting size, although the last bounce may not have ended.
            slot.picture->setScale(STICKER_SCALE);
            GenericEaser::scaleBounce(slot.picture, 1.25, 0.33);
        }
    }
    // The grander sound marks a landing that completes a set. If the 1 among 2, 1 and 3 becomes 2,
    // the sets go from one to two; a landing on the 3 changes nothing and gets the plain sound.
    SoundEffects::play(fullSets() > before ? SoundEffects::ScoreUIGetStar3 : SoundEffects::ScoreUIGetStar1);
}

void CollectionNotification::hide(const Callback<>& callback) {
    _callback = callback;
    // The way up starts from the current y and is longer than the strip is high: with a height of
    // 80 it goes from 20 to -180.
    GenericEaser::ease(this, SLIDE_SECONDS, GenericEaser::ACCEL, {this, &CollectionNotification::onGone})
        ->addProp("y", y(), y() - (_imageHeight + DROP_MARGIN + HIDE_MARGIN));
}

void CollectionNotification::fade() {
    GenericEaser::ease(this, SLIDE_SECONDS, GenericEaser::ACCEL, {this, &CollectionNotification::onGone})
        ->addProp("alpha", alpha(), 0);
}

void CollectionNotification::onGone() {
    // The strip lingers unseen for a second, so its pictures are not taken away in the moment of
    // leaving.
    TimeMan::callAfter({this, &CollectionNotification::cleanup}, LINGER_SECONDS);
    callBack();
}

void CollectionNotification::cleanup() {
    // Cleared first, so that nothing is called back once the strip is being taken apart.
    _callback = nullptr;
    _following.reset();
    for (Slot& slot : _slots) {
        if (slot.picture) std::exchange(slot.picture, {})->cleanup();
    }
    // show() made this texture from the clip for this strip, so it is disposed of here along with
    // the background.
    if (_background) GlimUtils::disposeAtlases(std::exchange(_background, {}));
    removeChildren();
    removeFromParent();
}
