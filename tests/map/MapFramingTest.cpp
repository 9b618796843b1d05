// The player's pin as the map shows it, with the real top bar and footer, on screens of three shapes.
#include "base/Numbers.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/text/GlimTextRendered.h"
#include "map/MapScreen.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/Platform.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/effects/Background.h"
#include "pelmo/effects/characters/HoleInOutAnimation.h"
#include "pelmo/map/CourseSign.h"
#include "pelmo/map/Map.h"
#include "pelmo/map/MapViewPort.h"
#include "pelmo/map/NewMapManager.h"
#include "pelmo/map/pins/MapHole.h"
#include "pelmo/map/pins/PinGlow.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/topbar/TopBarPort.h"
#include "pelmo/topbar/footer/StripIcon.h"
#include "platform/App.h"
#include "platform/InputEvents.h"
#include "platform/clips/Library.h"
#include "platform/clips/MovieClip.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

namespace {

using Size = ScreenSize;

// The box of the pictures that an element shows, in the space of the stage's layers; a pin's glow is left out.
Rect drawn(const Ref<GlimElement>& element, const Ref<GlimElement>& space) {
    if (!element->visible() || element->alpha() == 0 || element.as<PinGlow>()) return {};
    if (const auto image = element.as<GlimImage>()) return image->getBounds(space);
    Rect box;
    if (const auto container = element.as<GlimElementContainer>()) {
        for (const auto& child : container->children()) box = box.united(drawn(child, space));
    }
    return box;
}

bool overlap(const Rect& one, const Rect& other) {
    return one.x < other.right() && other.x < one.right() && one.y < other.bottom() && other.y < one.bottom();
}

// The icons that the footer shows, in the space of the stage's layers.
void collectIcons(const Ref<GlimElement>& element, const Ref<GlimElement>& space, std::vector<Rect>& icons) {
    if (!element->visible()) return;
    if (element.as<StripIcon>()) {
        const Rect box = drawn(element, space);
        if (!box.isEmpty()) icons.push_back(box);
        return;
    }
    if (const auto container = element.as<GlimElementContainer>()) {
        for (const auto& child : container->children()) collectIcons(child, space, icons);
    }
}

// Every pin of the map, by hole: the player's whole, the others' pedestals and stars.
std::vector<std::pair<int, Rect>> pinsOnMap(NewMapManager& map, const Ref<GlimElement>& layer) {
    std::vector<std::pair<int, Rect>> pins;
    for (const auto& pin : map.currentMap()->getHoles()) {
        const Rect pedestal = pin->getPedestalBounds();
        const Point from = layer->globalToLocal(pin->localToGlobal({pedestal.x, pedestal.y}));
        const Point to = layer->globalToLocal(pin->localToGlobal({pedestal.right(), pedestal.bottom()}));
        pins.emplace_back(pin->id(),
                          pin->playerHere() ? drawn(pin, layer) : Rect::fromEdges(from.x, from.y, to.x, to.y));
    }
    return pins;
}

// What of the map shows above the footer, between the screen's sides.
Rect shownAboveFooter(double footerTop) {
    return {1.0 * AppBase::VisibleOffset, 0, 1.0 * AppBase::VisibleWidth, footerTop};
}

// The pins that show above the footer, by hole: the player's whole, the others' pedestals and stars.
std::vector<std::pair<int, Rect>> pinsShown(NewMapManager& map, const Ref<GlimElement>& layer, double footerTop) {
    std::vector<std::pair<int, Rect>> pins;
    for (const auto& [id, pin] : pinsOnMap(map, layer)) {
        const Rect box = pin.intersection(shownAboveFooter(footerTop));
        if (!box.isEmpty()) pins.emplace_back(id, box);
    }
    return pins;
}

// The whole frame about the middle of the player's avatar, which stands on the map by the player's pin.
Rect avatarOf(const Ref<GlimElement>& layer) {
    const auto player = layer->stage()->findChildByName("player");
    if (!player || !player->visible() || !player->parent()) return {};
    const Point middle = player->position();
    const Point half{player->offsetX(), player->offsetY()};
    const Point from = layer->globalToLocal(player->parent()->localToGlobal(middle - half));
    const Point to = layer->globalToLocal(player->parent()->localToGlobal(middle + half));
    return Rect::fromEdges(from.x, from.y, to.x, to.y);
}

// Whether the stretch between the footer's rows of icons, inside the screen, leaves a place as wide as the board, at
// its height, that none of the pins covers.
bool placeBetweenRows(const GlimElement& footer, const Ref<GlimElement>& layer, const Rect& board,
                      const std::vector<std::pair<int, Rect>>& pins) {
    const auto room = TopBar::port().roomInFooter();
    if (!room) return false;
    double from = layer->globalToLocal(footer.localToGlobal({room->first, 0})).x;
    const double to = std::min(layer->globalToLocal(footer.localToGlobal({room->second, 0})).x,
                               1.0 * AppBase::VisibleOffset + AppBase::VisibleWidth);
    from = std::max(from, 1.0 * AppBase::VisibleOffset);
    // It keeps a little off what it would hide.
    constexpr double MARGIN = 2;
    std::vector<std::pair<double, double>> taken;
    for (const auto& [id, pin] : pins) {
        if (pin.y < board.bottom() + MARGIN && board.y < pin.bottom() + MARGIN) taken.emplace_back(pin.x, pin.right());
    }
    std::sort(taken.begin(), taken.end());
    const double needed = board.width + 2 * MARGIN;
    for (const auto& [left, right] : taken) {
        // A pin beyond the stretch's end closes it there.
        if (std::min(left, to) - from >= needed) return true;
        from = std::max(from, right);
    }
    return to - from >= needed;
}

// An icon stands over the sign only where it rose beside the rows, which it does where no place between them is clear;
// even then no icon covers a line that it reads: it stands raised above them.
void expectIconsClear(const Ref<GlimElement>& sign, const Ref<GlimElement>& footer, const Ref<GlimElement>& layer,
                      const std::vector<std::pair<int, Rect>>& pins) {
    const Rect board = drawn(sign, layer);
    // The sign keeps off the player's avatar too.
    auto around = pins;
    const Rect avatar = avatarOf(layer).intersection(shownAboveFooter(footer->y()));
    if (!avatar.isEmpty()) around.emplace_back(0, avatar);
    std::vector<Rect> icons;
    collectIcons(footer, layer, icons);
    const bool besideRows =
        std::any_of(icons.begin(), icons.end(), [&](const Rect& icon) { return overlap(icon, board); });
    if (besideRows) {
        // The room between the rows lies in the coordinates of the footer's container, which holds the sign.
        EXPECT_FALSE(placeBetweenRows(*sign->parent(), layer, board, around))
            << "the course sign stands beside the rows, at " << board.x << " to " << board.right()
            << ", with a clear place between them";
    }
    for (const auto& child : sign.as<GlimElementContainer>()->children()) {
        const auto line = child.as<GlimTextRendered>();
        if (!line || line->text().empty()) continue;
        // The line's box, as its picture may not have been drawn yet.
        const Point from = layer->globalToLocal(line->localToGlobal({0, 0}));
        const Point to = layer->globalToLocal(line->localToGlobal({line->width(), line->height()}));
        const Rect text = Rect::fromEdges(from.x, from.y, to.x, to.y);
        for (const Rect& icon : icons) {
            EXPECT_FALSE(overlap(icon, text))
                << "an icon at " << icon.x << " to " << icon.right() << ", top " << icon.y << ", over \""
                << line->text() << "\" at " << text.x << " to " << text.right() << ", foot " << text.bottom();
        }
    }
}

// The sign's board, rim and shadow included, as drawn, in the space of the stage's layers: it rests whole above the
// footer's top edge, where only its posts go down behind the footer.
void expectBoardAboveFooter(const Ref<GlimElement>& sign, const Ref<GlimElement>& footer,
                            const Ref<GlimElement>& layer) {
    const auto art = clips::Library::create("link_mapSign", 1);
    const Rect board = art->part("inst_board")->getBounds(*art);
    const auto picture = sign.as<GlimElementContainer>()->getChildAt(0);
    const Point foot = layer->globalToLocal(picture->localToGlobal({board.x, board.bottom()}));
    const double footerTop = layer->globalToLocal(footer->localToGlobal({0, 0})).y;
    EXPECT_LE(foot.y, footerTop + 0.5) << "the course sign's board sunk behind the footer, its foot at " << foot.y
                                       << " below the footer's top edge at " << footerTop;
}

// The course sign, where it stands, rests whole above the footer, hides no pin that shows above it and stands clear of
// its icons.
void expectSignStandsClear(NewMapManager& map, const Ref<GlimElement>& layer) {
    const auto sign = layer->stage()->findChildByName("courseSign");
    const auto footer = layer->stage()->findChildByName("footer");
    ASSERT_TRUE(sign && footer);
    if (!sign->visible()) return;
    expectBoardAboveFooter(sign, footer, layer);
    const Rect board = drawn(sign, layer);
    const auto pins = pinsShown(map, layer, footer->y());
    for (const auto& [id, pin] : pins) {
        EXPECT_FALSE(overlap(pin, board)) << "hole " << id << " under the course sign, whose top is at " << board.y
                                          << ", the pin's foot at " << pin.bottom();
    }
    expectIconsClear(sign, footer, layer, pins);
}

// Where the course sign, kept down, could have risen: a place along the footer where it would hide none of the pins
// that show above the footer (the player's whole, with the avatar, the others' pedestals and stars), at each left
// edge inside the screen's sides, at the height at which it rises there (between the footer's rows of icons, or raised
// above those that it spans), with the map as it stands or, where `mapMoves`, moved up or down as far as the player's
// pin stays whole between the top bar and the footer and the map's picture still reaches the footer's top edge.
// Tells the first such place found, or nothing where there is none.
std::optional<std::string> clearPlaceFor(NewMapManager& map, const Ref<GlimElement>& layer, bool mapMoves) {
    const auto sign = layer->stage()->findChildByName("courseSign").as<CourseSign>();
    const auto footer = layer->stage()->findChildByName("footer");
    if (!sign || !footer || !sign->parent()) return std::nullopt;
    const double footerTop = footer->y();
    const double screenLeft = AppBase::VisibleOffset;
    const double screenRight = screenLeft + AppBase::VisibleWidth;
    // The boards that it would rise as at each left edge, in the space of the stage's layers.
    std::vector<Rect> boards;
    const double at = sign->x();
    for (double left = -AppBase::VisibleWidth; left < AppBase::VisibleWidth; left += 4) {
        sign->setX(left + sign->offsetX());
        const Rect risen = sign->risenBounds();
        const Point from = layer->globalToLocal(sign->parent()->localToGlobal({risen.x, risen.y}));
        const Point to = layer->globalToLocal(sign->parent()->localToGlobal({risen.right(), risen.bottom()}));
        const Rect board = Rect::fromEdges(from.x, from.y, to.x, to.y);
        if (board.x >= screenLeft && board.right() <= screenRight) boards.push_back(board);
    }
    sign->setX(at);

    auto pins = pinsOnMap(map, layer);
    Rect player = avatarOf(layer);
    for (const auto& [id, pin] : pins) {
        if (id == map.holeidPlayer()) player = player.united(pin);
    }
    pins.emplace_back(0, avatarOf(layer));
    const double barBottom = drawn(layer->stage()->findChildByName("topBar"), layer).bottom();
    const Rect picture = drawn(map.currentMap(), layer);
    // A little more room than the map keeps, so that a place found is one that it could have taken.
    constexpr double MARGIN = 2;
    constexpr double FRAME = 10;
    const double reach = mapMoves ? AppBase::ScreenHeight : 0;
    for (double step = 0; step <= reach; step += 4) {
        for (const double shift : {step, -step}) {
            if (step > 0 && (player.y + shift < barBottom + FRAME || player.bottom() + shift > footerTop - FRAME ||
                             picture.bottom() + shift < footerTop || picture.y + shift > 0)) {
                continue;
            }
            std::vector<Rect> shown;
            for (const auto& [id, pin] : pins) {
                const Rect box = pin.translated({0, shift}).intersection(shownAboveFooter(footerTop));
                if (!box.isEmpty()) shown.push_back(box);
            }
            for (const Rect& board : boards) {
                const Rect wider{board.x - MARGIN, board.y - MARGIN, board.width + 2 * MARGIN,
                                 board.height + 2 * MARGIN};
                if (std::none_of(shown.begin(), shown.end(), [&](const Rect& pin) { return overlap(pin, wider); })) {
                    return "at " + std::to_string(roundToInt(board.x)) + " to " +
                           std::to_string(roundToInt(board.right())) + ", its top at " +
                           std::to_string(roundToInt(board.y)) +
                           (shift == 0 ? std::string()
                                       : ", the map moved " + std::to_string(roundToInt(std::abs(shift))) +
                                             (shift < 0 ? " pixels up" : " pixels down"));
                }
            }
        }
    }
    return std::nullopt;
}

// As a player who comes back to the map finds it: the map shown anew with every hole before this one won. `won` is the
// last hole won so far, which the holes up to this one follow.
// `onShown` runs as soon as the map shows, and `onFrame` after each frame of the next second and a half.
Ref<NewMapManager> reopenAt(Ref<NewMapManager> map, int hole, int& won, const std::function<void()>& onShown = {},
                            const std::function<void()>& onFrame = {}) {
    for (; won + 1 < hole; ++won) PlayerItems::updateHole(won + 1, 100000, 3);
    PlayerItems::updateCurrentHoleID();
    if (map) {
        NewMapManager::update(true);
        NewMapManager::close(false);
        UiFixture::advanceSeconds(1);
    }
    map = NewMapManager::show();
    if (onShown) onShown();
    for (int frame = roundToInt(1.5 * platform::frameRate()); frame > 0; --frame) {
        UiFixture::stepFrames();
        if (onFrame) onFrame();
    }
    return map;
}

// A stroke of the player's finger up or down the screen, let go at its end, and the second and a half that follows.
void stroke(double dy) {
    const Point from{AppBase::ScreenWidth / 2.0, AppBase::ScreenHeight * (dy < 0 ? 0.8 : 0.2)};
    platform::pressPointer(from);
    for (int step = 1; step <= 10; ++step) {
        platform::movePointer({from.x, from.y + dy * step / 10});
        UiFixture::stepFrames();
    }
    platform::releasePointer({from.x, from.y + dy});
    UiFixture::advanceSeconds(1.5);
}

// Strokes upward until the map rests, at its lower end.
void strokeToLowerEnd(NewMapManager& map) {
    for (double last = 1; map.mapScrollY() != last;) {
        last = map.mapScrollY();
        stroke(-400);
    }
}

// The times that the course sign rose, looked at frame by frame: from down (hidden, or no higher than a little above
// the footer's top edge, where only its posts would show) to risen, its board above the footer. A rise's bounce does
// not bring it down so far.
struct SignRises {
    int rises = 0;
    bool down = true;

