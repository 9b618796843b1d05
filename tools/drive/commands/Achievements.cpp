// Commands about the achievements.
#include "pelmo/model/achievements/Achievements.h"
#include "drive/Script.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/ports/MapView.h"

namespace drive {
namespace {

// As if no tier had been announced yet: the records are fetched afresh, to forget what they had read.
void introduceAchievements(Session& session, const Arguments&) {
    LocalStorage::Data().erase("AchievementSeen");
    LocalStorage::GameData().set("vedivorTutorialFlag", true);
    LocalStorage::update();
    bool fetched = false;
    Achievements::getAchievements([&fetched] { fetched = true; });
    if (!session.waitUntil([&fetched] { return fetched; }, 10)) throw Failure("the achievements did not arrive");
    MapView::port().showDialogs({});
}

const Command introduce("introduce-achievements",
                        "Runs the map's dialogs with the achievements' introduction due and no tier announced yet",
                        &introduceAchievements);

} // namespace
} // namespace drive
