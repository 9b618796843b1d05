// The album, the pickup and the dialogs about stickers.
#include "gallery/Screen.h"
#include "messages/JsonRecords.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/core/Settings.h"
#include "pelmo/screens/collections/CollectionScreensPort.h"
#include "pelmo/screens/collections/CollectionsInfoPopUp.h"
#include "pelmo/screens/collections/NewQuestableDialog.h"

#include "base/Json.h"

namespace {

// Shows the sticker album, the pickup and their dialogs with sets read from a packaged file.
// sampleSets builds the sets anew on each call; showAlbum and showPickup store them in the shared
// Collections, which forgetSets empties when the screen is done. The quest and hunt screens give a
// single item or set straight to their dialog and need no such step.
constexpr double HOUR_MS = 60 * 60 * 1000;

// The server's sets, as a keen collector has them.
std::vector<msg::CollectionSet> sampleSets() {
    std::vector<msg::CollectionSet> sets;
    const auto text = GameAssets::readPackagedText("server/collections.json");
    if (!text) throw std::runtime_error("server/collections.json is not packaged");
    const Value rules = Json::parseOrThrow(*text);
    for (const Value& entry : rules["sets"].items()) {
        // This reference holds only until the next emplace_back, which may move the vector's
        // elements, so it is used within this pass alone.
        msg::CollectionSet& set = sets.emplace_back();
        msg::fromValue(entry["set"], set);
        // Counts twenty hours to a listed day, so that 3 days become 3 * 20 * 3,600,000 =
        // 216,000,000 ms.
        set.set_ends_in(entry["days"].asNumber() * 20 * HOUR_MS);
        set.set_completed(set.id() == 2 ? 1 : 0);
        for (int index = 0; index < set.items_size(); ++index) {
            msg::CollectionItem& item = *set.mutable_items(index);
            item.set_id(index + 1);
            item.set_collection_id(set.id());
            // Varies the quantities from item to item. Set 1 runs 1, 2, 0 and repeats, so some
            // stickers are lacking; set 2, completed once, runs 3, 1, 2 and lacks none.
            item.set_quantity(set.completed() + (index + set.id()) % 3);
        }
    }
    return sets;
}

void forgetSets() {
    CollectionUIManager::removeAllGoobers();
    Collections::clear();
}

void showAlbum(drive::Session& session) {
    Collections::setCollections(sampleSets());
    Settings::setQuestablesSeen({"info", 1, 2, 3, 4, 5, 6});
    make<CollectionsDialog>()->show();
    session.wait(2);
}

void showPickup(drive::Session& session) {
    const auto sets = sampleSets();
    Collections::setCollections(sets);
    // Picks by position, counted from 0, while the ids given above count from 1: items(3) has id
    // 4. The file must list at least four sets, the third with four items or more.
    CollectionUIManager::addItems(
        {sets[2].items(0), sets[3].items(1), sets[3].items(2), sets[2].items(2), sets[2].items(3)});
    session.wait(4.2);
}

void showIntroduction() {
    const auto intro = make<NewFeatureCollections>();
    intro->show();
    intro->showPlayerCollection(PlayerCollection::fromCollectionSet(sampleSets()[0]));
}

const Screen album("stickers-album", &showAlbum, &forgetSets);
const Screen pickup("stickers-pickup", &showPickup, &forgetSets);
const Screen intro("stickers-intro", &showIntroduction, &forgetSets);
const Screen info("stickers-info", [] { make<CollectionsInfoPopUp>()->show(); });
const Screen quest("stickers-quest", [] { make<NewQuestableDialog>(Collectable(sampleSets()[2].items(2)))->show(); });
const Screen hunt("stickers-hunt", [] {
    make<QuestableNotificationPopUp>(PlayerCollection::fromCollectionSet(sampleSets()[3]))->show();
});

} // namespace
