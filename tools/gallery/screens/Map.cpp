// The world map: at the player's hole, at the start of a course, on a locked course and between two courses.
#include "gallery/Screen.h"
#include "pelmo/map/NewMapManager.h"

namespace {

void backToPlayer(drive::Session& session) {
    NewMapManager::instance()->destroyBlurOverlay();
    session.wait(1);
    NewMapManager::instance()->centerMapToPlayer(false);
    session.wait(1.5);
}

// As a player who comes back to the map finds it: brought to their pin, with the course sign risen where it hides none.
const Screen atPlayer("map-player", [] {
    NewMapManager::instance()->centerMapToPlayer(false);
    NewMapManager::instance()->showCourseSign();
});
const Screen start(
    "map-start", [] { NewMapManager::instance()->setMapScrollY(-2000); }, &backToPlayer);
const Screen locked(
    "map-locked", [] { NewMapManager::instance()->goToCourse(3); }, &backToPlayer);
const Screen transition(
    "map-transition",
    [] {
        NewMapManager::instance()->createBlurOverlay(1);
        NewMapManager::instance()->showCourseTransitionSign();
    },
    &backToPlayer);

} // namespace
