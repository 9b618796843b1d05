// The board that rises from the footer and names the course, or the stars that it still needs.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

#include <vector>

class GenericEaser;
class GlimTextRendered;
class Map;

// It lives in the footer, where y = 0 is the top edge. A request made while it moves is dropped.
class CourseSign : public GlimElementContainer {
public:
    // Seconds from rising to sinking again.
    static constexpr double AUTO_HIDE_TIME = 5;
    // It shows while the map is scrolled further down than this, in percent.
    static constexpr double SHOW_HIDE_THRESHHOLD = 95;

    explicit CourseSign(double mapScale);

    void update(const Map& map);
    // The map's widening, when the stage took another size; the next update places the sign by it.
    void setMapScale(double mapScale) { _mapScale = mapScale; }
    void flyIn(bool silent = false);
    void flyOut();
    void hide();
    // Leaves the foot of the map to another board: sinks, or goes at once when it is moving.
    void makeWay();
    void onScrollUpdate(double percentScrolled);
    // Where its board stands once risen.
    Rect risenBounds() const;
    // Rises at the other side of the screen while it would hide the box, all in the footer's coordinates; one that
    // stands over it already sinks. Sparing the box, it takes the side at which it hides less of the others.
    void keepClearOf(const Rect& box, const std::vector<Rect>& others = {});

private:
    void onClick();
    double mirroredLeft() const;

    Ref<GlimImage> _signImage;
    Ref<GlimTextRendered> _courseName;
    Ref<GlimTextRendered> _courseNum;
    Ref<GlimTextRendered> _starsNeeded;
    Ref<GlimImage> _starImage;
    Ref<GenericEaser> _move;
    double _mapScale;
    // The left edge that the course's placing gives it.
    double _placedLeft = 0;
    // It rises at the other side, where it hides less.
    bool _mirrored = false;
    Point _signScale{1, 1};
    bool _hidden = true;
    // Scrolling has asked for a move already.
    bool _flyOutQueued = false;
    bool _silent = false;
};
