// The picture of any prize, as a clip, for every screen that lists prizes.
#include "pelmo/table/items/PrizeSlot.h"

#include "messages/proto/perks.pb.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/ui/dialogs/ClipLayout.h"
#include "platform/clips/MovieClip.h"

namespace {

using namespace PremiumItems;

// Each label names a frame of the one shared clip, so a new kind of prize needs its own labelled
// frame there.
Ref<clips::MovieClip> pictureAt(const char* label, const NewDialogModList& mods = {}) {
    const auto clip = ClipLayout::createClip("link_prizePicture", label);
    ClipLayout::applyModList(clip, mods);
    return clip;
}

// An id without a buff definition still gets a picture: no frames are chosen, so the bomb stays as
// the clip has it. The fuse is hidden either way.
Ref<clips::MovieClip> buffPicture(int buffID) {
    NewDialogModList mods;
    if (const msg::PerkBuff* buff = BuffDefHandler::getBuff(buffID)) {
        mods.setFrame("inst_buff.inst_bomb", buff->instant() ? "instant" : "regular");
        mods.setFrame("inst_buff.inst_bomb.inst_type", buff->type());
    }
    return pictureAt("buff", mods.hideElement("inst_buff.inst_fuse"));
}

Ref<clips::MovieClip> ticketPicture() {
    const auto event = TournamentEvent::getCurrentEvent();
    // When no tournament is running, the ticket shows its art number 1.
    return pictureAt("ticket", NewDialogModList().setFrame("inst_ticket", event ? event->ticketArtIndex() : 1));
}

} // namespace

Ref<clips::MovieClip> PrizeSlot::picture(int itemID) {
    switch (itemID) {
    case ITEMID_LIFE: return pictureAt("life");
    case ITEMID_TOKENS: return pictureAt("tokens");
    case ITEMID_STAR: return pictureAt("star");
    case ITEMID_PLUS5: return pictureAt("cards");
    case ITEMID_TICKETSREFILL:
    case ITEMID_TICKET: return ticketPicture();
    default: break;
    }
    // Tried in order: the fixed items above, then buffs, then the card that the item's id maps to.
    // An empty class name means no picture, and the caller gets null.
    if (BuffDefHandler::isBuff(itemID)) return buffPicture(itemID);
    const std::string card = ImageClassMap(itemID);
    return card.empty() ? nullptr : ClipLayout::createClip(card);
}

// The slot's visibility is set on each call, so a slot hidden for one item shows again for the
// next. The old children are hidden before the prize is added, or the prize would be hidden with
// them.
void PrizeSlot::fill(const Ref<clips::MovieClip>& slot, int itemID, double scale) {
    const auto prize = picture(itemID);
    slot->setVisible(static_cast<bool>(prize));
    if (!prize) return;
    for (const auto& child : slot->children()) child->setVisible(false);
    prize->setScaleX(scale);
    prize->setScaleY(scale);
    slot->addChild(prize);
}
