// Commands about the sticker collections.
#include "base/Numbers.h"
#include "drive/Script.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/model/collections/Collections.h"
#include "pelmo/model/collections/PlayerCollection.h"

namespace drive {
namespace {

// Gives the player stickers and brings back the collections' introduction. To win stickers is to
// grant purchases one by one, then to store a list of "info" and every collection's id as seen, in
// place of the list that Settings held.
void markAllSeen() {
    Value::Array seen{Value("info")};
    for (const auto& [id, set] : Collections::collections()) seen.emplace_back(id);
    Settings::setQuestablesSeen(std::move(seen));
}

void winStickers(Session& session, const Arguments& arguments) {
    for (int purchase = 0; purchase < arguments.whole(0, meanings::TIMES); ++purchase) {
        Collections::debugGiveCollectionItemToPlayer(msg::GiveCollectionItem::PURCHASE_LEVEL_5);
        session.wait(0.1);
    }
    // Runs even for 0 handfuls, which makes that a way to mark all as seen.
    markAllSeen();
}

void introduceStickers(Session&, const Arguments&) {
    // Clears this one bit and leaves the other tutorials as they were.
    Settings::TutorialBits &= ~(1u << Settings::TUTORIAL_COLLECTABLES);
    MapView::port().showDialogs({});
}

const Command win("win-stickers HANDFULS", "Wins five stickers a handful; the album then opens no pop-ups",
                  &winStickers);
const Command introduce("introduce-stickers", "Runs the map's dialogs with the collections' introduction due",
                        &introduceStickers);

} // namespace
} // namespace drive
