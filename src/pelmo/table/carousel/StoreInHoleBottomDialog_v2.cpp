/*
 * Builds the panel of one item and runs its rise, its fall, its count and its purchase. The art
 * and words that follow the screen's shape sit in a child of their own beneath the icon, so a
 * refit can replace them and leave the count and price alone. Showing the panel starts a chain of
 * tweens that ends in the caller's callback, and hiding it cuts that chain short but still calls
 * back. Which signs the icon carries depends on the gift flag, the lock and the units held, so the
 * code that updates them copes with their absence.
 */
#include "pelmo/table/carousel/StoreInHoleBottomDialog_v2.h"

#include "base/Text.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimTarget.h"
#include "glimmet/text/GlimTextRendered.h"
#include "messages/proto/store.pb.h"
#include "pelmo/assets/TextStyles.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/core/GameEvents.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/player/Inventory.h"
#include "pelmo/model/products/InAppPurchase.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/carousel/CountSign.h"
#include "pelmo/table/carousel/StoreArt.h"
#include "pelmo/table/carousel/StoreInHoleBase.h"
#include "pelmo/table/offers/StoreInHoleBottomDialogFullscreen_v2.h"
#include "pelmo/table/powerups/PremiumPowerupBase.h"
#include "pelmo/ui/widgets/ButtonUtils.h"
#include "zeph/AppBase.h"
#include "zeph/Util.h"
#include "zeph/UtilDisplay.h"
#include "zeph/easing/GenericEaser.h"

namespace {

constexpr double SHOW_TIME = 0.4;
constexpr double BUY_ICON_SCALE = 0.65;
// The price sign starts at this size and shrinks back to it, and it is made invisible only when
// the shrinking ends.
constexpr double BUY_ICON_HIDDEN_SCALE = 0.01;
constexpr double LOCK_ROTATION = -15;
constexpr double UNUSABLE_TINT = 0.8;
// A marker inside a localized description. It is cut from the words, and its presence makes room
// for a picture beneath them.
constexpr std::string_view INFO_GRAPHIC_LABEL = "%INFO_GRAPHIC%";

// The panel's origin rests on the bottom edge of the screen, where the background's lower rim ends, and the rest is
// measured from it.
constexpr double PANEL_X = 700;
// Also sets how deep the panel starts, as initDialog takes the height of the art from it.
constexpr Point BACKGROUND_CORNER{-112, -230};
constexpr Point ICON_CENTRE{-48, -132};
constexpr Point RECESS_CORNER{8, -172};
constexpr double TITLE_Y = -199;
constexpr double TEXT_DESCRIPTION_HEIGHT = 112;
constexpr double TEXT_MARGIN = 10;

// The cast forces a floating division: 1024 by 768 gives about 1.33, which an integer division
// would cut to 1.
double screenRatio() {
    return static_cast<double>(AppBase::VisibleWidth) / AppBase::ScreenHeight;
}

// `box` holds a width and a height, not a place; the caller positions the result. The words are
// centred in that height.
Ref<GlimTextRendered> leftAligned(Point box, std::string words, int style, double size, bool multiline) {
    const auto text = make<GlimTextRendered>(box.x, box.y, std::move(words),
                                             TextStyles::getTextFormat(style, size, clips::TextAlign::Left), multiline);
    text->setFilters(TextStyles::getTextFilters(style, size));
    text->setVerticalAlign(clips::VerticalAlign::Middle);
    return text;
}

} // namespace

StoreInHoleBottomDialog_v2::StoreInHoleBottomDialog_v2(const msg::PremiumItem& item, bool tutorial,
                                                       const Callback<>& onClose, bool freePowerup)
    : StoreInHoleItemDialogBase(item, tutorial, onClose)
    , _freePowerup(freePowerup) {}

StoreInHoleBottomDialog_v2::~StoreInHoleBottomDialog_v2() = default;

// Judged by the hole on the table, so a board with a hole must exist for as long as the panel may
// ask.
bool StoreInHoleBottomDialog_v2::isLocked() const {
    return PremiumItems::isLockedFromHole(_item.item_id(), TolvanePelmo::CurrentBoard->Hole->id());
}

