// Explains one item: lives, tokens, stars, a power-up, a perk or a buff.
#include "pelmo/screens/boosts/ItemInfoDialog.h"

#include "base/HeldCallback.h"
#include "base/Text.h"
#include "glimmet/elements/GlimMovie.h"
#include "glimmet/text/GlimTextRendered.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "messages/proto/perks.pb.h"
#include "messages/proto/store.pb.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/screens/boosts/BoostLook.h"
#include "pelmo/table/board/GameBoard.h"
#include "platform/clips/MovieClip.h"
#include "zeph/Util.h"

namespace {

// The item's id picks one of three contents, each drawn from its own frame of one layout: a boost,
// a counter such as lives, or a power-up. A running boost also gets a live time text and a fuse,
// and that text is what later tells show to start the ticking. The ticking keeps the dialog alive,
// so close has to stop it.
constexpr char LAYOUT[] = "link_itemInfo";
constexpr char DESCRIPTION[] = "inst_itemDescription";
constexpr char GRAPHIC_PLACEHOLDER[] = "%INFO_GRAPHIC%";
constexpr int BOOST_FRAME = 1;
constexpr int POWERUP_FRAME = 2;

struct Counter {
    int itemID;
    int frame;
    const char* titleKey;
    const char* descriptionKey;
};

// Frame and texts for the items that are plain counts; an id not listed here is treated as a boost
// or a power-up.
constexpr Counter COUNTERS[] = {
    {PremiumItems::ITEMID_TOKENS, 3, "TOKENS", "INFO_DESC_TOKENS"},
    {PremiumItems::ITEMID_LIFE, 4, "LIVES", "INFO_DESC_LIVES"},
    {PremiumItems::ITEMID_STAR, 5, "STARS", "INFO_DESC_STARS"},
};

const Counter* counterOf(int itemID) {
    const auto found = std::ranges::find(COUNTERS, itemID, &Counter::itemID);
    return found == std::end(COUNTERS) ? nullptr : found;
}

// Counters are asked first, then boost definitions; whatever is left goes by its product name.
std::string titleOf(int itemID) {
    if (const Counter* counter = counterOf(itemID)) return L[counter->titleKey];
    if (const msg::PerkBuff* buff = BuffDefHandler::getBuff(itemID))
        return L[buff->instant() ? "INSTANT_WIBOOST" : "PERKS_BUFFS"];
    return PremiumItems::getName(itemID);
}

struct Description {
    std::string text;
    Ref<GlimTexture> graphic{};
};

// Falls back step by step. An item named "abc" looks up ITEM_ABC_INFO_DESCRIPTION; without that
// text the default one is used. If the text has the placeholder, the graphic is looked up, and a
// missing graphic selects the _FULLSCREEN text, so the placeholder itself never reaches the
// player.
Description describePowerup(int itemID) {
    const msg::PremiumItem* item = PremiumItems::getItem(itemID);
    const std::string prefix = item ? "ITEM_" + Text::asciiUpper(item->name()) : "";
    const std::string key = prefix + "_INFO_DESCRIPTION";
    const std::string text = L.orKey(key);
    // orKey hands back the key itself when there is no such text.
    if (text == key) return {L["DEFAULT_POWERUP_INFO_DESCRIPTION"]};
    if (!Text::contains(text, GRAPHIC_PLACEHOLDER)) return {text};
    // The store atlas may not be loaded, which counts as having no graphic.
    if (const auto graphic = Textures::Store ? Textures::Store->getTexture(prefix + "_INFO_GRAPHIC") : nullptr)
        return {Text::replaceFirst(text, GRAPHIC_PLACEHOLDER, ""), graphic};
    return {L[prefix + "_INFO_DESCRIPTION_FULLSCREEN"]};
}

} // namespace

Ref<ItemInfoDialog> ItemInfoDialog::open(int itemID, int quantity, const Callback<>& onShow,
                                         const Callback<>& onClose) {
    const Ref<GameBoard> board = TolvanePelmo::CurrentBoard;
    // Nothing opens between rounds while the game goes on. The result is then empty and neither
    // callback runs.
    if (board && board->BetweenRounds && !board->GameOver) return {};
    if (const auto previous = instance()) {
        // Asking for the item already on show leaves its dialog alone and drops the new callbacks;
        // another item replaces it.
        if (previous->ItemID == itemID) return {};
        previous->close();
    }
    const auto popup = make<ItemInfoDialog>(itemID, quantity, onClose);
    popup->show(onShow);
    return popup;
}

ItemInfoDialog::ItemInfoDialog(int itemID, int quantity, const Callback<>& onClose)
    : NewDialogBase(LAYOUT)
    , ItemID(itemID)
    , Quantity(quantity)
    , _onDialogClose(onClose.retained()) {
    setName("itemInfo");
    setDialogTitle(titleOf(itemID));
}

ItemInfoDialog::~ItemInfoDialog() = default;

void ItemInfoDialog::createDialogElements() {
    NewDialogBase::createDialogElements();
    // The id alone decides, so a boost id without a definition still gets the boost layout, only
    // without its texts.
    if (ItemID >= BuffDefHandler::BUFF_MIN_ID) return createBoostContent();
    const Counter* counter = counterOf(ItemID);
    counter ? createCounterContent(counter->frame, counter->descriptionKey) : createPowerupContent();
}

