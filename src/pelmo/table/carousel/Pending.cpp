// An empty carousel.
#include "base/Log.h"
#include "pelmo/table/carousel/StoreInHoleBottom_v2.h"
#include "pelmo/table/carousel/StoreInHoleItemBase.h"

StoreInHoleBase::StoreInHoleBase() = default;
StoreInHoleBase::~StoreInHoleBase() = default;
StoreInHoleBottom_v2::StoreInHoleBottom_v2() {
    notYetBuilt("StoreInHoleBottom_v2");
}
StoreInHoleBottom_v2::~StoreInHoleBottom_v2() = default;
void StoreInHoleBase::cleanup() {}
// An empty Ref means that no entry carries the item, so callers have to test the result before
// using it.
Ref<StoreInHoleItemBase> StoreInHoleBase::getStoreItem(int) const {
    return {};
}
bool StoreInHoleBase::isTutorialHole() const {
    // The braces give false here, as in the other bool methods below.
    return {};
}
void StoreInHoleBase::resetIconStates() {}
void StoreInHoleBase::setStoreItemInUse(bool, int) {}
void StoreInHoleBase::hideDropdownDialog(const Callback<>& onHideComplete) {
    // The callback runs before this method returns, so a caller must have its own state in order
    // before it calls. The same holds for the other methods here that take one.
    onHideComplete();
}
bool StoreInHoleBase::setPowerupHit(const Ref<GameCard>&) {
    return {};
}
bool StoreInHoleBase::consumePowerup() {
    return {};
}
void StoreInHoleBottom_v2::show(const Callback<>& onShow) {
    onShow();
}
void StoreInHoleBottom_v2::hide(const Callback<>& onHide) {
    onHide();
}
void StoreInHoleBottom_v2::closeStore(const Callback<>& onClose) {
    onClose();
}
void StoreInHoleBottom_v2::cleanup() {}
bool StoreInHoleBottom_v2::isLocked() const {
    return {};
}
void StoreInHoleBottom_v2::enableStore() {}
void StoreInHoleBottom_v2::disableStore() {}
// Leaves touches as they are: the free slot's calls before and after its pulse have no effect on
// the store.
void StoreInHoleBottom_v2::setInteractive(bool) {}
bool StoreInHoleBottom_v2::consumePowerup() {
    // False tells the caller that no unit was spent.
    return {};
}
void StoreInHoleBottom_v2::updateStoreOrder() {}
void StoreInHoleBottom_v2::resetIconStates() {}
void StoreInHoleBottom_v2::addItemToStoreAt(int, int, const Callback<>& onComplete) {
    // Completion is reported although the row is unchanged; a caller that needs the entry must
    // look it up.
    onComplete();
}
void StoreInHoleBottom_v2::removeItemFromStore(int, const Callback<>& onComplete) {
    onComplete();
}
void StoreInHoleBottom_v2::showAttention() {}
void StoreInHoleBottom_v2::hideAttention() {}
void StoreInHoleBottom_v2::showPowerup(int, const Callback<>& onComplete) {
    onComplete();
}
Point StoreInHoleBottom_v2::getPolePosition() const {
    // A default Point, not a place on screen worth flying a card to.
    return {};
}
Ref<GlimElementContainer> StoreInHoleBottom_v2::getFreePowerupSlot() const {
    // Empty, in agreement with hasFreePowerup, which gives false.
    return {};
}
bool StoreInHoleBottom_v2::hasFreePowerup() const {
    return {};
}
bool StoreInHoleBottom_v2::movePowerupCardToFreeSlot(int, double, double, bool) {
    // False means that the card was not taken, so it remains with the caller. The two methods that
    // move cards to the store answer likewise.
    return {};
}
bool StoreInHoleBottom_v2::movePowerupCardToStore(int, double, double, double, const Ref<GlimElementContainer>&, bool) {
    return {};
}
bool StoreInHoleBottom_v2::movePowerupArrayToStore(int, const std::vector<Ref<GlimElementContainer>>&, double, double,
                                                   bool) {
    return {};
}
void StoreInHoleBottom_v2::showStoreItemDialog(int, bool, bool, const Callback<>& onClose) {
    onClose();
}
void StoreInHoleBottom_v2::showFullscreenItemDialog(int, bool, bool, const Callback<>& onClose) {
    onClose();
}
void StoreInHoleBottom_v2::showPerkBuffDialog(const Callback<>& onClose) {
    onClose();
}
void StoreInHoleBottom_v2::showDailyVideoDialog(const Callback<>& onClose) {
    // For the daily video card this runs its setDisplay at once, inside its own showDialog, and
    // the card may leave the store there.
    onClose();
}
bool StoreInHoleBottom_v2::isStoreItemDialogShowing() const {
    return {};
}
void StoreInHoleBottom_v2::hideDropdownDialog(const Callback<>& onHideComplete) {
    // Nothing has to slide away, so whoever waits for the hint to go can continue directly.
    onHideComplete();
}
void StoreInHoleBottom_v2::showStoreTutorial() {}
void StoreInHoleBottom_v2::initStoreItems() {}
void StoreInHoleBottom_v2::showDropdownDialog(const std::string&) {}
Ref<StoreInHoleItemBase> StoreInHoleBase::getStoreItemInPolePosition() const {
    return {};
}
int StoreInHoleItemBase::itemID() const {
    // The same id for each entry, so ids can't tell entries apart.
    return 0;
}