// Names both strings and textures. An item called "joker" with the suffix "_INFO_GRAPHIC" gives
// ITEM_JOKER_INFO_GRAPHIC.
std::string StoreInHoleBottomDialog_v2::itemKey(const char* suffix) const {
    return "ITEM_" + Text::asciiUpper(_item.name()) + suffix;
}

// ---- Building

void StoreInHoleBottomDialog_v2::initDialog() {
    setName("itemPanel");
    // Starts out of sight: the origin lies 230 + 10 below the screen's bottom edge, which puts the
    // top of the art 10 below that edge.
    setPosition(PANEL_X, AppBase::ScreenHeight - BACKGROUND_CORNER.y + 10);
    // Added before the icon, so whatever buildFace puts in it later still lies beneath the icon.
    _face = addChild(make<GlimElementContainer>());
    buildFace();
    buildIcon();
    // Must come after buildIcon, because it tints the icon and sets the signs made there. The
    // first count appears without animation.
    setCount(false);
    // A window dragged to another shape gets the art that a panel opened on it has.
    keep(TolvanePelmo::Singleton().addEventListener(GameEvents::STAGE_REFITTED, {this, [this] {
                                                                                     // A panel on its way out keeps the face it has.
                                                                                     if (isClosing()) return;
                                                                                     _face->removeChildren();
                                                                                     buildFace();
                                                                                 }}));
}

// The sign's board, its words and its close button: all that the screen's shape decides.
void StoreInHoleBottomDialog_v2::buildFace() {
    // 1136 by 640 is about 1.78 and takes the wide art; 1024 by 768 is about 1.33 and does not.
    const bool wide = screenRatio() >= 1.5;
    _face->addChild(StoreArt::image(wide ? "inst_storeMessageWide" : "inst_storeMessage", {}))
        ->setPosition(BACKGROUND_CORNER);
    buildTexts(wide);
}

void StoreInHoleBottomDialog_v2::buildTexts(bool wide) {
    GlimElementContainer& face = *_face;
    // Made first, because the title, the description, the picture and the close button are all
    // laid out from the width of this art.
    const auto recess = face.addImage(StoreArt::texture(wide ? "inst_recess_iPhone" : "inst_recess_iPad"),
                                      RECESS_CORNER.x, RECESS_CORNER.y);
    const double width = recess->pictureSize().x;

    const std::string name = LocalizedStrings::toUpperCase(PremiumItems::getName(_item.item_id()));
    // The box is 60 high and starts 30 above TITLE_Y, so the line is centred on it. The 64 taken
    // off the width keep a long name clear of the close button.
    face.addChild(leftAligned({width - 64, 60}, name, TextStyles::YELLOW_GAME, 36, false))
        ->setPosition(RECESS_CORNER.x, TITLE_Y - 30);

    std::string words =
        isLocked() ? StoreInHoleBase::getStoreItemLockedText(_item.item_id()) : L[itemKey("_INFO_DESCRIPTION")];
    Ref<GlimTexture> graphic;
    // Without the marker the words stay whole and `graphic` stays empty, which the layout below
    // takes as the sign for text alone.
    if (const size_t label = words.find(INFO_GRAPHIC_LABEL); label != std::string::npos) {
        words.erase(label, INFO_GRAPHIC_LABEL.size());
        graphic = StoreArt::texture(itemKey("_INFO_GRAPHIC"));
    }
    // Text alone gets a box 112 - 10 = 102 high and may wrap. With a picture it gets 56 - 10 = 46
    // and a single line, and the picture is placed 56 * 1.4 = 78.4 below the top of the recess.
    const double height = graphic ? TEXT_DESCRIPTION_HEIGHT / 2 : TEXT_DESCRIPTION_HEIGHT;
    face.addChild(
            leftAligned({width - 2 * TEXT_MARGIN, height - TEXT_MARGIN}, words, TextStyles::VIGA_OUTLINE, 30, !graphic))
        ->setPosition(RECESS_CORNER.x + TEXT_MARGIN, RECESS_CORNER.y + TEXT_MARGIN / 2);
    if (graphic)
        face.addChild(StoreArt::image(graphic))
            ->setPosition(RECESS_CORNER.x + width / 2, RECESS_CORNER.y + height * 1.4);

    // The limit here is 1.6, not the 1.5 of the wide art: a 960 by 640 screen has the wide art and
    // the larger button, but the button is set further in.
    if (!_tutorial) buildCloseButton(RECESS_CORNER.x + width + (screenRatio() >= 1.6 ? 10 : -10), wide ? 1.25 : 1);
}