    void look(const Ref<GlimElement>& sign) {
        if (!sign) return;
        constexpr double DOWN_FROM = -5;
        constexpr double RISEN_BY = -30;
        if (!sign->visible() || sign->y() > DOWN_FROM) {
            down = true;
        } else if (down && sign->y() < RISEN_BY * sign->scaleY()) {
            down = false;
            ++rises;
        }
    }
};

class MapFraming : public MapScreen {};

// Brought to the player's hole, the map shows the pin whole: flag, base, stars and avatar stand inside the screen's
// sides, also at the height of a press's bounce, below the counters, above the footer, and clear of the course sign.
TEST_P(MapFraming, ThePlayersPinStandsWholeInView) {
    const Ref<GlimElement> layer = stage->getLayerBase();
    Ref<NewMapManager> map;
    for (const int hole : {1, 6, 9, 10, 11, 25}) {
        SCOPED_TRACE("hole " + std::to_string(hole));
        for (int won = 1; won < hole; ++won) PlayerItems::updateHole(won, 100000, 3);
        PlayerItems::updateCurrentHoleID();
        // As a player who comes back to the map finds it.
        if (map) {
            NewMapManager::update(true);
            NewMapManager::close(false);
            advanceSeconds(1);
        }
        map = NewMapManager::show();
        advanceSeconds(1.5);
        ASSERT_EQ(map->holeidPlayer(), hole);
        const auto pin = map->currentMap()->getMapHole(hole);
        const auto avatar = map->scrollContainer()->findChildByName("player");
        ASSERT_TRUE(pin && avatar);

        // Held down, the flag bounces.
        Rect box = drawn(pin, layer).united(drawn(avatar, layer));
        const Point base = pin->localToGlobal();
        platform::pressPointer(base);
        for (int frame = 0; frame < 30; ++frame) {
            stepFrames();
            box = box.united(drawn(pin, layer));
        }
        platform::movePointer({base.x, base.y + 40});
        platform::releasePointer({base.x, base.y + 40});

        const auto footer = stage->findChildByName("footer");
        const auto sign = stage->findChildByName("courseSign");
        ASSERT_TRUE(footer && sign);
        const double barBottom = drawn(stage->findChildByName("topBar"), layer).bottom();
        EXPECT_GE(box.x, AppBase::VisibleOffset) << "runs off the left edge";
        EXPECT_LE(box.right(), AppBase::VisibleOffset + AppBase::VisibleWidth) << "runs off the right edge";
        EXPECT_GE(box.y, barBottom) << "under the top bar";
        EXPECT_LE(box.bottom(), footer->y()) << "under the footer";
        ASSERT_TRUE(sign->visible());
        const Rect board = drawn(sign, layer);
        EXPECT_FALSE(overlap(box, board))
            << "under the course sign, whose top is at " << board.y << ", the pin's foot at " << box.bottom();
        advanceSeconds(2);
    }
}

// Where the other side of the screen leaves it clear, the sign does not hide the pin that the player has just won,
// neither where it rises nor once the map has come back to the player: it rises there, or sinks to rise there.
TEST_P(MapFraming, TheCourseSignKeepsOffTheLastHoleWon) {
    const Ref<GlimElement> layer = stage->getLayerBase();
    constexpr int HOLE = 12;
    for (int won = 1; won < HOLE; ++won) PlayerItems::updateHole(won, 100000, 3);
    PlayerItems::updateCurrentHoleID();
    const auto map = NewMapManager::show();
    advanceSeconds(1.5);
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "brought back to the player" : "as the map opens");
        if (again) {
            map->centerMapToPlayer(false);
            advanceSeconds(1.5);
        }
        const auto sign = stage->findChildByName("courseSign");
        const auto footer = stage->findChildByName("footer");
        ASSERT_TRUE(sign && footer);
        if (!sign->visible()) continue;
        const Rect board = drawn(sign, layer);
        const Rect shown{1.0 * AppBase::VisibleOffset, 0, 1.0 * AppBase::VisibleWidth, footer->y()};
        const Rect pin = drawn(map->currentMap()->getMapHole(HOLE - 1), layer).intersection(shown);
        EXPECT_FALSE(!pin.isEmpty() && overlap(pin, board)) << "the last hole won under the course sign";
    }
}

