// The list of all courses, from which the player jumps to any of them.
#include "pelmo/map/courses/NewCoursePickerDialog.h"

#include "pelmo/map/NewMapManager.h"
#include "pelmo/map/courses/CoursePickerEntry.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/ui/notices/RefreshingData.h"
#include "pelmo/ui/scroll/NewDialogScrollComponent.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

namespace {

constexpr char LAYOUT[] = "link_courseMap";
constexpr int COLUMNS = 2;
constexpr int BULBS_A_SIDE = 9;
constexpr int LIST_START_OFFSET = 40;
constexpr int LIST_MARGIN = 60;
constexpr double FLY_IN_DELAY = 0.2;

// Further down the list, a row of earlier courses stays in view above the current one.
int startingCursor(int currentIndex) {
    // Rounds down to an odd index, at least 1, then steps back one row when that is past 6. Index
    // 0 gives 1, 6 gives 5, 8 gives 7 and then 5, and 9 gives 7.
    const int odd = std::max(1, currentIndex % 2 == 1 ? currentIndex : currentIndex - 1);
    return odd > 6 ? odd - COLUMNS : odd;
}

} // namespace

NewCoursePickerDialog::NewCoursePickerDialog()
    : NewDialogBase(LAYOUT) {
    _hudState = HUDState::createDefaultState(this);
    _hudState->setTokens(false);
}

void NewCoursePickerDialog::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT);

    _list = prepareAndInstallScrollComponent("link_courseMap_scrollContainer", 1, ScrollContainer::SCROLL_VERTICAL,
                                             COLUMNS, 1);
    _list->setPosition(getElementPosition("inst_scroller"));
    _list->setContentScrollStartOffset(LIST_START_OFFSET);
    _list->setContentScrollEndOffset(LIST_START_OFFSET);
    _list->setContentAlignmentMargin(LIST_MARGIN);
    _list->setContentAlignment(ScrollContainer::ALIGN_LEFT);

    NewDialogModList mod;
    // One prepared bulb is installed 18 times, in the order L1, R1, L2, R2 and so on. updateBulbs
    // works out a bulb's number from that order.
    const auto bulb = prepareComponent("link_bulbGlowing");
    for (int number = 1; number <= BULBS_A_SIDE; ++number) {
        for (const char* side : {"bulb_L", "bulb_R"}) {
            const std::string part = side + std::to_string(number);
            mod.hideElement(part);
            _bulbs.push_back(installComponent(bulb, getElementInfo(part), 1));
            _bulbs.back()->setVisible(false);
        }
    }
    // Installed after the loop, because by then the list of parts to hide holds all the layout's
    // own bulbs.
    prepareAndInstallComponent(LAYOUT, {}, 1, mod.hideElement("inst_playerLoc"));
    // The icon and the button share one place, and updateLocateButton shows one or the other: the
    // icon while the current course is in view, the button while it is not.
    _locateIcon = prepareAndInstallComponent("link_whereAmI", "inst_playerLoc");
    _locateButton =
        prepareAndInstallButton("link_whereAmI", "inst_playerLoc", {this, &NewCoursePickerDialog::onClickLocate}, 2);
    _locateButton->setName("locate");
    _locateButton->setVisible(false);
    RefreshingData::show(false);
}

void NewCoursePickerDialog::onDialogReady() {
    NewDialogBase::onDialogReady();
    const auto art = make<CoursePickerEntry::Art>();
    for (const auto& course : MapCourses::getSortedCourses()) {
        // The list ends at the first course past the last progression id, so whatever is sorted
        // after that course is left out too.
        if (course->id() > MapCourses::LAST_PROGRESSION_ID) break;
        const auto entry =
            make<CoursePickerEntry>(course, art, Callback<int>{this, &NewCoursePickerDialog::onClickCourse});
        // Taken before the push, so the size is the index this entry is about to get. With no
        // current course the index stays empty, and the locate button and bulbs are left alone.
        if (entry->isCurrentCourse()) _currentIndex = static_cast<int>(_lines.size());
        _lines.push_back({entry, _list->addContentContainer(entry, art->bounds)});
    }
    _list->setContentCursor(startingCursor(_currentIndex.value_or(0)));
    TimeMan::callAfter({this, &NewCoursePickerDialog::flyListIn}, FLY_IN_DELAY);
}

