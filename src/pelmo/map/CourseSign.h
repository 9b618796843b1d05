// The board that rises from the footer and names the course, or the stars that it still needs.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

#include <optional>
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
    // Rises where it hides neither the box nor any of the others, all in the footer's coordinates: where it was
    // placed (in the middle between the footer's rows of icons, where it fits there), at the other side of the
    // screen, or nearest to where it was placed; where no place is clear, where it hides least of the others. One
    // that stands over the box, or over another where a place is clear, sinks, and rises again at the place that it
    // has found.
    void keepClearOf(const Rect& box, const std::vector<Rect>& others = {});
    // Whether some place along the footer hides neither the box nor any of the others.
    bool hasClearPlace(const Rect& box, const std::vector<Rect>& others) const;

private:
    struct Place {
        double left;
        // It hides none of them there.
        bool clear;
    };
    Place findPlace(const Rect& box, const std::vector<Rect>& others) const;
    void onClick();
    // Between the footer's rows of icons, where it fits there; else where the course's placing puts it.
    double placedLeft() const;
    double mirroredLeft() const;
    // Where its origin stands once risen, sunk into the footer so that the footer's art hides its posts and rim.
    double risenY() const;
    Rect boardAt(double left) const;

    Ref<GlimImage> _signImage;
    Ref<GlimTextRendered> _courseName;
    Ref<GlimTextRendered> _courseNum;
    Ref<GlimTextRendered> _starsNeeded;
    Ref<GlimImage> _starImage;
    Ref<GenericEaser> _move;
    double _mapScale;
    // The left edge that the course's placing gives it.
    double _filedLeft = 0;
    // The left edge at which it hides no pin, which the map keeps when it is refreshed.
    std::optional<double> _chosenLeft;
    // The course that it names, of whose pins it keeps clear.
    int _courseId = 0;
    // Where it rises next, once it has sunk.
    std::optional<double> _nextLeft;
    // It rises again there as soon as it has sunk.
    bool _riseAgain = false;
    Point _signScale{1, 1};
    bool _hidden = true;
    // Scrolling has asked for a move already.
    bool _flyOutQueued = false;
    bool _silent = false;
};
