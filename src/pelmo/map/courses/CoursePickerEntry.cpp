// One course in the picker's list: its name, its stars, and who is playing there.
#include "pelmo/map/courses/CoursePickerEntry.h"

#include "base/Numbers.h"
#include "glimmet/elements/GlimMovie.h"
#include "glimmet/elements/GlimRect.h"
#include "glimmet/text/TextBox.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/ports/CollectionScreens.h"
#include "pelmo/core/ports/MailScreens.h"
#include "pelmo/map/MapArt.h"
#include "pelmo/map/PlayerAvatar.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/friends/FriendsList.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/ui/dialogs/ClipLayout.h"
#include "platform/Random.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

#include <cmath>

namespace {

// Builds one tile of the picker in two stages. The constructor picks the tile's frame from the
// player's stars and progress and puts up only a darkened placeholder; createImage later swaps
// that for the drawn tile, its tap target, portraits, sticker and glitter. Textures and bounds
// come ready-made in Art, which is handed in. The glitter keeps itself going through timers, so
// cleanup has to cancel them before it empties the entry. A tap reports the course's id through
// the callback given to the constructor.
constexpr char TILE[] = "link_courseMap_tile";
constexpr double METER_TRAVEL = 200;
constexpr double PLACEHOLDER_BRIGHTNESS = 0.6;
// Between a tile's tap target and its neighbours'.
constexpr Point GUTTER{30, 5};
constexpr size_t MAX_FRIENDS = 4;
constexpr double FRIEND_SCALE = 0.55;
constexpr double SELECTED_SHINE_DELAY = 3;

Ref<GlimTexture> draw(const char* linkage) {
    return MapArt::textureOf(ClipLayout::createClip(linkage));
}

// The hole after the highest completed one counts only if progress has unlocked it. With hole 20
// completed, a course starting at 21 is within reach if 21 is unlocked; otherwise the reach stays
// at 20 and the course is not.
bool isWithinReach(const CourseDescriptor& course) {
    const int next = PlayerItems::getHighestHoleCompleted() + 1;
    const int reach = PlayerItems::isHoleUnlockedByProgress(next) ? next : next - 1;
    return !course.holes().empty() && course.holes().front()->id() <= reach;
}

// Each opens as the one before closes.
void showQuestables(std::vector<int> collections) {
    if (collections.empty()) return;
    const int first = collections.front();
    collections.erase(collections.begin());
    // The callback carries its own copy of the shortened list. For collections 4 and 9, closing 4
    // opens 9, and closing 9 arrives with an empty list, which ends the chain.
    CollectionScreens::port().showQuestablePopUp(first, [collections] { showQuestables(collections); });
}

} // namespace

// The tile clip is made once more just to measure its bounds child, which later sizes the tap
// targets and places the glitter.
CoursePickerEntry::Art::Art()
    : placeholder(MapArt::textureOf(ClipLayout::createClip(TILE, "gated")))
    , shine(draw("link_shine"))
    , sheen(draw("link_sheen"))
    , bling(draw("link_bling"))
    , sticker(draw("msf_link_stickem_mapIcon"))
    , bounds(ClipLayout::readElementBounds(ClipLayout::createClip(TILE)->getChildByName("inst_bounds"))) {}

CoursePickerEntry::CoursePickerEntry(Ref<CourseDescriptor> course, Ref<Art> art, const Callback<int>& onPick)
    : _course(std::move(course))
    , _art(std::move(art))
    , _onPick(onPick)
    , _isCurrent(PlayerItems::getCurrentCourseID() == _course->id()) {
    for (const auto& hole : _course->holes()) _starsEarned += PlayerItems::getHoleStars(hole->id());
    // Completion is tested first, so a finished course keeps a completed frame even while the
    // player is on it. A course without a star is still in progress if its first hole is within
    // reach. If no branch applies, _frameType keeps its initial value.
    if (_starsEarned == _course->getNumStars()) {
        _frameType = _isCurrent ? COURSE_CURRENT_COMPLETED : COURSE_COMPLETED;
    } else if (_isCurrent) {
        _frameType = COURSE_CURRENT;
    } else if (_starsEarned > 0 || isWithinReach(*_course)) {
        _frameType = COURSE_IN_PROGRESS;
    }
    _placeholder = addImage(_art->placeholder);
    GlimUtils::setObjectColor(_placeholder, PLACEHOLDER_BRIGHTNESS, PLACEHOLDER_BRIGHTNESS, PLACEHOLDER_BRIGHTNESS);
}