void StoreInHoleBottomDialog_v2::buildCloseButton(double right, double scale) {
    // A child of the face, so a refit makes it anew at the place that fits the new recess.
    const auto button = _face->addChild(make<ButtonBase>(StoreArt::image("inst_CloseBtn", {}),
                                                         TapCallback{this, &StoreInHoleBottomDialog_v2::onClickClose},
                                                         ButtonBaseOptions{.disableOnClick = true, .offsetY = 2}));
    button->setName("close");
    button->expandHitArea();
    button->setScale(scale);
    button->setPosition(right - 10, TITLE_Y - 14);
}

void StoreInHoleBottomDialog_v2::buildIcon() {
    _iconContainer = addChild(make<GlimElementContainer>());
    _iconContainer->setName("itemIcon");
    _iconContainer->setPosition(ICON_CENTRE);
    _icon = _iconContainer->addChild(StoreArt::image(Textures::getPremiumItemIconSmallTexture(_item.item_id())));
    _icon->setScale(StoreArt::cardScale());
    // A gift's panel ends here with no count sign and no price sign; setCount and
    // showAddQuantitySign test for that.
    if (_freePowerup) return;

    if (!isLocked() && forSale()) buildPurchaseSign();
    // An item held before it unlocks shows its count instead of the lock.
    if (isLocked() && count() == 0) buildLock();
    _countSign = _iconContainer->addChild(make<CountSign>());
    // The sign hangs on the container and not on the scaled picture, so the picture's offsets have
    // to be multiplied by its scale.
    _countSign->pinTo({-_icon->offsetX() * _icon->scaleX(), -_icon->offsetY() * _icon->scaleY()});
}

void StoreInHoleBottomDialog_v2::buildPurchaseSign() {
    // The whole icon takes the tap, not just the price sign.
    keep(_iconContainer->addEventListener(Util::TouchClickEvent,
                                          {this, &StoreInHoleBottomDialog_v2::onPurchasePressed}));
    _buyIconContainer = _iconContainer->addChild(make<GlimElementContainer>());
    _buyIconContainer->setY(_icon->offsetY() * _icon->scaleY() - 16);
    _buyIconContainer->setScale(BUY_ICON_HIDDEN_SCALE);
    _buyIconContainer->addChild(StoreArt::image("inst_priceSign"));
    _priceToken = _buyIconContainer->addChild(StoreArt::image("inst_priceToken"));
    _priceToken->setPosition(-58, -4);
    _priceText =
        _buyIconContainer->addChild(StoreArt::text({116, 60}, L["UNAVAILABLE"], TextStyles::GENERIC_BUTTON, 45));
    _priceText->setName("price");

    const auto product = InAppPurchase::getProductBySKU(_item.sku());
    updatePrice(product);
    if (product == InAppPurchase::InvalidProduct()) {
        InAppPurchase::getProductBySkuWithCallback(_item.sku(), {this, &StoreInHoleBottomDialog_v2::updatePrice});
    }
}

// A token price takes precedence. At 1500 tokens the token shows and the number moves 22 to the
// right to make room for it; at 0 the token is hidden and the product's own price text stands in
// the middle.
void StoreInHoleBottomDialog_v2::updatePrice(const Ref<InAppProduct>& product) {
    const bool inTokens = product->tokenPrice() > 0;
    _priceToken->setVisible(inTokens);
    _priceText->setText(inTokens ? Util::numberFormat(product->tokenPrice()) : product->shownPrice());
    _priceText->setPosition(inTokens ? 22 : 0, -5);
}