void NewCoursePickerDialog::flyListIn() {
    _list->animateScrollContainerIn({this, &NewCoursePickerDialog::onListArrived});
}

void NewCoursePickerDialog::onListArrived() {
    if (isClosing()) return;
    RefreshingData::clear();
    _list->setScrollUpdate({this, &NewCoursePickerDialog::onScrollUpdate});
    // Called once by hand, since the tiles near the view are still placeholders and no scroll has
    // happened yet to draw them.
    onScrollUpdate();
}

void NewCoursePickerDialog::onScrollUpdate() {
    if (isClosing()) return;
    if (_currentIndex) {
        const auto& current = _lines[static_cast<size_t>(*_currentIndex)].item;
        updateLocateButton(_list->isElementInView(current));
        updateBulbs(*current, _list->getElementPositionInContainer(current));
    }
    for (const auto& [entry, item] : _lines) {
        // Tiles are drawn only when they come within the hide distance of the view, which spreads
        // the cost of a long list over the scrolling.
        entry->setVisible(_list->elementDistanceOutOfView(item) <= _list->hideDistance);
        if (entry->visible()) entry->createImage();
    }
}

// They light from the top of the frame down to the current course's row.
void NewCoursePickerDialog::updateBulbs(const ScrollDialogLineItem& currentLine, double position) {
    const double reach = position + currentLine.height();
    const double pitch = getElementPosition("bulb_L2").y - getElementPosition("bulb_L1").y;
    const double halfBulb = getElementSize("bulb_L1").y / 2;
    for (size_t index = 0; index < _bulbs.size(); ++index) {
        const int number = static_cast<int>(index) / 2 + 1;
        // With a pitch of 50 and a half bulb of 10, bulb 2 lights once the row's bottom edge is
        // past 110, while the last needs only to be past 450.
        const bool reached = reach > pitch * number + (number == BULBS_A_SIDE ? 0 : halfBulb);
        // The first pair also waits until the row's bottom edge is at least 85% of a row's height
        // down. For a row 100 high, an edge at 80 leaves it dark.
        _bulbs[index]->setVisible(reached && (number > 1 || reach >= 0.85 * currentLine.height()));
    }
}

void NewCoursePickerDialog::updateLocateButton(bool inView) {
    // Does nothing if the right one is already showing, or while the button is still bouncing in.
    if (_locateIcon->visible() == inView || _buttonAnimating) return;
    _locateIcon->setVisible(inView);
    _locateButton->setVisible(!inView);
    _locateButton->setInteractive(false);
    if (inView) return;
    _buttonAnimating = true;
    const auto settle = [this] {
        _buttonAnimating = false;
        _locateButton->setInteractive(true);
        // Changes of view were ignored during the bounce, so the state is checked again now. If
        // the current course has scrolled into view meanwhile, the button gives way to the icon.
        onScrollUpdate();
    };
    GenericEaser::scaleBounce(_locateButton, 1.1, 0.4, {this, settle});
}

void NewCoursePickerDialog::onClickLocate() {
    if (!isClosing() && _currentIndex) _list->scrollToElementByIndex(*_currentIndex);
}

void NewCoursePickerDialog::onClickCourse(int courseId) {
    if (const auto map = NewMapManager::instance()) map->goToCourse(courseId);
    close();
}

void NewCoursePickerDialog::cleanup() {
    // Without this, a dialog cleaned up within the delay would still be asked to fly its list in.
    TimeMan::cancelCall({this, &NewCoursePickerDialog::flyListIn});
    if (stage()) RefreshingData::clear();
    // The member is emptied before the entries are cleaned up, so nothing that runs meanwhile
    // finds half-cleaned lines in it.
    for (const auto& line : std::exchange(_lines, {})) line.entry->cleanup();
    NewDialogBase::cleanup();
}