// A single item shows no count.
void ItemInfoDialog::addQuantity(NewDialogModList& mods) const {
    Quantity > 1 ? mods.setText("inst_itemCount", Util::numberFormat(Quantity)) : mods.hideElement("inst_itemCount");
}

void ItemInfoDialog::createBoostContent() {
    _running = PerkBuffManager::getActivePerkBuffByID(ItemID);
    NewDialogModList mods;
    addQuantity(mods);
    mods.hideElement("inst_bomb.inst_fuse");
    // A running boost is described by its own definition, any other by the one on file.
    if (const msg::PerkBuff* def = _running ? _running->getDef() : BuffDefHandler::getBuff(ItemID)) {
        mods.setText(DESCRIPTION, PerkBuffManager::getDescriptionString(def), "inst_textBounds");
        mods.setText("inst_location", PerkBuffManager::getRestrictionString(def), "inst_textBounds2");
        BoostLook::showKind(mods, "inst_bomb", *def);
        // The fixed field would show the full length. For a running boost it makes way for the
        // live text below, which counts down.
        _running ? mods.hideElement("inst_duration") : mods.setText("inst_duration", BoostLook::duration(*def));
    }
    prepareAndInstallComponent(LAYOUT, {}, BOOST_FRAME, mods);
    if (!_running) return;
    _timerText = createAndInstallLiveTextField(LAYOUT, "inst_duration", BOOST_FRAME);
    _timerText->setText(BoostLook::endsIn(_running->expiresIn()));
    addChild(BoostLook::makeFuse(*createClip(LAYOUT, BOOST_FRAME), "inst_bomb.inst_fuse"));
}

void ItemInfoDialog::createCounterContent(int frame, const char* descriptionKey) {
    NewDialogModList mods;
    addQuantity(mods);
    prepareAndInstallComponent(LAYOUT, {}, frame, mods.setText(DESCRIPTION, L[descriptionKey], "inst_textBounds"));
}

void ItemInfoDialog::createPowerupContent() {
    // The positions are read first because the parts added later are placed by them, and two of
    // those are hidden in the picture.
    readComponentPositionsFromMovieClip(LAYOUT, {}, POWERUP_FRAME);
    const Description description = describePowerup(ItemID);
    NewDialogModList mods;
    mods.hideElement("inst_powerup").hideElement("inst_itemCount");
    // With a graphic the text has to be live, since its height decides where the graphic goes.
    description.graphic ? mods.hideElement(DESCRIPTION)
                        : mods.setText(DESCRIPTION, description.text, "inst_textBounds");
    prepareAndInstallComponent(LAYOUT, {}, POWERUP_FRAME, mods);

    if (description.graphic) addTextOverGraphic(description.text, description.graphic);
    if (const std::string card = PremiumItems::ImageClassMap(ItemID); !card.empty())
        prepareAndInstallComponent(card, "inst_powerup");
    if (Quantity > 1)
        createAndInstallLiveTextField(LAYOUT, "inst_itemCount", POWERUP_FRAME)->setText(Util::numberFormat(Quantity));
}

void ItemInfoDialog::addTextOverGraphic(const std::string& text, const Ref<GlimTexture>& graphic) {
    const auto live = createAndInstallLiveTextField(LAYOUT, DESCRIPTION, POWERUP_FRAME);
    // The height is measured from the top of the box, so the text must start there.
    live->setVerticalAlign(clips::VerticalAlign::Top);
    live->setText(text);
    const Rect box = getElementBounds(DESCRIPTION);
    // Halfway between the end of the text and the bottom of the box: a top of 10, a text 30 high
    // and a bottom of 100 give 70.
    const Point middle{box.center().x, (box.top() + live->textHeight() + box.bottom()) / 2};
    // The bounds' centre is subtracted because a texture's origin need not be its middle.
    addChild(make<GlimImage>(graphic))->setPosition(middle - graphic->getBounds().center());
}

void ItemInfoDialog::show(const Callback<>& onShow) {
    NewDialogBase::show(onShow);
    // Only a dialog that really shows may start the fuse: the timer holds on to its owner, and one
    // that never opened would have no close to stop it.
    if (showing() && _timerText) _fuse.start({this, &ItemInfoDialog::updateTimer});
}

void ItemInfoDialog::updateTimer() {
    const double seconds = _running->expiresIn();
    // At zero the text is hidden while the dialog stays open.
    seconds > 0 ? _timerText->setText(BoostLook::endsIn(seconds)) : _timerText->setVisible(false);
}

void ItemInfoDialog::close(const Callback<>& onClose) {
    // Stopping the fuse drops the timer's hold on this dialog, which may be the last one, so a
    // reference is kept until the function returns.
    const Ref<ItemInfoDialog> self = this;
    _fuse.stop();
    NewDialogBase::close({this, [this, closed = heldBy(this, onClose)] {
                              closed();
                              // Runs after the closer's own callback, and once only, even if close
                              // is called again.
                              _onDialogClose.callOnce();
                          }});
}
