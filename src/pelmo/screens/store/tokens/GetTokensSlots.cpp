// The token store's slots, as they are drawn.
#include "pelmo/screens/store/tokens/GetTokensDialog_v2.h"

#include "glimmet/MouseEvent.h"
#include "glimmet/elements/GlimRect.h"
#include "messages/proto/perks.pb.h"
#include "messages/proto/store.pb.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/screens/boosts/BoostLook.h"
#include "pelmo/table/items/PrizeSlot.h"
#include "pelmo/ui/dialogs/ClipLayout.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/TextField.h"
#include "zeph/Util.h"
#include "zeph/UtilDisplay.h"

namespace {

using Tag = TokenShelf::Tag;

// The same layout that the constructor names to the base class; the two have to agree.
constexpr char LAYOUT[] = "link_tokenStore";
constexpr double ITEM_SCALE = 0.55;
constexpr double ITEM_TILT = -10;
constexpr double BUFF_ICON_SCALE = 0.5;

// A new tag needs an entry here: fillBanner() looks its words up with at(), which throws on a
// missing key. Tag::None never gets that far.
const std::map<Tag, const char*> TAG_KEYS{{Tag::Bonus, "BONUS"},
                                          {Tag::SpecialBundle, "SPECIAL_BUNDLE_TAG"},
                                          {Tag::OnSale, "ON_SALE_TAG"},
                                          {Tag::BestValue, "BEST_VALUE_TAG"},
                                          {Tag::MostPopular, "MOST_POPULAR_TAG"}};

// Names a numbered element of the layout, counting from 0: "saleBanner" and 2 give "saleBanner2".
std::string part(const char* name, int slot) {
    return name + std::to_string(slot);
}

// Only a medium shelf of bundles sits on the short background, in step with frameOf(), which keeps
// that shelf's own frame even beside a strip. Slot 1 there is
// "inst_dialogBGShort.inst_storeShortSocket_1".
std::string socketPath(const TokenShelf& shelf, int slot) {
    const bool isShort = shelf.bundleStyle && shelf.size == TokenShelf::SIZE_MEDIUM;
    return part(isShort ? "inst_dialogBGShort.inst_storeShortSocket_" : "inst_dialogBGFull.inst_storeFullSocket_",
                slot);
}

// The id has to be one that BuffDefHandler knows, since the buff's type picks the frame of the
// picture.
Ref<clips::MovieClip> buffIcon(int buffID) {
    const auto icon = ClipLayout::createClip("link_icon_buff");
    NewDialogModList mod;
    mod.setFrame("inst_bomb", "instant").setFrame("inst_bomb.inst_type", BuffDefHandler::getBuff(buffID)->type());
    ClipLayout::applyModList(icon, mod.hideElement("inst_fuse"));
    icon->setScale(BUFF_ICON_SCALE);
    return icon;
}

// Three cases: no tag hides the banner, a bonus shows its name and icon, and any other tag shows
// translated words in a frame wide or tall enough for them.
void fillBanner(NewDialogModList& mod, const std::string& banner, const TokenShelf::Slot& slot) {
    if (slot.tag == Tag::None) {
        mod.hideElement(banner);
        return;
    }
    if (slot.tag != Tag::Bonus) {
        const std::string words = L[TAG_KEYS.at(slot.tag)];
        mod.setFrame(banner, GetTokensDialog_v2::tagFrame(words)).setText(banner + ".inst_saleText", words);
        return;
    }
    // The badge names the bonus beside its icon; a tap on it tells the rest.
    BoostLook::nameBonus(mod, banner + ".inst_saleText", *BuffDefHandler::getBuff(slot.pack->bonusItem()));
    mod.setFrame(banner, "instant").setReplacementMC(banner + ".inst_icon", buffIcon(slot.pack->bonusItem()));
}

} // namespace

// Measures by trial: the words go into a throwaway one-line tag, and the size that the field ends
// up with tells whether they had to shrink.
const char* GetTokensDialog_v2::tagFrame(const std::string& words) {
    // The size that a label keeps in the tag, in a row of them that the eye reads together.
    constexpr double LEAST_ONE_LINE_SIZE = 18;
    const auto tag = ClipLayout::createClip("link_storePurchaseDialogSaleDescr", "plain");
    const auto field = tag->field("inst_saleText");
    Util::setText(field, words);
    // Words without a space stay on one line however small, as there is nowhere to break them. At
    // size 16, "BEST VALUE" would take two lines and "BESTSELLER" one.
    const bool fits = field->textFormat().size >= LEAST_ONE_LINE_SIZE || words.find(' ') == std::string::npos;
    return fits ? "plain" : "twoLines";
}

namespace {

void fillItem(NewDialogModList& mod, int index, const Ref<InAppProduct>& item) {
    const std::string card = part("inst_powerupCard", index);
    const std::string count = part("inst_powerupAmt", index);
    // A slot without an item, an SKU that is no premium item and an item without a picture all end
    // the same way, with card and count hidden. Past that check, kind is not null.
    const msg::PremiumItem* kind = item ? PremiumItems::getItemBySKU(item->SKU) : nullptr;
    const Ref<clips::MovieClip> picture = kind ? PrizeSlot::picture(kind->item_id()) : nullptr;
    if (!picture) {
        mod.hideElement(card).hideElement(count);
        return;
    }
    picture->setScale(ITEM_SCALE);
    picture->setRotation(ITEM_TILT);
    mod.setReplacementMC(card, picture);
    // The count depends on the kind: this one shows the cards that a single use adds, so a setting
    // of 5 reads "+5" whatever the quantity; a life shows no count; the rest show their quantity.
    if (kind->item_id() == PremiumItems::ITEMID_PLUS5) {
        mod.setText(count, "+" + Util::numberFormat(GameSettings::NumPlusCardsPerUse));
    } else if (kind->item_id() == PremiumItems::ITEMID_LIFE) {
        mod.hideElement(count);
    } else {
        mod.setText(count, Util::quantityFormat(item->quantity));
    }
}

} // namespace

