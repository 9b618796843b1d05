/*
 * Keeps an entry's card in step with the inventory and turns short presses into choices. An
 * inventory event for the entry's own item leads to setDisplay, which the subclass draws, unless
 * updates are paused. A press is noted on mouse down and judged on mouse up; a short one reaches
 * onIconPressed, which asks the board and then opens the dialog by way of a pulse. Bounces, slides
 * and presses each have their own nested container, so a bounce and a slide can run together
 * without overwriting each other's position.
 */
#include "pelmo/table/carousel/StoreInHoleItemBase.h"

#include "glimmet/GlimUtils.h"
#include "messages/proto/store.pb.h"
#include "pelmo/core/Platform.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/player/Inventory.h"
#include "pelmo/model/player/PlayerItemsEvent.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/carousel/Blocker.h"
#include "pelmo/table/carousel/StoreArt.h"
#include "pelmo/table/carousel/StoreInHoleBase.h"
#include "pelmo/table/carousel/StoreInHoleItemDialogBase.h"
#include "pelmo/ui/widgets/ButtonUtils.h"
#include "zeph/easing/GenericEaser.h"

#include <algorithm>
#include <cmath>

namespace {

// How far the empty card sinks below the line that the stock stands on.
constexpr double CARD_BASE_SINK = 15;

// A press that travels further sideways has dragged the row.
double triggerDistance() {
    // A press that travels 20 units is still a tap where the layout scale is above 1, and a drag
    // elsewhere.
    return Platform::current().layoutScale() > 1 ? 30 : 15;
}

} // namespace

// The item is held by reference and has to outlive the entry. Nothing is drawn here, because
// setDisplay belongs to the subclass, which does not exist yet; afterConstruction calls it.
StoreInHoleItemBase::StoreInHoleItemBase(const msg::PremiumItem& item, const Ref<StoreInHoleBase>& store,
                                         bool isTutorial)
    : _store(store)
    , _item(item)
    , _isTutorial(isTutorial) {
    _storeItemContainer = addChild(make<GlimElementContainer>());
    _iconContainerBase = _storeItemContainer->addChild(make<GlimElementContainer>());
    _iconContainer = _iconContainerBase->addChild(make<GlimElementContainer>());
    _iconContainer->setName("store_" + item.name());
    _presses.push_back(
        _iconContainer->addEventListener(MouseEvent::MOUSE_DOWN, {this, &StoreInHoleItemBase::onMouseDown}));
    _presses.push_back(_iconContainer->addEventListener(MouseEvent::MOUSE_UP, {this, &StoreInHoleItemBase::onMouseUp}));
    // The event is raised for other items too; onCountUpdate picks out its own.
    _counts = TolvanePelmo::Singleton().addEventListener(GameEvents::ITEMS_UPDATED,
                                                         {this, &StoreInHoleItemBase::onCountUpdate});
}

StoreInHoleItemBase::~StoreInHoleItemBase() = default;

void StoreInHoleItemBase::cleanup() {
    // From here on no inventory event redraws the card and no press opens a dialog.
    _counts.reset();
    _presses.clear();
    stopBaseAnim();
}

void StoreInHoleItemBase::setIcon(const Ref<GlimTexture>& texture, double y) {
    // Adds a picture without removing an earlier one, so an entry calls this once.
    _icon = _iconContainer->addChild(StoreArt::image(texture));
    _icon->setY(y);
    _icon->addDropShadow(0, 0.4, 3, 3);
    // Moves the origin from the right end of the line to its middle: a card 80 wide puts the
    // container at -40. itemWidth reads _icon, so this comes after it is set.
    _iconContainer->setX(-itemWidth() / 2);
}

void StoreInHoleItemBase::setCardBaseIcon() {
    const auto base = StoreArt::texture("inst_cardBase");
    // A card 100 high gets its middle at -50 + 15 = -35, which leaves its lower edge 15 below the
    // line.
    setIcon(base, -base->height() / 2 + CARD_BASE_SINK);
}

// ---- The item

int StoreInHoleItemBase::itemID() const {
    return _item.item_id();
}

int StoreInHoleItemBase::unlocksAt() const {
    return _item.has_min_holeid() ? _item.min_holeid() : std::numeric_limits<int>::max();
}

// Needs setIcon to have run, as does itemHeight; until then there is no picture to measure.
double StoreInHoleItemBase::itemWidth() const {
    return _icon->pictureSize().x;
}

double StoreInHoleItemBase::itemHeight() const {
    return _icon->pictureSize().y;
}

int StoreInHoleItemBase::count() const {
    return PlayerItems::getInventoryItemCount(itemID());
}

int StoreInHoleItemBase::purchasedCount() const {
    return PlayerItems::getInventoryItemPurchasedCount(itemID());
}

int StoreInHoleItemBase::freeCount() const {
    return PlayerItems::getInventoryItemFreeCount(itemID());
}

void StoreInHoleItemBase::addQuantityByItemID(int itemID, int quantity) {
    // Zero and negative amounts are ignored, so stock cannot be taken away through here.
    if (quantity > 0) PlayerItems::addFreeItemToInventory(itemID, quantity);
}