// Lays the name out twice and compares the font sizes. A name that fits at 18 on one line but at
// 24 when wrapped is left to wrap; one that gets 24 both ways, or never breaks into two lines,
// stays on one.
bool CoursePickerEntry::nameTakesALine(const clips::TextField& field, const std::string& name) {
    if (!field.multiline()) return true;
    // Fitted as a line and as lines, as the tile would fit it.
    TextBox box{toInt(field.boxWidth()), toInt(field.boxHeight()), field.textFormat(),
                field.filters(),         field.verticalAlign(),    false};
    const double asALine = box.layOut(name)->textFormat().size;
    box.multiline = true;
    const auto asLines = box.layOut(name);
    // The names stand side by side: one that would shrink to stay on a line wraps, and stands at its neighbours' size.
    return asLines->numLines() < 2 || asALine >= asLines->textFormat().size;
}

void CoursePickerEntry::keepNameOnALine(const clips::MovieClip& tile) const {
    const auto field = tile.field("inst_courseName");
    if (!field || !field->multiline() || !nameTakesALine(*field, _course->name())) return;
    field->setMultiline(false);
    field->setWordWrap(false);
}

void CoursePickerEntry::createImage() {
    // The placeholder also marks a tile not yet drawn, so a second call does nothing.
    if (!_placeholder) return;
    removeChild(std::exchange(_placeholder, {}));

    const auto tile = ClipLayout::createClip(TILE, static_cast<int>(_frameType));
    const auto placeOf = [&](const char* part) { return tile->getChildByName(part)->position(); };
    // Has to come before the mod list puts the name in, so that the text is laid out in the mode
    // chosen for it.
    keepNameOnALine(*tile);
    NewDialogModList mod;
    mod.setText("inst_courseName", _course->name()).setText("inst_courseNum", std::to_string(_course->id()));
    if (_frameType != COURSE_LOCKED) mod.setFrame("inst_scene", _course->mapType());
    if (_frameType == COURSE_IN_PROGRESS || _frameType == COURSE_CURRENT) {
        const int possible = _course->getNumStars();
        mod.setText("inst_starCount", Util::numberFormat(_starsEarned) + "/" + Util::numberFormat(possible));
        // The meter stands at its own place when full and slides left by the share still missing:
        // 30 of 45 stars give -200 * 15 / 45, about -67. A course with no stars to earn and none
        // earned was framed as completed, so it does not reach this division.
        mod.movePosition("inst_meter", -METER_TRAVEL * (possible - _starsEarned) / possible, 0);
    }
    ClipLayout::applyModList(tile, mod);
    // The clip is drawn into a texture here, so every text, frame and position must be set before.
    // The clip itself stays off the stage and serves below as the layout for the live parts.
    addImage(MapArt::textureOf(tile))->setLabel(_course->name());

    if (_isCurrent) {
        _selectedMovie = addChild(GlimUtils::clipToGlimMovie(ClipLayout::createClip("link_currentPlace_shine")));
        _selectedMovie->setInteractive(false);
        playSelectedShine();
    }
    // Added before the avatar, friends and sticker, which have taps of their own and must lie over
    // it.
    addTapTarget();
    if (_isCurrent) addChild(make<PlayerAvatar>(false))->setPosition(placeOf("inst_avatarFrame"));
    addFriends(placeOf("inst_friends"));
    if (!CollectionScreens::port().getQuestablesByCourse(_course->id()).empty()) {
        const auto sticker = addChild(make<GlimImage>(_art->sticker));
        sticker->setPosition(placeOf("inst_stickem_icon"));
        keep(sticker->addEventListener(MouseEvent::CLICK, {this, &CoursePickerEntry::onClickSticker}));
    }
    // A completed course that is also the current one has the selected shine instead.
    if (_frameType == COURSE_COMPLETED) scheduleBling();
}

// Both timers renew themselves and would go on without this. playSelectedShine also uses
// _selectedMovie unchecked, so its call must be cancelled before the movie is let go.
void CoursePickerEntry::cleanup() {
    TimeMan::cancelCall({this, &CoursePickerEntry::playSelectedShine});
    TimeMan::cancelCall({this, &CoursePickerEntry::playBling});
    _selectedMovie.reset();
    removeChildren();
}

// ---- Taps

void CoursePickerEntry::addTapTarget() {
    const auto target = addChild(make<GlimRect>(_art->bounds.width - GUTTER.x, _art->bounds.height - GUTTER.y, 0));
    target->setName("course" + std::to_string(_course->id()));
    target->setAlpha(0);
    keep(target->addEventListener(MouseEvent::MOUSE_DOWN,
                                  {this, [this](const MouseEvent& event) { _pressY = event.stageY(); }}));
    keep(target->addEventListener(MouseEvent::MOUSE_UP, {this, &CoursePickerEntry::onRelease}));
}

