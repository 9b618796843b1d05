// One sticker, where to look for it, and a button that goes there.
#include "pelmo/screens/collections/NewQuestableDialog.h"

#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/ports/DailyScreens.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/core/ports/TournamentScreens.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/daily/Daily.h"
#include "pelmo/model/tournaments/RulesReminder.h"
#include "pelmo/native/EventUtils.h"
#include "zeph/TimeMan.h"

namespace {

using Quest = Collectable::Quest;

// Shows one sticker with its location, and turns its quest into a trip that begins after the
// dialog has closed. onClickGetIt picks the destination with the aimAt methods, which store the
// trip as the closing callback, then reports the event and closes. Each trip passes through
// afterClosing, so it is dropped if a hole is in play by then.
constexpr char LAYOUT[] = "link_stickems_questable";

// What the trip opens must not be among the dialogs that are being closed.
// The place lies off the table: with a hole on it, the dialog only closes.
Callback<> afterClosing(const Callback<>& trip) {
    return [trip] {
        // Tested when the closing callback runs, not at the click, so a hole begun in between
        // still cancels the trip.
        if (!HoleInPlay::port().inProgress()) TimeMan::callAfter(trip, 0);
    };
}

Callback<> tripToHole(int holeID, bool opensSummary) {
    return afterClosing([holeID, opensSummary] {
        const Callback<> openSummary = [holeID] { MapView::port().showHoleSummary(holeID); };
        // Without opensSummary the callback is empty and the map only moves to the hole.
        MapView::port().centerMapOnHole(holeID, opensSummary ? openSummary : Callback<>(), false);
    });
}

} // namespace

NewQuestableDialog::NewQuestableDialog(Collectable collectable)
    : NewDialogBase(LAYOUT)
    , _collectable(std::move(collectable)) {
    setName("stickerDialog");
}

void NewQuestableDialog::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT);
    prepareAndInstallComponent(
        LAYOUT, {}, 1,
        NewDialogModList().setText("inst_location", _collectable.description()).hideElement("inst_button"));
    _picture = StickerIcon::create(_collectable);
    if (_picture) {
        const Rect place = getElementBounds("inst_image");
        addChild(_picture)->setPosition(place.x + place.width / 2, place.y + place.height / 2);
        // The icon is centred on its origin, hence the half sizes above. A place 192 wide gives
        // 192 / 128 = 1.5, and since each axis has its own factor, a place that is not square
        // stretches the picture.
        _picture->setScale(place.width / StickerIcon::SIZE, place.height / StickerIcon::SIZE);
    }
    if (_collectable.isQuestable()) {
        prepareAndInstallStretchableButton("inst_button", {this, &NewQuestableDialog::onClickGetIt},
                                           L["QUESTABLE_GET_IT"]);
    } else {
        prepareAndInstallStretchableButton("inst_button", {this, &NewQuestableDialog::onClickClose}, L["OK"]);
    }
}

void NewQuestableDialog::onClickGetIt() {
    if (isClosing()) return;
    Value details = EventUtils::buildStandard();
    details.set("quest_name", _collectable.questableType());

    // Stays true for a daily or tournament event trip, which closes this dialog alone. A
    // tournament quest with neither a current nor a last event falls through to the map, and map
    // trips close all dialogs.
    bool closesAlone = true;
    if (_collectable.quest() == Quest::Daily) {
        // If the daily hole cannot be played, the click has no effect: no event is sent and the
        // dialog stays open.
        if (!aimAtDaily(details)) return;
    } else if (_collectable.quest() != Quest::Tournament || !aimAtTournamentEvent()) {
        aimAtMap(details);
        closesAlone = false;
    }
    EventUtils::customEvent("quest_start", 1, "1", "questable", "popup", "na", details);
    if (closesAlone) return close();
    closeAll();
}

bool NewQuestableDialog::aimAtDaily(Value& details) {
    if (!Daily::canPlay() || !Daily::dailyHole()) return false;
    setOnCloseFunction(afterClosing([] { DailyScreens::port().play(); }));
    details.set("quest_hole", Daily::HOLE_ID);
    return true;
}

bool NewQuestableDialog::aimAtTournamentEvent() {
    auto event = TournamentEvent::getCurrentEvent();
    if (!event) event = TournamentEvent::getLastEvent();
    if (!event) return false;
    // The course id and the rules flag are taken at the click, while the lambda is being made, so
    // the trip does not need the event later.
    setOnCloseFunction(afterClosing([courseID = event->courseID(), withRules = takeRulesDue(*event)] {
        const Callback<> backToMap = [] { MapView::port().onCloseTournamentDashboard(); };
        TournamentScreens& screens = TournamentScreens::port();
        withRules ? screens.showDashboardWithRules(courseID, backToMap) : screens.showDashboard(courseID, backToMap);
    }));
    return true;
}

void NewQuestableDialog::aimAtMap(Value& details) {
    const Quest quest = _collectable.quest();
    if (quest == Quest::Tournament) {
        setOnCloseFunction(afterClosing([] { MapView::port().showHoleSummary(Collectable::newestHoleID()); }));
    } else if (const auto hole = _collectable.getQuestHoleDescriptor()) {
        // Only these two quests open the hole's summary; with other quests that have a hole, the
        // map just centres on it.
        setOnCloseFunction(tripToHole(hole->id(), quest == Quest::SingleHole || quest == Quest::CurrentHole));
        details.set("quest_hole", hole->id());
    } else if (const auto course = _collectable.getQuestCourseDescriptor()) {
        // A course leads to its hole at index 0. If there is none, no trip is set and the dialogs
        // merely close. Course 7 is reported as "course 7", which keeps it apart from the plain id
        // of a hole.
        if (const auto first = course->getHoleByIndex(0)) setOnCloseFunction(tripToHole(first->id(), false));
        details.set("quest_hole", "course " + std::to_string(course->id()));
    }
}

void NewQuestableDialog::cleanup() {
    if (_picture) std::exchange(_picture, {})->cleanup();
    NewDialogBase::cleanup();
}