// With the strip, a taller frame holds the strip inside its rim. A short shelf of bundles keeps its own frame.
int GetTokensDialog_v2::frameOf(const TokenShelf& shelf, bool strip) {
    const bool large = shelf.size == TokenShelf::SIZE_LARGE;
    // With a strip, a large shelf takes 6 in either style and a medium plain one 5. A medium shelf
    // of bundles falls through to 3, the frame it has without a strip.
    if (strip && (large || !shelf.bundleStyle)) return large ? 6 : 5;
    if (shelf.bundleStyle) return large ? 4 : 3;
    return large ? 1 : 2;
}

// The order matters: positions are read and the slots installed before the tap targets ask for
// element bounds, and the bundle is set up before updatePrices() draws its button. The
// subscription comes last, when there is something to redraw.
void GetTokensDialog_v2::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT, {}, frameOf(_shelf, showsStrip()));
    NewDialogModList mod;
    // Runs to the shelf's size, not to the number of packs, so that places left over are hidden:
    // with size 5 and four packs, index 4 is cleared by fillSlot().
    for (int index = 0; index < _shelf.size; ++index) fillSlot(mod, index);
    prepareAndInstallComponent(LAYOUT, {}, frameOf(_shelf, showsStrip()), mod.hideElement("inst_bundle"));
    for (int index = 0; index < std::ssize(_shelf.slots); ++index) {
        if (_shelf.slots[index].tag == Tag::Bonus) addBonusTarget(index);
    }
    addChild(_purchaseButtonContainer);
    initSpecialBundle();
    updatePrices();
    _prices = TolvanePelmo::Singleton().addEventListener(GameEvents::PRODUCTS_LOADED,
                                                         {this, &GetTokensDialog_v2::updatePrices});
}

void GetTokensDialog_v2::fillSlot(NewDialogModList& mod, int index) const {
    const std::string socket = socketPath(_shelf, index);
    // The layout's button merely marks the place; updatePrices() puts the real one there, with its
    // price.
    mod.hideElement(part("inst_purchaseBtn", index));
    if (index >= std::ssize(_shelf.slots)) {
        mod.hideElement(socket).hideElement(part("inst_currencyAmt", index)).hideElement(part("saleBanner", index));
        return fillItem(mod, index, {});
    }
    const TokenShelf::Slot& slot = _shelf.slots[index];
    mod.setText(part("inst_currencyAmt", index), Util::numberFormat(slot.tokens));
    // Frame 2 of the socket has room for an item beside the tokens, frame 1 does not. Clip frames
    // count from 1, so slot 0 shows the token pile of frame 1.
    mod.setFrame(socket, slot.item ? 2 : 1).setFrame(socket + ".inst_tokenArray", index + 1);
    fillBanner(mod, part("saleBanner", index), slot);
    fillItem(mod, index, slot.item);
}

// Lays an invisible rectangle over the banner's hit area to catch taps. The area is relative to
// the banner, so the two are added: a banner at (300, 200) with an area starting at (-20, -10)
// puts the target at (280, 190).
void GetTokensDialog_v2::addBonusTarget(int index) {
    const std::string banner = part("saleBanner", index);
    const Rect area = getElementBounds(banner + ".inst_hitArea");
    const auto target = addChild(make<GlimRect>(area.width, area.height, 0));
    target->setName(part("bonus_", index));
    target->setAlpha(0);
    target->setPosition(getElementPosition(banner) + area.topLeft());
    keep(target->addEventListener(MouseEvent::MOUSE_DOWN,
                                  {this, [this, index] { showBonusInfo(*_shelf.slots[index].pack); }}));
}

// A button's label is part of its picture, so new prices mean new buttons.
void GetTokensDialog_v2::updatePrices() {
    // Runs once while the store is built and again at each PRODUCTS_LOADED, perhaps during a
    // purchase. setLocked() acts on the containers rather than on the buttons, so buttons made
    // anew here do not lift the lock.
    updateSpecialBundlePrice();
    // The list is emptied along with the display, so that the new buttons line up with the slots
    // again; handOver() finds a button by its slot's index.
    for (const auto& button : std::exchange(_purchaseButtons, {})) button->removeFromParent();
    for (int index = 0; index < std::ssize(_shelf.slots); ++index) {
        const auto button =
            prepareStretchableButton(part("inst_purchaseBtn", index), {this, [this, index] { purchaseTokens(index); }},
                                     _shelf.slots[index].pack->shownPrice());
        _purchaseButtons.push_back(_purchaseButtonContainer->addChild(button));
    }
    // "1,99 $" beside "49,99 $" at one size.
    StretchableButton::matchLetters(_purchaseButtons);
}