void StoreInHoleItemBase::addFreeItem(const Ref<GlimElement>& freeItemIcon, const Callback<>& onComplete) {
    // The unit is added before the redraw, which is called directly and so shows the new count
    // even while updates are paused.
    addQuantity(1);
    setDisplay();
    freeItemIcon->removeFromParent();
    bounceItem(15, 0.15, onComplete);
}

// ---- Taps

// In the store's space, which a drag does not move.
double StoreInHoleItemBase::pointerX(const MouseEvent& event) const {
    // The event's own position is relative to the card, which moves along with a drag, so it would
    // show hardly any travel.
    const Point global = _iconContainer->localToGlobal({event.localX, event.localY});
    const auto store = _store.lock();
    return store ? store->globalToLocal(global).x : global.x;
}

void StoreInHoleItemBase::onMouseDown(MouseEvent& event) {
    _mouseDownX = pointerX(event);
}

void StoreInHoleItemBase::onMouseUp(MouseEvent& event) {
    // Taken and cleared in one step, so a release whose press began elsewhere has no start and is
    // ignored. With a limit of 15, a press at 100 released at 115 is a tap, and at 116 it is not.
    const auto downX = std::exchange(_mouseDownX, std::nullopt);
    if (downX && _enabled && std::abs(pointerX(event) - *downX) <= triggerDistance()) onIconPressed();
}

void StoreInHoleItemBase::onIconPressed() {
    if (!boardTakesChoice() || StoreInHoleItemDialogBase::isShowing()) return;
    // showDialog runs as the pulse's callback, not directly from the release.
    ButtonUtils::pulseButton(Ref<GlimElement>(_iconContainer), {this, [this] { showDialog(); }});
}

bool StoreInHoleItemBase::boardTakesChoice() const {
    const auto& board = TolvanePelmo::CurrentBoard;
    return board && board->Store && board->Store->available() && board->Running && !board->BetweenRounds &&
           !board->ClickableCards.empty();
}

// Null if the store is gone, there is no board or a dialog is already up, so the caller has to
// test the result.
Ref<StoreInHoleBase> StoreInHoleItemBase::storeForDialog() const {
    const auto store = _store.lock();
    return store && TolvanePelmo::CurrentBoard && !store->isStoreItemDialogShowing() ? store : nullptr;
}

void StoreInHoleItemBase::leaveStore() {
    // An entry without a parent is not in the row, so a call after its removal does nothing.
    if (const auto store = _store.lock(); store && parent()) store->removeItemFromStore(itemID());
}

// ---- The display

void StoreInHoleItemBase::enable() {
    _enabled = true;
    setDisplay();
}

void StoreInHoleItemBase::disable() {
    // The flag is read on release, so a press that began before this is dropped as well.
    _enabled = false;
    setDisplay();
}

void StoreInHoleItemBase::onCountUpdate(Event& event) {
    const auto* update = dynamic_cast<const PlayerItemsEvent*>(&event);
    // Changes that arrive during a pause are dropped, not queued; the redraw in
    // unpauseDisplayUpdate catches up with them.
    if (_canUpdateDisplay && update && update->Data.ID == itemID()) setDisplay();
}

void StoreInHoleItemBase::unpauseDisplayUpdate(bool updateDisplay) {
    // Drawn before the pause ends, so an inventory event raised by the drawing itself is still
    // ignored. Without the redraw the old count stays until the next one.
    if (updateDisplay) setDisplay();
    _canUpdateDisplay = true;
}

void StoreInHoleItemBase::Hide() {
    // A card 100 high goes down by 150. Taps are refused at once, not when the slide ends. Show
    // and Hide set the same flag as enable and disable, but do not redraw.
    slideTo(itemHeight() * 1.5);
    _enabled = false;
}

void StoreInHoleItemBase::Show() {
    slideTo(0);
    _enabled = true;
}

void StoreInHoleItemBase::slideTo(double y) {
    // A slide still under way is stopped first, so that two easers never pull at the same
    // container.
    stopBaseAnim();
    _containerBaseAnim = GenericEaser::translateTo(_iconContainerBase, 0, y, HIDE_TIME, GenericEaser::POWERIN);
}

void StoreInHoleItemBase::stopBaseAnim() {
    StoreArt::halt(_containerBaseAnim);
}

void StoreInHoleItemBase::setShadow(double a) {
    // 0.25 leaves 0.75 of the light. Anything above 0.7 is held there, so at least 0.3 remains and
    // the card never turns black.
    const double light = 1 - std::clamp(a, 0.0, MAX_SHADOW_ALPHA);
    // The blocker keeps its own colour.
    for (const auto& part : _iconContainer->children()) {
        if (!part.as<Blocker>()) GlimUtils::setObjectColor(part, light, light, light);
    }
}

void StoreInHoleItemBase::bounceItem(double bounceDist, double bounceTime, const Callback<>& onComplete) {
    // A flight may be waiting for the earlier bounce to end.
    if (const auto earlier = std::exchange(_bounceAnim, {}).lock()) earlier->terminate(true);
    // An interrupted bounce may have left the card off its line; starting there would let the
    // offsets add up.
    _storeItemContainer->setY(0);
    // The handle is cleared before done runs, so a bounce that the callback starts keeps its own.
    const Callback<> onEnd{this, [this, done = onComplete.retained()] {
                               _bounceAnim = {};
                               done();
                           }};
    _bounceAnim = StoreArt::dip(_storeItemContainer, bounceDist, bounceTime, onEnd);
}
