/*
 * Measures and changes display objects and the trees below them. The recursive helpers walk
 * downwards through childrenOf, so they reach a button's states as well as a sprite's children,
 * while filterExtent and centerOnApp climb through the parents. Filters are read as a copy,
 * altered and set back, as changing the copy alone leaves the object as it was.
 */
#include "zeph/UtilDisplay.h"

#include "base/Immortal.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "platform/clips/Bitmap.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/SimpleButton.h"
#include "platform/clips/Stage.h"
#include "platform/clips/TextField.h"
#include "zeph/AppBase.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

using clips::DisplayObject;
using clips::Filter;

namespace {

// A button's states are gathered here one by one, and missing ones dropped so that callers need no
// null check. Anything but a button or sprite gives an empty list, which ends the recursion.
std::vector<Ref<DisplayObject>> childrenOf(const Ref<DisplayObject>& object) {
    if (const auto button = object.as<clips::SimpleButton>()) {
        std::vector states{button->upState(), button->overState(), button->downState()};
        std::erase(states, nullptr);
        return states;
    }
    const auto sprite = object.as<clips::Sprite>();
    return sprite ? sprite->children() : std::vector<Ref<DisplayObject>>();
}

// Takes the largest reach on each side, not the sum over the filters. A blur of 4 at distance 3
// and angle 0 reaches 7 ahead and 1 behind, so 8 across.
double filterExtent(const Ref<DisplayObject>& object, bool includeParents, bool vertical) {
    if (!object) return 0;
    double ahead = 0;
    double behind = 0;
    for (const Filter& filter : object->filters()) {
        if (filter.kind == Filter::Kind::Bevel || (filter.kind == Filter::Kind::Glow && filter.inner)) continue;
        const Point offset = Point::polar(filter.distance, toRadians(filter.angle));
        const double blur = vertical ? filter.blurY : filter.blurX;
        const double shift = vertical ? offset.y : offset.x;
        ahead = std::max(ahead, blur + shift);
        behind = std::max(behind, blur - shift);
    }
    // Ancestors compete with the object's own extent and are not added to it.
    return std::max(ahead + behind, includeParents ? filterExtent(object->parent(), true, vertical) : 0);
}

} // namespace

namespace {

struct Taps {
    std::string event = "click";
};

} // namespace

std::string& Util::TouchClickEvent = anchored<Taps>().event;

// Lighter means the larger colour number. A second call changes nothing, so setText can run this
// each time.
void Util::fixBevelFilters(const Ref<DisplayObject>& obj) {
    clips::Filters filters = obj->filters();
    for (Filter& filter : filters) {
        if (filter.kind == Filter::Kind::Bevel && filter.highlightColor < filter.color)
            std::swap(filter.highlightColor, filter.color);
    }
    if (filters != obj->filters()) obj->setFilters(std::move(filters));
}

double Util::getFilterWidth(const Ref<DisplayObject>& obj, bool includeParents) {
    return filterExtent(obj, includeParents, false);
}

double Util::getFilterHeight(const Ref<DisplayObject>& obj, bool includeParents) {
    return filterExtent(obj, includeParents, true);
}

// Works on the present filters, so calls add up: 0.5 twice leaves a quarter. Bevels keep their
// size.
void Util::scaleFilters(const Ref<DisplayObject>& obj, double scale) {
    clips::Filters filters = obj->filters();
    for (Filter& filter : filters) {
        if (filter.kind != Filter::Kind::Bevel) filter = filter.scaled(scale);
    }
    obj->setFilters(std::move(filters));
    for (const auto& child : childrenOf(obj)) scaleFilters(child, scale);
}

void Util::stopAll(const Ref<DisplayObject>& content) {
    if (const auto clip = content.as<clips::MovieClip>()) clip->stop();
    for (const auto& child : childrenOf(content)) stopAll(child);
}

void Util::disableMouseAll(const Ref<DisplayObject>& obj) {
    obj->setMouseEnabled(false);
    for (const auto& child : childrenOf(obj)) disableMouseAll(child);
}

void Util::centerOnApp(const Ref<DisplayObject>& o, double xPos, double yPos) {
    // The application's space is that of the stage's child that the object lies under, or else the object's parent's.
    Matrix toApp = o->matrix();
    // Stops at the stage's child without taking in its matrix, because the bounds are wanted
    // inside its space.
    for (auto above = o->parent(); above && above->parent() && !above->parent().as<clips::Stage>();
         above = above->parent()) {
        // The outer matrix goes on the left, so the nearer ones apply first.
        toApp = above->matrix() * toApp;
    }
    // Moving by a difference allows for an origin away from the middle: directly in the
    // application's space, x 100 with its centre at 130 and a target of 400 becomes 370.
    const Point shift =
        Point{AppBase::ScreenWidth * xPos, AppBase::ScreenHeight * yPos} - o->boundsUnder(toApp).center();
    o->setPosition({roundHalfUp(o->x() + shift.x), roundHalfUp(o->y() + shift.y)});
}

// The source is unusable afterwards, so it must not also be passed as `into`. Sizes round up to
// keep a partly covered last pixel: 15 at 0.5 gives 8.
Ref<clips::Bitmap> Util::scaleBitmapData(const Ref<clips::Bitmap>& bitmap, double scale, Ref<clips::Bitmap> into) {
    if (!into) {
        into = make<clips::Bitmap>(ceilToInt(bitmap->width() * scale), ceilToInt(bitmap->height() * scale),
                                   bitmap->transparent());
    }
    into->draw(*bitmap, Matrix::scaling(scale, scale));
    bitmap->dispose();
    return into;
}

void Util::dumpDisplayObject(const Ref<DisplayObject>& o, const std::string& indent, const std::string& prefix) {
    const Rect box = o->boundsUnder(o->globalMatrix());
    std::string line = fmt::format("{}{}{} {} (x={}, y={}, w={}, h={})", indent, prefix, o->toString(), o->name(),
                                   box.x, box.y, box.width, box.height);
    if (const auto field = o.as<clips::TextField>()) line += " '" + field->text() + "'";
    if (const auto clip = o.as<clips::MovieClip>()) line += " frames: " + std::to_string(clip->totalFrames());
    Log::debug(line);
    // Counts only the states that exist: a button without an over state lists its down state as
    // child 1.
    int index = 0;
    for (const auto& child : childrenOf(o))
        dumpDisplayObject(child, indent + "    ", fmt::format("child {}: ", index++));
}