// At the first hole of the second course the map stands at its end with pins all along the footer; where it rises past
// that end to make room for the sign, its picture still covers the screen down to the footer, and a pull past it
// springs back to where the map rests, on its course, rather than under the sign or into the course before.
TEST_P(MapFraming, AMapRisenPastItsEndForTheSignStaysThereAndCoversTheScreensFoot) {
    const Ref<GlimElement> layer = stage->getLayerBase();
    for (int won = 1; won < 22; ++won) PlayerItems::updateHole(won, 100000, 3);
    PlayerItems::updateCurrentHoleID();
    const auto map = NewMapManager::show();
    advanceSeconds(1.5);
    ASSERT_EQ(map->currentCourseId(), 2);
    const double framed = map->mapScrollY();
    const auto footer = stage->findChildByName("footer");
    ASSERT_TRUE(footer);
    EXPECT_GE(drawn(map->currentMap(), layer).bottom(), footer->y()) << "the map's foot shows above the footer";

    // A short pull past the end, let go at once.
    const Point from{AppBase::VisibleOffset + 20.0, AppBase::ScreenHeight / 2.0};
    platform::pressPointer(from);
    for (const double dy : {-20.0, -40.0, -60.0}) {
        platform::movePointer({from.x, from.y + dy});
        stepFrames();
    }
    platform::releasePointer({from.x, from.y - 60});
    advanceSeconds(3);
    EXPECT_EQ(map->currentCourseId(), 2) << "the course before was pulled in";
    EXPECT_DOUBLE_EQ(map->mapScrollY(), framed) << "sprang back";
}

