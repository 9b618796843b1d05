// The top bar and the footer over the map, and the course picker's introduction.
#include "gallery/Screen.h"
#include "pelmo/core/Settings.h"
#include "pelmo/model/inbox/Inbox.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/topbar/MapDialogManager.h"
#include "pelmo/topbar/NotificationStrip.h"
#include "pelmo/ui/widgets/HUDState.h"

namespace {

// Gives the map's top bar sample values to show, and queues the course menu's introduction as a
// screen of its own. fillBar marks three tutorials as seen, changes the wallet and adds an inbox
// message before it updates the HUD, so that one update follows all the changes.
void fillBar() {
    for (const auto bit :
         {Settings::TUTORIAL_HARD_CURRENCY, Settings::TUTORIAL_COURSE_PICKER, Settings::TUTORIAL_BUFFS})
        Settings::setSeen(bit);
    PlayerItems::setBucks(2350);
    PlayerItems::removeLives(1);
    Inbox::addPush(Value::Object{{"from", 7}, {"message", "The gopher says hello."}});
    NotificationStrip::instance()->getCurrentHUDState()->updateHUD();
}

const Screen bar("topbar-map", &fillBar);
const Screen courseMenu("topbar-course-menu", [] { MapDialogManager::queueCourseMenuFeature({}); });

} // namespace