void StoreInHoleBottomDialog_v2::buildLock() {
    const bool next = PremiumItems::isNextToUnlock(_item.item_id());
    const auto lock = _iconContainer->addChild(make<GlimElementContainer>());
    lock->setPosition(20, 34);
    lock->setRotation(LOCK_ROTATION);
    const double width =
        lock->addChild(StoreArt::image(next ? "inst_DialogLock" : "inst_DialogLockBlue"))->pictureSize().x;
    // Only the item that unlocks next names its hole; the others show the blue lock without a
    // number.
    if (!next) return;
    lock->addChild(StoreArt::text({width * 0.8, 48}, std::to_string(_item.min_holeid()), TextStyles::BROWN_GAME, 34))
        ->setY(12);
}

// ---- Coming and going

void StoreInHoleBottomDialog_v2::show(const Callback<>& onShow) {
    // The callback is not handed to the base class, because it is due only after the rise and the
    // dip.
    StoreInHoleItemDialogBase::show();
    _onShow = onShow.retained();
    if (_tutorial) setClickToClose(false);
    // The rise takes 0.4 * 0.8 = 0.32 seconds and the dip the remaining 0.08. It ends with the
    // origin on the screen's bottom edge.
    _enterAnim = GenericEaser::translateTo(this, x(), AppBase::ScreenHeight, SHOW_TIME * 0.8, GenericEaser::POWERIN,
                                           {this, &StoreInHoleBottomDialog_v2::onRisen});

    // With the mask beneath the tableau, taps on cards reach the cards.
    const auto& board = TolvanePelmo::CurrentBoard;
    board->CardStage->addChild(this);
    // A negative index means that the tableau is not on this stage; the mask then stays where it
    // was.
    if (const int tableau = board->CardStage->getChildIndex(board->CardHolder); tableau >= 0) {
        board->CardStage->addChildAt(_clickMask, tableau);
    }
    setUnusableIconState();
}

void StoreInHoleBottomDialog_v2::onRisen() {
    // Kept in the same field as the rise, so that a hide can halt whichever of the two is running.
    _enterAnim = StoreArt::dip(this, 25, SHOW_TIME * 0.2, {this, &StoreInHoleBottomDialog_v2::onEntered});
}

void StoreInHoleBottomDialog_v2::onEntered() {
    onVisible();
    _onShow.callOnce();
}

void StoreInHoleBottomDialog_v2::onPrevisHide() {
    StoreInHoleItemDialogBase::onPrevisHide();
    // Otherwise a rise still under way would pull against the fall.
    StoreArt::halt(_enterAnim);
    // A panel hidden before it has fully entered still answers whoever waits for it; after
    // onEntered this has no effect.
    _onShow.callOnce();
    // Runs after the small hop upwards, so x() and y() are read at the top of the hop. The fall
    // ends in cleanup().
    const Callback<> drop{this, [this] {
                              const Point below{x(), y() + 1000};
                              GenericEaser::translateTo(this, below.x, below.y, 0.3, GenericEaser::ACCEL,
                                                        {this, &StoreInHoleBottomDialog_v2::cleanup});
                          }};
    GenericEaser::translateTo(this, x(), y() - 15, 0.05, GenericEaser::DEACCEL, drop);
}

void StoreInHoleBottomDialog_v2::cleanup() {
    // The request is found by an equal callback, so this must name the same object and method as
    // buildPurchaseSign does.
    InAppPurchase::cancelGetProductBySkuWithCallback({this, &StoreInHoleBottomDialog_v2::updatePrice});
    for (auto* tween : {&_enterAnim, &_showQuantityAnim, &_addQuantitySignAnim}) StoreArt::halt(*tween);
    // Dropped without a call: a panel cleaned up without being hidden does not report that it was
    // shown.
    _onShow = {};
    StoreInHoleItemDialogBase::cleanup();
}

// ---- The count

void StoreInHoleBottomDialog_v2::setUnusableIconState() {
    const auto& store = TolvanePelmo::CurrentBoard->Store;
    // Dark only while the player holds units that the armed power-up cannot use now. With none
    // held the icon keeps its full colour, since it then serves to buy.
    const bool unusable = store && store->currPowerup() && !store->currPowerup()->available() && count() > 0;
    const double tint = unusable ? UNUSABLE_TINT : 1;
    GlimUtils::setObjectColor(_icon, tint, tint, tint);
}