// Drawn smaller where the screen is nearer to square, the sign's number line and name still read at a label's size.
TEST_P(MapFraming, TheCourseSignReadsAtALabelsSize) {
    for (int won = 1; won < 12; ++won) PlayerItems::updateHole(won, 100000, 3);
    PlayerItems::updateCurrentHoleID();
    NewMapManager::show();
    advanceSeconds(1.5);
    const auto sign = stage->findChildByName("courseSign").as<GlimElementContainer>();
    ASSERT_TRUE(sign && sign->visible());
    int texts = 0;
    for (const auto& child : sign->children()) {
        const auto text = child.as<GlimTextRendered>();
        if (!text || text->text().empty()) continue;
        ++texts;
        // In the units of a screen 768 high, which the footer shares.
        EXPECT_GE(text->textFormat().size * sign->scaleY(), 15) << text->text();
    }
    EXPECT_EQ(texts, 2) << "the number line and the name";
}

// As the map first shows, the footer's rows of icons are still filling; the sign rises where the rows leave it room
// once they have filled: in the middle between them, where no pin stands in the way there.
TEST_P(MapFraming, TheCourseSignRisesForTheRowsOfIconsAsTheyFill) {
    const Ref<GlimElement> layer = stage->getLayerBase();
    int won = 0;
    const auto map = reopenAt({}, 12, won);
    const auto sign = stage->findChildByName("courseSign");
    const auto footer = stage->findChildByName("footer");
    ASSERT_TRUE(sign && sign->visible() && footer);
    const auto room = TopBar::port().roomInFooter();
    ASSERT_TRUE(room);
    const double left = footer->x() + room->first;
    const double right = footer->x() + room->second;
    const Rect board = drawn(sign, layer);
    EXPECT_GE(board.x, left) << "over the left row of icons";
    EXPECT_LE(board.right(), right) << "over the right row of icons";
    const Rect middle = board.translated({(left + right) / 2 - (board.x + board.width / 2), 0});
    const auto pins = pinsShown(*map, layer, footer->y());
    if (std::none_of(pins.begin(), pins.end(), [&](const auto& pin) { return overlap(pin.second, middle); })) {
        EXPECT_NEAR(board.x, middle.x, 1.5) << "the sign stands where the rows left it room before they filled";
    }
}