void CoursePickerEntry::onRelease(const MouseEvent& event) {
    const auto pressY = std::exchange(_pressY, std::nullopt);
    // A release that ends DRAG_DISTANCE or more above or below its press is a scroll of the list,
    // not a pick.
    if (!pressY || std::abs(event.stageY() - *pressY) >= MapArt::DRAG_DISTANCE) return;
    EventUtils::customEvent("select_course", _course->id(), "1", "UI", "open", "course_click_menu",
                            Value::Object{{"course_icon", Value::Array{"questable"}}});
    _onPick(_course->id());
}

void CoursePickerEntry::addFriends(Point place) {
    auto friends = FriendsList::getFriendsByCourse(_course->id());
    if (friends.empty()) return;
    // The tap handler below captures this shortened list, so it opens the profiles of just the
    // friends whose portraits are shown.
    friends.resize(std::min(friends.size(), MAX_FRIENDS));

    const auto group = addChild(make<GlimElementContainer>());
    group->setPosition(place);
    // The group's size picks the frame: two friends take frame 2 and stand at inst_friend1 and
    // inst_friend2. Only positions are read from this clip.
    const auto slots = ClipLayout::createClip("link_mapTile_friendArray", static_cast<int>(friends.size()));
    for (size_t index = 0; index < friends.size(); ++index) {
        const auto portrait = group->addChild(make<AvatarHolder>(FRIEND_SCALE));
        portrait->setPosition(slots->getChildByName("inst_friend" + std::to_string(index + 1))->position());
        portrait->showPictureOf(friends[index]);
    }
    const auto target = group->addChild(make<GlimRect>(70, 40, 0));
    target->setAlpha(0);
    keep(target->addEventListener(MouseEvent::CLICK,
                                  [friends] { MailScreens::port().showProfilesFromMap(friends, std::nullopt); }));
}

void CoursePickerEntry::onClickSticker() {
    showQuestables(CollectionScreens::port().getQuestablesByCourse(_course->id()));
    SoundEffects::play(SoundEffects::Button);
}

// ---- Glitter

void CoursePickerEntry::playSelectedShine() {
    _selectedMovie->gotoAndPlay(0);
    TimeMan::callAfter({this, &CoursePickerEntry::playSelectedShine}, SELECTED_SHINE_DELAY);
}

void CoursePickerEntry::scheduleBling() {
    // Somewhere from 1 to 16 seconds, drawn anew each time, so that completed tiles do not glint
    // in step.
    TimeMan::callAfter({this, &CoursePickerEntry::playBling}, 1 + 15 * platform::Random::next());
}

// The steps are written back to front, since each is handed to the one before it as its callback.
// The shine widens, the sheen fades in, then both fade out: 0.25 + 0.25 + 0.35 = 0.85 seconds,
// less than the shortest wait before the next round.
void CoursePickerEntry::playBling() {
    const double tileWidth = _art->bounds.width - GUTTER.x;
    const auto shine = addImage(_art->shine, tileWidth / 2, _art->shine->height() / 2 + 8);
    const auto sheen = addImage(_art->sheen, 0, 8);
    sheen->setAlpha(0);
    const auto fade = [shine, sheen] {
        GenericEaser::ease(shine, 0.33, GenericEaser::ACCELDEACCEL)->addProp("scaleX", 1, 0);
        GenericEaser::fadeOut(shine, 0.35, {}, true);
        GenericEaser::fadeOut(sheen, 0.15, {}, true);
    };
    const auto glow = [sheen, fade] { GenericEaser::fadeIn(sheen, 0.25, 0.5, fade); };
    GenericEaser::ease(shine, 0.25, GenericEaser::ACCELDEACCEL, glow)->addProp("scaleX", 0, 1);

    // The sparkle runs beside the shine on its own clock: it grows for 0.5 seconds and shrinks for
    // 0.25, turning all the while.
    const auto bling = addImage(_art->bling, tileWidth - _art->bling->width() / 8, 8, 0, 0);
    const auto shrink = [bling] { GenericEaser::scaleTo(bling, 0, 0, 0.25, GenericEaser::LINEAR, {}, true); };
    GenericEaser::scaleTo(bling, 0.5, 0.5, 0.5, GenericEaser::DEACCEL, shrink)->addProp("alpha", 0, 1);
    GenericEaser::ease(bling, 1.25)->addProp("rotation", 0, 360);
    scheduleBling();
}