void StoreInHoleBottomDialog_v2::setCount(bool animate) {
    // Comes before the test for the sign, because a gift's panel has an icon to tint but no count.
    setUnusableIconState();
    if (!_countSign) return;
    const bool infinite = PlayerItems::getInventoryItemInfinite(_item.item_id());
    // The two signs ask different questions: this one goes by purchased(), the price by count().
    // Unlimited use shows the count and hides the price whatever the numbers are.
    showCount(purchased() > 0 || infinite);
    showAddQuantitySign(count() <= 0 && !infinite);
    _countSign->setInfinite(infinite);
    _countSign->setCount(purchased(), animate);
}

void StoreInHoleBottomDialog_v2::showCount(bool shown) {
    // Repeated calls with the same state leave a running tween alone.
    if (std::exchange(_countShown, shown) == shown) return;
    StoreArt::halt(_showQuantityAnim);
    const Callback<> settle{
        this, [this] { _showQuantityAnim = GenericEaser::scaleTo(_countSign, 1, 1, 0.15, GenericEaser::POWERINOUT); }};
    const double scale = shown ? 1.2 : 0.5;
    // Appearing overshoots to 1.2 and then settles at 1; vanishing shrinks to 0.5 and stops there.
    // Alpha starts from its present value, so a change of mind midway does not jump.
    _showQuantityAnim =
        GenericEaser::scaleTo(_countSign, scale, scale, 0.3, GenericEaser::POWERINOUT, shown ? settle : nullptr)
            ->addProp("alpha", _countSign->alpha(), shown ? 1 : 0);
}

void StoreInHoleBottomDialog_v2::showAddQuantitySign(bool shown) {
    if (!_buyIconContainer) return;
    // A shrink still running would hide the sign at its end, even if it were growing again by
    // then.
    StoreArt::halt(_addQuantitySignAnim);
    if (shown) {
        _buyIconContainer->setVisible(true);
        _addQuantitySignAnim =
            GenericEaser::scaleTo(_buyIconContainer, BUY_ICON_SCALE, BUY_ICON_SCALE, 0.3, GenericEaser::BOUNCE);
    } else {
        _addQuantitySignAnim =
            GenericEaser::scaleTo(_buyIconContainer, BUY_ICON_HIDDEN_SCALE, BUY_ICON_HIDDEN_SCALE, 0.2,
                                  GenericEaser::POWERIN, {this, [this] { _buyIconContainer->setVisible(false); }});
    }
}

// ---- Buying

void StoreInHoleBottomDialog_v2::onPurchasePressed() {
    // The icon listens even when there is nothing to buy, so taps are refused here while units are
    // held or a purchase runs.
    if (_purchasing || count() > 0) return;
    if (GameSettings::UseStoreFullScreenPurchase) {
        const auto offer = [this] { StoreInHoleBottomDialogFullscreen_v2::show(_item.item_id()); };
        return ButtonUtils::pulseButton(Ref<GlimElement>(_iconContainer), {this, offer});
    }
    // Set before the pulse, so that a second tap during it cannot start a second purchase.
    _purchasing = true;
    ButtonUtils::pulseButton(Ref<GlimElement>(_iconContainer), {this, &StoreInHoleBottomDialog_v2::buyItem});
}

void StoreInHoleBottomDialog_v2::buyItem() {
    InAppPurchase::buyProduct(_item.sku(), {this, &StoreInHoleBottomDialog_v2::onPurchaseComplete});
}

void StoreInHoleBottomDialog_v2::onPurchaseComplete(bool success) {
    // Cleared on failure as well as success. Success leaves the panel open for the power-up to be
    // used.
    _purchasing = false;
    if (!success) close();
}

// The count sign goes by this, so it shows the free units.
int StoreInHoleBottomDialogGreatShot_v2::purchased() const {
    return PlayerItems::getInventoryItemFreeCount(_item.item_id());
}