// Moved by hand to the lower end of its course, where the first holes stand along the footer, the map raises the sign
// only where it hides none of their pins, and clear of the footer's icons where a place between their rows allows; so
// does the next course, which opens at its lower end. At hole 58 it rises.
TEST_P(MapFraming, TheCourseSignRisenByScrollingHidesNoPin) {
    const Ref<GlimElement> layer = stage->getLayerBase();
    const auto sign = [this] { return stage->findChildByName("courseSign"); };
    int won = 0;
    Ref<NewMapManager> map;
    for (const int hole : {12, 58}) {
        SCOPED_TRACE("hole " + std::to_string(hole));
        map = reopenAt(map, hole, won);
        // The sign that rose as the map opened has sunk again.
        advanceSeconds(6);
        strokeToLowerEnd(*map);
        expectSignStandsClear(*map, layer);
        if (hole == 58) {
            EXPECT_TRUE(sign()->visible()) << "stays down where a place is clear";
        }
        if (hole == 12) {
            SCOPED_TRACE("the next course");
            map->goToCourse(2);
            advanceSeconds(2);
            ASSERT_EQ(map->currentCourseId(), 2);
            expectSignStandsClear(*map, layer);
        }
    }
}

// Played over the map, the celebrations of a won hole keep the zorrels that run in and dance above the footer's
// settings button, icons and labels, frame by frame; those that leap away are gone before they come down over them.
TEST_P(MapFraming, TheCelebrationsZorrelsStandClearOfTheFooter) {
    const Ref<GlimElement> layer = stage->getLayerBase();
    int won = 0;
    reopenAt({}, 12, won);
    const auto footer = stage->findChildByName("footer");
    ASSERT_TRUE(footer && footer->visible());
    const auto settings = footer.as<GlimElementContainer>()->findChildByName("settings");
    ASSERT_TRUE(settings);
    std::vector<Rect> icons{drawn(settings, layer)};
    collectIcons(footer, layer, icons);
    for (const int stars : {1, 3}) {
        SCOPED_TRACE(std::to_string(stars) + " stars");
        const auto party =
            stage->getDefaultUILayer()->addChild(HoleInOutAnimation::getHoleOutAnimationForResult(stars));
        party->Play();
        int frames = 0;
        for (; party->parent(); ++frames) {
            ASSERT_LT(frames, 1000) << "the celebration never ends";
            stepFrames();
            for (const auto& child : party->children()) {
                if (!child.as<Animation>() && child->name() != "leavingZorrel") continue;
                const Rect zorrel = drawn(child, layer);
                if (zorrel.isEmpty()) continue;
                for (const Rect& icon : icons) {
                    ASSERT_FALSE(overlap(zorrel, icon))
                        << child->name() << " at " << zorrel.x << " to " << zorrel.right() << ", foot "
                        << zorrel.bottom() << ", over the footer at frame " << party->currentFrame() << ": an icon at "
                        << icon.x << " to " << icon.right() << ", top " << icon.y;
                }
            }
        }
        party->Cleanup();
    }
}

// A footer whose rows of icons leave the stretch from 300 to 1000 free, on a screen 1024 wide; the icons of its left
// row reach 20 above its top edge.
class SignBetweenRows : public UiFixture {
protected:
    struct Footer : TopBar {
        std::optional<std::pair<double, double>> roomInFooter() override { return std::pair{300.0, 1000.0}; }
        std::vector<Rect> iconsInFooter() override { return {LEFT_ROW}; }
    };
    static constexpr Rect LEFT_ROW{0, -20, 300, 80};
    SignBetweenRows() { TopBar::plug(footer); }

    Footer footer;
};

