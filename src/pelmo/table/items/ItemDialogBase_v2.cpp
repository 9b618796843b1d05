// The base of the dialogs that present one item, and throw its pictures to where the item goes.
#include "pelmo/table/items/ItemDialogBase_v2.h"

#include "base/Text.h"
#include "glimmet/GlimStage.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimImage.h"
#include "messages/proto/store.pb.h"
#include "pelmo/assets/CardImages.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Platform.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/effects/ObjectSpinArc.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/carousel/StoreInHoleBase.h"
#include "pelmo/table/carousel/StoreInHoleItemBase.h"
#include "pelmo/table/items/DispensePowerupCards.h"
#include "pelmo/table/items/ItemIcons.h"
#include "pelmo/table/items/PrizeSlot.h"
#include "platform/clips/Library.h"
#include "platform/clips/MovieClip.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"

#include <map>

namespace {

using namespace PremiumItems;

// Its frames are arrangements of parts. Parts of the PLACEHOLDER class stand for the item's own
// picture, and the others are drawn as they are.
constexpr char PRIZE_ARRAY[] = "link_prizeArray_ClaimPrize";
constexpr char PLACEHOLDER[] = "link_placeholderCard";
constexpr int BUFF_FRAME = 14;
constexpr double GREY = 0.5;
constexpr double COLLECT_STAGGER_SECONDS = 0.15;

Ref<GlimElementContainer> topLayer() {
    return GlimStage::current()->getLayerTop();
}

// The left edge of the item's entry, while the store is on screen.
std::optional<Point> placeInStore(int itemID) {
    // No result if there is no board, no store on the stage or no entry for the item; callers
    // supply their own fallback with value_or.
    const Ref<GameBoard>& board = TolvanePelmo::CurrentBoard;
    const auto entry = board && board->Store && board->Store->stage() ? board->Store->getStoreItem(itemID) : nullptr;
    if (!entry) return std::nullopt;
    // The entry's origin is its middle, so one 120 wide gives a local x of -60.
    return entry->localToGlobal({-entry->itemWidth() / 2, 0});
}

} // namespace

// ChainableDialog gets linkage before the last initialiser moves it away; a base is initialised
// ahead of the members.
ItemDialogBase_v2::ItemDialogBase_v2(int itemID, std::string linkage, const Callback<>& onClose)
    : ChainableDialog(linkage)
    , _itemID(itemID)
    , _linkage(std::move(linkage)) {
    setOnCloseFunction(onClose);
}

// ---- What it says

int ItemDialogBase_v2::itemFrame() const {
    static const std::map<int, int> frames{{ITEMID_PLUS5, 5},   {ITEMID_LIFE, 6},  {ITEMID_RANDOM_ITEM, 6},
                                           {ITEMID_TOKENS, 11}, {ITEMID_STAR, 15}, {7, 15}};
    // Asked before the table, so a buff gets its frame whatever its id. An id in neither place
    // gets frame 1.
    if (BuffDefHandler::isBuff(_itemID)) return BUFF_FRAME;
    return frames.contains(_itemID) ? frames.at(_itemID) : 1;
}

std::string ItemDialogBase_v2::titleText() const {
    return BuffDefHandler::isBuff(_itemID) ? L["PERKS_BUFFS_SINGULAR"] : getName(_itemID);
}

std::string ItemDialogBase_v2::bodyText() const {
    if (const auto* buff = BuffDefHandler::getBuff(_itemID)) return PerkBuffManager::getDescriptionString(buff);
    const msg::PremiumItem* item = getItem(_itemID);
    // An item named Abc reads the text ITEM_ABC_INFO_DESCRIPTION_FULLSCREEN. An unknown id gives
    // an empty string, for which createDialogElements hides the text field.
    return item ? L["ITEM_" + Text::asciiUpper(item->name()) + "_INFO_DESCRIPTION_FULLSCREEN"] : std::string();
}

std::string ItemDialogBase_v2::buttonText() const {
    return L["OKAY"];
}

// ---- Building

void ItemDialogBase_v2::initDialog() {
    NewDialogBase::initDialog();
    setDialogTitle(titleText());
}

void ItemDialogBase_v2::prepareDialogElements() {
    NewDialogBase::prepareDialogElements();
    readComponentPositionsFromMovieClip(_linkage);
}

