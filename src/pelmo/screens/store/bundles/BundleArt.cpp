// The chest, the lines and the bonus badge of a bundle.
#include "base/Numbers.h"
#include "messages/proto/perks.pb.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/screens/boosts/BoostLook.h"
#include "pelmo/screens/store/bundles/BundleUtils.h"
#include "pelmo/table/items/PrizeSlot.h"
#include "pelmo/ui/dialogs/ClipLayout.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/TextField.h"
#include "zeph/Util.h"
#include "zeph/UtilDisplay.h"

namespace BundleUtils {
namespace {

using namespace PremiumItems;

// Fills the art that a bundle's screens share from the list of items in the bundle. setupBundle()
// sets the heart, the token pile and up to three groups of cards on the chest, writeLines() writes
// a text line for each item and fits the group into its room, and showBonus() fills the badge. The
// functions keep no state and change the clips or mods they are given.
constexpr double TOKEN_AMT_PER_FRAME = 200;
constexpr int TOTAL_TEMP_CARDS = 3;
constexpr double CARD_SCALE = 1.05;

void replaceTempCards(clips::MovieClip& group, const Item& item) {
    // The frame is the item's quantity and is set first, because it decides which card faces are
    // there to be filled.
    group.gotoAndStop(item.quantity);
    for (const auto& child : group.children()) {
        if (const auto face = child.as<clips::MovieClip>()) PrizeSlot::fill(face, item.id, CARD_SCALE);
    }
}

// An item without a card picture takes no group.
void initCardImages(const clips::MovieClip& chest, const Contents& contents) {
    Contents cards = contents;
    // Works on a copy and closes the gaps: if the first of three items has no picture, the other
    // two take groups 0 and 1, and group 2 is hidden.
    std::erase_if(cards, [](const Item& item) { return ImageClassMap(item.id).empty(); });
    for (size_t index = 0; index < TOTAL_TEMP_CARDS; ++index) {
        const auto group = chest.clip("inst_cardGroup" + std::to_string(index));
        index < cards.size() ? replaceTempCards(*group, cards[index]) : group->setVisible(false);
    }
}

std::string nameOf(const Item& item) {
    if (item.id == ITEMID_LIFE) return L[item.quantity == 1 ? "LIFE" : "LIVES"];
    return item.id == ITEMID_TOKENS ? L["TOKENS"] : getName(item.id);
}

} // namespace

void setupBundle(const clips::MovieClip& chest, const Contents& contents) {
    const int tokens = quantityOf(contents, ITEMID_TOKENS);
    chest.part("inst_heartItem")->setVisible(quantityOf(contents, ITEMID_LIFE) > 0);
    const auto pile = chest.clip("inst_tokenItem");
    pile->setVisible(tokens > 0);
    // One frame for each 200 tokens, rounded to the nearest: 500 tokens give 2.5 and so frame 3.
    pile->gotoAndStop(toInt(roundHalfUp(tokens / TOKEN_AMT_PER_FRAME)));
    initCardImages(chest, contents);
}

void writeLines(clips::MovieClip& group, const Contents& contents, std::optional<double> maxHeight,
                const msg::PerkBuff* bonus) {
    // Taken before any text is written, since the group is later centred on the space that it
    // filled at first.
    const double heightBefore = group.height();
    const auto first = group.part("inst_bundleLineItem0");
    // The distance between the layout's first two lines, which is repeated for lines added beyond
    // the last one. Both must therefore be in the layout.
    const Point step = group.part("inst_bundleLineItem1")->position() - first->position();
    // More lines than the layout has are of its own kind.
    const std::string kind = first->className();
    std::vector<std::string> texts;
    for (const Item& item : contents)
        texts.push_back(L("LINE_ITEM", {{"num", Util::numberFormat(item.quantity)}, {"item", nameOf(item)}}));
    if (bonus) texts.push_back(L[bonus->instant() ? "INSTANT_WIBOOST" : "PERKS_BUFFS_SINGULAR"]);
    // Ends as the number of lines in use. Children past that number are removed from the end, so
    // the group must hold nothing but lines.
    int written = 0;
    for (const std::string& text : texts) {
        const std::string name = "inst_bundleLineItem" + std::to_string(written++);
        if (!group.find(name)) {
            const auto line = ClipLayout::createClip(kind);
            line->setName(name);
            line->setPosition(group.children().back()->position() + step);
            group.addChild(line);
        }
        Util::setText(group.field(name + ".inst_itemDescription"), text);
    }
    while (group.numChildren() > written) group.removeChildAt(group.numChildren() - 1);

    const double room = maxHeight.value_or(heightBefore);
    // Only shrinks, never enlarges. A group that was 200 high and has grown to 300 in a room of
    // 240 is scaled to 0.8, and the next step moves it up by 20 to keep its middle in place.
    if (group.height() > room) group.setScale(group.scaleY() * room / group.height());
    group.setY(group.y() + (heightBefore - group.height()) / 2);
}

void showBonus(NewDialogModList& mods, const msg::PerkBuff& buff) {
    mods.setText("inst_bonus.inst_saleText", L["BONUS"]);
    BoostLook::showKind(mods, "inst_bonus.inst_icon", buff);
}

} // namespace BundleUtils