// Where its place in the middle between the rows hides the pin, the sign keeps between the rows where they leave it a
// clear place, rather than stand over the left row, at the same distance from the other side of the screen.
TEST_F(SignBetweenRows, TheSignTakesAClearPlaceBetweenTheRowsOfIcons) {
    const auto sign = make<CourseSign>(1.0);
    // Clear of nothing, it takes its place in the middle.
    sign->keepClearOf({});
    const Rect middle = sign->risenBounds();
    ASSERT_GE(middle.x, 300);
    // Near its right end, where the same place at the other side of the screen leaves it clear.
    const Rect pin{middle.right() - 40, middle.y, 20, 20};
    ASSERT_TRUE(sign->hasClearPlace(pin, {}));
    sign->keepClearOf(pin, {});
    const Rect board = sign->risenBounds();
    EXPECT_FALSE(overlap(board, pin)) << "over the pin";
    EXPECT_GE(board.x, 300) << "over the left row, at " << board.x;
    EXPECT_LE(board.right(), 1000) << "over the right row, at " << board.right();
}

// On a screen wider than the map, it stands over the country beside the map's picture, where no pin and no building
// stands, as long as the stretch between the rows leaves it room there; else where it was placed.
TEST_F(SignBetweenRows, TheSignStandsBesideTheMapWhereTheScreenShowsCountryThere) {
    const auto sign = make<CourseSign>(1.0);
    sign->keepClearOf({});
    const double width = sign->risenBounds().width;
    const Rect middle = sign->risenBounds();
    sign->keepClearOf({}, {}, std::pair{250.0, 1000.0 - width - 10});
    Rect board = sign->risenBounds();
    EXPECT_GE(board.x, 1000.0 - width - 10) << "over the map's picture";
    EXPECT_LE(board.right(), 1000) << "over the right row";
    // Too little country at either side: where it was placed.
    sign->keepClearOf({}, {}, std::pair{250.0, 1000.0 - width + 10});
    board = sign->risenBounds();
    EXPECT_EQ(board.x, middle.x);
}

// Where pins fill the stretch between the rows, it stands beside them, behind their icons, where it hides no pin; only
// where pins fill the screen's width too does it stay down.
TEST_F(SignBetweenRows, TheSignStandsBesideTheRowsWhereNoPlaceBetweenThemIsClear) {
    const auto sign = make<CourseSign>(1.0);
    sign->keepClearOf({});
    const Rect middle = sign->risenBounds();
    // Closer together than its width, from where it would clear the left edge of the screen to the right row.
    std::vector<Rect> pins;
    for (double x = middle.width + 2; x < 1000; x += middle.width - 30) pins.push_back({x, middle.y, 20, 20});
    pins.push_back({980, middle.y, 20, 20});
    EXPECT_FALSE(sign->hasClearPlace({}, pins, true)) << "a place between the rows counts as clear";
    EXPECT_TRUE(sign->hasClearPlace({}, pins)) << "the screen's left end counts as taken";
    sign->keepClearOf({}, pins);
    sign->flyIn(true);
    advanceSeconds(1);
    ASSERT_TRUE(sign->visible());
    const Rect board = sign->risenBounds();
    EXPECT_LT(board.x, 300) << "not beside the left row";
    for (const Rect& pin : pins) EXPECT_FALSE(overlap(pin, board)) << "over the pin at " << pin.x;
    // Raised above the row's icons, which cover neither of its lines.
    for (const auto& child : sign->children()) {
        const auto line = child.as<GlimTextRendered>();
        if (!line || line->text().empty()) continue;
        const Point foot = line->localToGlobal({0, line->height()});
        EXPECT_LE(foot.y, LEFT_ROW.y) << "\"" << line->text() << "\" under the icons";
    }

    pins.push_back({board.x + board.width / 2, middle.y, 20, 20});
    EXPECT_FALSE(sign->hasClearPlace({}, pins));
    sign->keepClearOf({}, pins);
    advanceSeconds(1);
    EXPECT_FALSE(sign->visible()) << "risen at " << sign->risenBounds().x << " over a pin";
}

// A sign does not keep its own move: once the scheduler has dropped the move without its end, as it does when the
// managers start over, the sign goes with its last holder.
TEST_F(SignBetweenRows, ASignWhoseMoveWasDroppedGoesWithItsHolder) {
    auto sign = stage->addChild(make<CourseSign>(1.0));
    sign->keepClearOf({});
    sign->flyIn(true);
    stepFrames(2);
    TimeMan::clearAllCalls(true);
    TimeMan::clearAllListeners(true);
    sign->removeFromParent();
    const WeakRef<CourseSign> watcher = sign;
    sign.reset();
    EXPECT_FALSE(watcher);
}

INSTANTIATE_TEST_SUITE_P(Screens, MapFraming,
                         testing::Values(Size{1024, 768}, Size{1280, 720}, Size{1365, 768}, Size{2048, 1536}),
                         [](const testing::TestParamInfo<Size>& size) {
                             return std::to_string(size.param.width) + "x" + std::to_string(size.param.height);
                         });

// On a screen so much wider than the map that the country beside its picture, between the footer's rows of icons, has
// room for the course sign, the sign rises there rather than over the map's buildings: at the player's pin and at the
// start of courses of six kinds of map.
class WideMapSign : public MapScreen {};