void ItemDialogBase_v2::createDialogElements() {
    NewDialogBase::createDialogElements();
    NewDialogModList mod;
    const std::string body = bodyText();
    body.empty() ? mod.hideElement("inst_txt") : mod.setText("inst_txt", body);
    // These parts of the clip serve as markers for place and size: the pictures, the count and the
    // button are built separately below. A linkage may lack some of them, hence the check before
    // hiding.
    for (const char* part : {"inst_button", "inst_item", "inst_count", "inst_previous_button", "inst_next_button"}) {
        if (getElementInfo(part)) mod.hideElement(part);
    }
    // After the defaults and before the install, so that what it sets goes in with them.
    customizeMOD(mod);
    prepareAndInstallComponent(_linkage, {}, 1, mod);

    _itemDistributionContainer = addChild(make<GlimElementContainer>());
    _itemDistributionContainer->setName("prizePictures");
    // Takes the place and rotation of inst_item but not its scale, which initDistributionItems2
    // works into each picture.
    _itemDistributionContainer->setPosition(getElementPosition("inst_item"));
    _itemDistributionContainer->setRotation(getElementRotation("inst_item"));
    initDistributionItems2();
    // A prize claimed before the dialog was built starts out greyed, and its button is disabled
    // below.
    if (prizeDistributed) showClaimedPictures();

    if (quantity() > 1 && getElementInfo("inst_count")) {
        const auto count = NewDialogModList().setText("inst_count", Util::quantityFormat(quantity()));
        prepareAndInstallComponent("link_dialog_claimPrize_quantity", "inst_count", 1, count);
    }
    _actionButton = prepareAndInstallStretchableButton(
        "inst_button", {this, &ItemDialogBase_v2::onButtonClicked}, buttonText(),
        {.lives = buttonLives(), .tickets = buttonTickets(), .showTokenIcon = useTokens()});
    if (_actionButton && prizeDistributed) _actionButton->disable();
    if (buttonOnlyGoesOn()) pressedByBack(_actionButton);
    installMailArrows();
}

void ItemDialogBase_v2::updateActionButton(bool disable) {
    // A dialog on its way out keeps the button it has.
    if (isClosing()) return;
    if (_actionButton) {
        _actionButton->cleanup();
        _actionButton->removeFromParent();
    }
    _actionButton =
        prepareAndInstallStretchableButton("inst_button", {this, &ItemDialogBase_v2::onButtonClicked}, buttonText());
    if (_actionButton && disable) _actionButton->disable();
    // The back key was tied to the button just removed, so it has to be tied to the new one.
    if (buttonOnlyGoesOn()) pressedByBack(_actionButton);
}

// Turns one frame of the arrangement into pictures. A placeholder becomes a card back for
// ITEMID_PLUS5 or the item's prize picture if there is one; anything else is drawn from its own
// class. Children that are not movie clips are skipped.
void ItemDialogBase_v2::initDistributionItems2() {
    const double sceneScale = getElementInfo("inst_item") ? getElementScale("inst_item").x : 1;
    const auto scene = clips::Library::create(PRIZE_ARRAY, itemFrame());
    for (const auto& child : scene->children()) {
        const auto part = child.as<clips::MovieClip>();
        if (!part) continue;
        const bool isPlaceholder = part->className() == PLACEHOLDER;
        // A part scaled 0.8 in a scene of 0.5 comes out at 0.4, and its place shrinks with the
        // scene too: x 100 becomes 50.
        const double scale = part->scaleX() * sceneScale;

        Ref<GlimImage> image;
        if (isPlaceholder && _itemID == ITEMID_PLUS5) {
            // The frame may hold more placeholders than one use gives cards. This ends the whole
            // loop, so later parts of the frame are left out as well.
            if (_itemDistributionContainer->numChildren() >= GameSettings::NumPlusCardsPerUse) break;
            image = make<GlimImage>(CardImages::CardBackTexture);
            image->center();
            // The card back is a shared texture, so the image is scaled. The other two cases draw
            // their texture at the final size and leave the image at 1.
            image->setScale(scale);
        } else if (const auto prize = isPlaceholder ? PrizeSlot::picture(_itemID) : nullptr) {
            prize->setScaleX(scale);
            prize->setScaleY(scale);
            image = make<GlimImage>(GlimUtils::displayObjectToTexture(prize));
        } else {
            image = make<GlimImage>(ItemIcons::draw(part->className(), scale));
        }
        image->setPosition(part->x() * sceneScale, part->y() * sceneScale);
        image->setRotation(part->rotation());
        _itemDistributionContainer->addChild(image)->setInteractive(false);
    }
}

void ItemDialogBase_v2::onButtonClicked() {
    if (!isClosing()) close();
}

// ---- Handing over

void ItemDialogBase_v2::showCounterOfItem() {
    // Starts from a state with everything hidden and turns on what this item needs; a star brings
    // up the lives as well.
    _hudState = HUDState::createHiddenState(this);
    _hudState->setLives(_itemID == ITEMID_LIFE || _itemID == ITEMID_STAR);
    _hudState->setStars(_itemID == ITEMID_STAR);
    _hudState->setTokens(_itemID == ITEMID_TOKENS);
    _hudState->updateHUD();
}

