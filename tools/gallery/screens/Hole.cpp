// The screens around a hole that need no board; the journeys picture the others.
#include "gallery/Screen.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/friends/FriendData.h"
#include "pelmo/screens/hole/NewHoleInNOutDialog.h"
#include "pelmo/screens/hole/NewRatingDialog.h"
#include "pelmo/table/leaderboard/NewHoleLeaderboard.h"

namespace {

void showBegin(int holeID) {
    make<NewHoleInNOutDialog>(NewHoleInNOutDialog::MODE_BEGIN, MapCourses::getHoleByID(holeID))->show();
}

const Screen begin("hole-begin", [] { showBegin(25); });
const Screen leaderboard("hole-leaderboard", [] {
    showBegin(3);
    make<NewHoleLeaderboard>(MapCourses::getHoleByID(3), NewHoleLeaderboard::Players{make<FriendData>()})->show();
});
const Screen rating("hole-rating", [] {
    LocalStorage::setNumRateDialogsClosed(3);
    make<NewRatingDialog>()->show();
});
const Screen thanks("hole-rating-thanks", [] { make<NewClaimRewardDialog>()->show(); });

} // namespace