TEST_P(WideMapSign, TheSignStandsOverTheCountryBesideTheMapWhereItHasRoom) {
    const Ref<GlimElement> layer = stage->getLayerBase();
    int won = 0;
    Ref<NewMapManager> map;
    int beside = 0;
    for (const int hole : {12, 19, 37, 55, 73, 91}) {
        SCOPED_TRACE("hole " + std::to_string(hole));
        map = reopenAt(map, hole, won);
        const auto sign = stage->findChildByName("courseSign");
        const auto footer = stage->findChildByName("footer");
        const auto room = TopBar::port().roomInFooter();
        ASSERT_TRUE(sign && footer && room);
        ASSERT_TRUE(sign->visible());
        const double mapLeft = layer->globalToLocal(map->currentMap()->localToGlobal({0, 0})).x;
        const double mapRight = layer->globalToLocal(map->currentMap()->localToGlobal({NewMapManager::MAP_WIDTH, 0})).x;
        const double roomLeft = layer->globalToLocal(footer->localToGlobal({room->first, 0})).x;
        const double roomRight = layer->globalToLocal(footer->localToGlobal({room->second, 0})).x;
        const Rect board = drawn(sign, layer);
        advanceSeconds(6);
        if (std::max(roomRight - mapRight, mapLeft - roomLeft) < board.width) continue;
        ++beside;
        EXPECT_TRUE(board.x >= mapRight || board.right() <= mapLeft)
            << "the sign at " << board.x << " to " << board.right() << " over the map's picture at " << mapLeft
            << " to " << mapRight;
    }
    if (GetParam().width * 9 >= GetParam().height * 32) {
        EXPECT_GT(beside, 0) << "the screen left the sign no room beside the map";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, WideMapSign, testing::Values(Size{2560, 1080}, Size{3840, 1080}),
                         [](const testing::TestParamInfo<Size>& size) {
                             return std::to_string(size.param.width) + "x" + std::to_string(size.param.height);
                         });

// A share of the courses on a screen of one size: the sweep of every hole runs in parts side by side.
struct SweepPart {
    ScreenSize size;
    int part;
};
constexpr int SWEEP_PARTS = 8;

ScreenSize screenOf(const SweepPart& part) {
    return part.size;
}

// With the icons of the game's fullest footer, as a player who has seen their lessons, has an account and plays in a
// tournament has them: the log-in, mail, achievements, stickers and courses at the left, the tournament, boosts and
// daily hole at the right.
template <typename Param>
class FullestFooter : public MapScreenOf<Param> {
protected:
    FullestFooter() {
        for (const int lesson : {Settings::TUTORIAL_MAIL, Settings::TUTORIAL_COURSE_PICKER, Settings::TUTORIAL_BUFFS})
            Settings::setSeen(lesson);
        Settings::setSeenInfo(Settings::INFO_EVENT_QUALIFY);
        enterLaterIcons(true);
    }

    // The achievements and the stickers, which at a launch come into the left row after the map has framed the
    // player's pin; with their lessons seen and an account, as the other icons have already.
    static void enterLaterIcons(bool shown) {
        if (shown) {
            Settings::setSeen(Settings::TUTORIAL_COLLECTABLES);
            LocalStorage::Data().set("accountID", "sweeper");
        } else {
            Settings::TutorialBits &= ~(1u << Settings::TUTORIAL_COLLECTABLES);
            LocalStorage::Data().set("accountID", Value());
        }
        TopBar::port().updateNotificationStrip();
    }

    // Opens the map at a course's first hole as a launch shows it: two of the icons come after it has framed the pin.
    static Ref<NewMapManager> launchAt(Ref<NewMapManager> map, int hole, int& won,
                                       const std::function<void()>& onFrame = {}) {
        enterLaterIcons(false);
        UiFixture::advanceSeconds(1);
        return reopenAt(
            std::move(map), hole, won, [] { enterLaterIcons(true); }, onFrame);
    }
};

class CourseSignSweep : public FullestFooter<SweepPart> {
protected:
    bool square() const { return GetParam().size.width * 3 < GetParam().size.height * 5; }
};

// At every hole of every course, the course sign that rises as the map is brought to the player hides neither the
// player's pin nor the pedestal and stars of any other hole that shows above the footer, stands clear of the footer's
// icons wherever a place between their rows is clear, and reads whole beside them; where the map can rest nowhere that
// leaves it a clear place, it stays down, which is seldom (less so on a screen nearer to square, where it waits rather
// than stand under the icons). So does the sign that rises at the course's start, where the map is moved by hand to its
// lower end with the first holes along the footer. Wherever it stands, its board rests whole above the footer. At each
// course's start, as the map opens and as it is brought back to the player, and at the map moved there by hand, a sign
// that stays down has no clear place: the sweep looks for one itself. On the first map that a new player sees, after
// hole 1 and after hole 2, it rises.
TEST_P(CourseSignSweep, TheCourseSignHidesNoPinAndReadsWholeBesideTheIcons) {
    const Ref<GlimElement> layer = stage->getLayerBase();
    const auto courses = MapCourses::getSortedCourses();
    const int count = static_cast<int>(courses.size());
    const int part = GetParam().part;
    const bool square = this->square();
    Ref<NewMapManager> map;
    int won = 0;
    int looks = 0;
    int risen = 0;
    for (int index = count * part / SWEEP_PARTS; index < count * (part + 1) / SWEEP_PARTS; ++index) {
        for (const auto& descriptor : courses[index]->holes()) {
            const int hole = descriptor->id();
            SCOPED_TRACE("hole " + std::to_string(hole));
            // At the course's start the map shows as at a launch.
            const bool first = descriptor == courses[index]->holes().front();
            // There the sign rises once, frame by frame, and stays: it neither sinks for the icons that came nor for
            // the map that moved for it.
            SignRises rises;
            const auto watch = [&] {
                if (first) rises.look(stage->findChildByName("courseSign"));
            };
            map = first ? launchAt(map, hole, won, watch) : reopenAt(map, hole, won, {}, watch);
            if (first) {
                for (int frame = roundToInt(platform::frameRate()); frame > 0; --frame) {
                    stepFrames();
                    watch();
                }
            }
            // From the course's last hole, the player's pin stands far from its start.
            const bool last = descriptor == courses[index]->holes().back();
            for (const int look : {0, 1, 2}) {
                if (look == 2 && !last) break;
                SCOPED_TRACE(look == 0   ? "as the map opens"
                             : look == 1 ? "brought back to the player"
                                         : "at its start");
                if (look == 1) {
                    map->centerMapToPlayer(false);
                    for (int frame = roundToInt(1.5 * platform::frameRate()); frame > 0; --frame) {
                        stepFrames();
                        watch();
                    }
                    EXPECT_LE(rises.rises, 1) << "the sign rose, sank and rose again at the course's start";
                } else if (look == 2) {
                    advanceSeconds(6);
                    map->setMapScrollY(-1e6);
                    advanceSeconds(1.5);
                }
                const auto sign = stage->findChildByName("courseSign");
                const auto footer = stage->findChildByName("footer");
                ASSERT_TRUE(sign && footer);
                if (look < 2) ++looks;
                if (look < 2 && hole <= 3 && hole > 1) {
                    EXPECT_TRUE(sign->visible()) << "the first map shows no sign";
                }
                // At a course's start it stays down only where no place is clear of the pins, the map moved for one
                // if need be; moved by hand, the map stays where the player left it. On screens of 16:9 and wider
                // every start has one.
                if (look < 2 && first && !square) {
                    EXPECT_TRUE(sign->visible()) << "the course's start shows no sign";
                }
                if ((first || look == 2) && !sign->visible()) {
                    const auto place = clearPlaceFor(*map, layer, look < 2);
                    EXPECT_FALSE(place) << "the sign stays down at the course's start, though it could stand "
                                        << *place;
                }
                if (!sign->visible()) continue;
                if (look < 2) ++risen;
                expectSignStandsClear(*map, layer);
            }
            advanceSeconds(6);
        }
    }
    // On a screen nearer to square the full rows of icons leave it less room between them, and above them it reaches
    // further up the map.
    EXPECT_GT(risen, looks * (square ? 8 : 9) / 10) << "the sign rose " << risen << " times in " << looks;
}

std::vector<SweepPart> sweepParts() {
    std::vector<SweepPart> parts;
    for (const Size size : {Size{1024, 768}, Size{1280, 720}, Size{1365, 768}, Size{1600, 900}, Size{1920, 1080},
                            Size{2048, 1536}, Size{2560, 1080}, Size{3840, 1080}}) {
        for (int part = 0; part < SWEEP_PARTS; ++part) parts.push_back({size, part});
    }
    return parts;
}

INSTANTIATE_TEST_SUITE_P(Screens, CourseSignSweep, testing::ValuesIn(sweepParts()),
                         [](const testing::TestParamInfo<SweepPart>& part) {
                             return std::to_string(part.param.size.width) + "x" +
                                    std::to_string(part.param.size.height) + "_part" +
                                    std::to_string(part.param.part + 1);
                         });

// The starts of the courses on the map of lanterns and bamboo, whose first holes stand along the footer.
class LanternStarts : public FullestFooter<Size> {};

// There the course sign that rose as the map opened, and sank, rises again once the player has moved the map away by
// hand and brought it back: by the footer's button, and by hand to its lower end, where it was framed.
TEST_P(LanternStarts, TheSignRisesAgainOnceTheMapIsMovedAwayAndBack) {
    const Ref<GlimElement> layer = stage->getLayerBase();
    Ref<NewMapManager> map;
    int won = 0;
    for (const int hole : {127, 325, 523, 721, 919, 1117}) {
        SCOPED_TRACE("hole " + std::to_string(hole));
        map = launchAt(map, hole, won);
        ASSERT_EQ(map->holeidPlayer(), hole);
        const auto sign = stage->findChildByName("courseSign");
        ASSERT_TRUE(sign);
        EXPECT_TRUE(sign->visible()) << "the course's start shows no sign";
        const double framed = map->mapScrollY();
        advanceSeconds(6);
        for (const bool byButton : {true, false}) {
            SCOPED_TRACE(byButton ? "by the footer's button" : "by hand");
            stroke(300);
            stroke(300);
            ASSERT_GT(map->mapScrollY(), framed + 100) << "the strokes left the map where it was";
            EXPECT_FALSE(sign->visible()) << "the sign stands with the map moved away";
            if (byButton) {
                const auto footer = stage->findChildByName("footer").as<GlimElementContainer>();
                const auto button = footer ? footer->findChildByName("map") : Ref<GlimElement>();
                ASSERT_TRUE(button && button->visible()) << "the footer shows no button that brings the map back";
                const Point middle = picturesOf(button).center();
                tap(middle.x, middle.y);
                advanceSeconds(3);
            } else {
                strokeToLowerEnd(*map);
            }
            EXPECT_NEAR(map->mapScrollY(), framed, 1);
            EXPECT_TRUE(sign->visible()) << "the sign stays down with the map brought back";
            expectSignStandsClear(*map, layer);
            advanceSeconds(6);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, LanternStarts, testing::Values(Size{1365, 768}, Size{1600, 900}, Size{1920, 1080}),
                         [](const testing::TestParamInfo<Size>& size) {
                             return std::to_string(size.param.width) + "x" + std::to_string(size.param.height);
                         });

} // namespace