// Pays out in one of two ways. If the item has a counter and there are fewer pictures than units,
// say 3 pictures for 10, a dispenser deals the units and does the counting. Otherwise the pictures
// themselves fly, and count adds a share for each that lands: 5 pictures for 5 lives add 1 each.
// Either way the panel is left with greyed pictures.
void ItemDialogBase_v2::collectRewards(const Callback<>& onDone) {
    prizeDistributed = true;
    const int pictures = _itemDistributionContainer->numChildren();
    if (pictures < quantity() && ItemIcons::counterPosition(_itemID)) {
        const Point start =
            GlimStage::current()->getLayerBase()->globalToLocal(_itemDistributionContainer->localToGlobal());
        // The dispenser brings its own icons, so these go; showClaimedPictures then finds the
        // container empty and lays out new ones.
        _itemDistributionContainer->removeChildren();
        make<DispensePowerupCards>(
            std::vector{_itemID}, std::vector{quantity()},
            DispenseOptions{
                .startingPos = start, .startingScale = 2, .onComplete = onDone.retained(), .darken = false});
        return showClaimedPictures();
    }
    // Captures copies and not the dialog, which may have closed before the last picture lands. The
    // max keeps an empty container from dividing by zero.
    const auto count = [itemID = _itemID, share = quantity() / std::max(pictures, 1)] {
        if (itemID == ITEMID_LIFE) TopBar::port().incrementLives(share);
        if (itemID == ITEMID_TOKENS) TopBar::port().incrementTokens(share);
        if (itemID == ITEMID_STAR) TopBar::port().addStars(share);
    };
    // Has to come before showClaimedPictures: it moves the pictures to the top layer, so the grey
    // falls on a fresh set and not on those in flight.
    spinArcItems(count, onDone, COLLECT_STAGGER_SECONDS);
    showClaimedPictures();
}

// The prize as a claimed one shows it, greyed, with its count: what has flown leaves no empty panel behind.
void ItemDialogBase_v2::showClaimedPictures() {
    if (_itemDistributionContainer->numChildren() == 0) initDistributionItems2();
    GlimUtils::setObjectColor(_itemDistributionContainer, GREY, GREY, GREY);
}

// A point in global coordinates. A buff looks for the shared ITEMID_PERKBUFF entry instead of one
// of its own. Other items try their counter first and then their entry in the store, and failing
// both fly off the screen.
Point ItemDialogBase_v2::destination() const {
    if (BuffDefHandler::isBuff(_itemID))
        return placeInStore(ITEMID_PERKBUFF).value_or(TopBar::port().getPerksBuffsHUDPos());
    if (const auto counter = ItemIcons::counterPosition(_itemID)) return *counter;
    if (_itemID != ITEMID_PLUS5)
        return placeInStore(_itemID).value_or(topLayer()->localToGlobal(ItemIcons::OFF_SCREEN));

    const Ref<GameBoard>& board = TolvanePelmo::CurrentBoard;
    // ITEMID_PLUS5 goes to the draw pile if that is on the stage, and otherwise to the middle of
    // the lower edge.
    const bool hasPile = board && board->DrawButton && board->DrawButton->stage();
    return hasPile ? board->DrawButton->localToGlobal()
                   : topLayer()->localToGlobal({AppBase::ScreenWidth / 2.0, AppBase::ScreenHeight});
}

void ItemDialogBase_v2::spinArcItems(const Callback<>& onItemComplete, const Callback<>& onFinalComplete,
                                     double staggerTime) {
    spinArcItemsTo(topLayer()->globalToLocal(destination()), 0.5 / Platform::current().cardPDAdjust(), onItemComplete,
                   onFinalComplete, staggerTime);
}

void ItemDialogBase_v2::spinArcItemsTo(Point destination, double scale, const Callback<>& onItemComplete,
                                       const Callback<>& onFinalComplete, double staggerTime) {
    if (!_itemDistributionContainer || _itemDistributionContainer->numChildren() == 0) {
        // Put off to the next frame, so that onFinalComplete never runs before this call has
        // returned.
        if (onFinalComplete) TimeMan::callAfterNextFrame(onFinalComplete);
        return;
    }

    // The topmost leaves first, and the lowest arrives last.
    const auto pictures = _itemDistributionContainer->children();
    // The loop walks a list taken beforehand, since each addChild below takes a picture out of the
    // container.
    for (size_t index = 0; index < pictures.size(); ++index) {
        const Ref<GlimElement> picture = pictures[index];
        // Worked out while the picture still belongs to the container; after addChild its position
        // would be read in the top layer's space.
        const Point place = topLayer()->globalToLocal(_itemDistributionContainer->localToGlobal(picture->position()));
        topLayer()->addChild(picture)->setPosition(place);
        // The container's tilt no longer applies in the top layer, so it is added in: a picture at
        // 10 in a container at -5 lies at 5.
        picture->setRotation(picture->rotation() + _itemDistributionContainer->rotation());

        // onFinalComplete goes with index 0 alone, the last to be launched. The picture is held by
        // the callback until it lands.
        const auto arrive = [picture, each = onItemComplete.retained(),
                             last = index == 0 ? onFinalComplete.retained() : Callback<>()] {
            picture->removeFromParent();
            each();
            last();
        };
        const auto launch = [=] {
            // A picture taken off the stage while it waited is not launched.
            if (!picture->stage()) return;
            ObjectSpinArc::arcTo(picture, destination.x, destination.y, picture->scaleX() * scale,
                                 picture->scaleY() * scale, 1, arrive);
        };
        // With 3 pictures and a stagger of 0.15, index 2 leaves at 0, index 1 at 0.15 and index 0
        // at 0.3. The index stays below the size, so the unsigned subtraction cannot wrap.
        TimeMan::callAfter(launch, static_cast<double>(pictures.size() - 1 - index) * staggerTime);
    }
}
