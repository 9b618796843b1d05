// The screens around a hole; the journeys picture the results.
#include "drive/session/EnterHole.h"
#include "gallery/Screen.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/friends/FriendData.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/screens/hole/HoleFailUpsell_v2.h"
#include "pelmo/screens/hole/NewHoleInNOutDialog.h"
#include "pelmo/screens/hole/NewRatingDialog.h"
#include "pelmo/table/leaderboard/NewHoleLeaderboard.h"

namespace {

void showBegin(int holeID) {
    make<NewHoleInNOutDialog>(NewHoleInNOutDialog::MODE_BEGIN, MapCourses::getHoleByID(holeID))->show();
}

template <class Dialog, class... Args>
Screen::Step overTable(Args... args) {
    return [=](drive::Session& session) {
        drive::enterHole(session, 11);
        session.wait(3);
        make<Dialog>(args...)->show();
    };
}

// Back to the map, which the screens after these expect.
void leaveTable() {
    drive::leaveHole();
}

const Screen cards("hole-stuck-cards", overTable<HoleFailUpsell_v2>(PremiumItems::ITEMID_PLUS5), &leaveTable);
const Screen joker("hole-stuck-joker", overTable<HoleFailUpsell_v2>(PremiumItems::ITEMID_JOKER), &leaveTable);
const Screen objective("hole-stuck-objective", overTable<ChallengeFailDialog_v2>(), &leaveTable);
// Paused before the first card is played, when the way out is back to the map: the longest words of its buttons.
const Screen pause(
    "hole-pause",
    [](drive::Session& session) {
        drive::enterHole(session, 11);
        session.wait(3);
        make<NewHoleInNOutDialog>(NewHoleInNOutDialog::MODE_PAUSE, MapCourses::getHoleByID(11))->show();
    },
    &leaveTable);
// The player's own hole, over the map of its course, as a player who taps their pin sees it.
const Screen begin("hole-begin", [] { showBegin(12); });
const Screen leaderboard("hole-leaderboard", [] {
    // Beneath the hole's dialog, which takes it away as it closes, as it does its own.
    const auto hole = MapCourses::getHoleByID(3);
    const auto shown = make<NewHoleLeaderboard>(hole, NewHoleLeaderboard::Players{make<FriendData>()});
    shown->show();
    const WeakRef<NewHoleLeaderboard> board = shown.get();
    const auto dialog = make<NewHoleInNOutDialog>(NewHoleInNOutDialog::MODE_BEGIN, hole);
    dialog->setOnCloseFunction([board] {
        if (const auto held = board.lock()) held->close();
    });
    dialog->show();
});
const Screen rating("hole-rating", [] {
    LocalStorage::setNumRateDialogsClosed(3);
    make<NewRatingDialog>()->show();
});
const Screen thanks("hole-rating-thanks", [] { make<NewClaimRewardDialog>()->show(); });

} // namespace
