// The board that rises from the footer and names the course, or the stars that it still needs.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

#include <optional>
#include <utility>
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
    // Rises where it hides neither the box nor any of the others, all in the footer's coordinates: where it was placed
    // (in the middle between the footer's rows of icons), at the other side of the screen, or nearest to where it was
    // placed; between the rows where they leave it such a place, else beside them, raised above their icons. One that
    // stands, or rises, over the box, over another, beside the rows where a place between them is clear, or lower than
    // the icons beneath it allow, moves there risen, without sinking. Where no place along the footer is clear, it
    // stays down, or sinks, until the player moves the map or it is asked again; the rows of icons changing asks again.
    // On a screen wider than the map, where the map's picture spans `map` (its left and right, in the footer's
    // coordinates), it takes first a clear place between the rows wholly beside the picture, over the country at its
    // side, which holds no pin and no building.
    void keepClearOf(const Rect& box, const std::vector<Rect>& others = {},
                     std::optional<std::pair<double, double>> map = {});
    // Whether some place along the footer, or between its rows of icons only, hides neither the box nor any of the
    // others.
    bool hasClearPlace(const Rect& box, const std::vector<Rect>& others, bool betweenRows = false) const;
    // Whether the footer's rows of icons, as they stand now, leave it a place between them that hides none of what it
    // was last kept clear of.
    bool hasPlaceBetweenRows() const;

private:
    struct Place {
        double left;
        // It hides none of them there.
        bool clear;
        // Nor any of the footer's icons.
        bool betweenRows;
    };
    // What it keeps clear of: the player's pin and the pedestals of the holes around it.
    struct Shapes {
        Rect box;
        std::vector<Rect> others;
        // The map's picture, from its left to its right.
        std::optional<std::pair<double, double>> map;
    };
    Place findPlace(const Shapes& shapes, bool betweenRowsOnly = false) const;
    // Finds its place for the shapes that it keeps clear of.
    void takePlace(const Shapes& shapes);
    // The footer's rows of icons were laid out again.
    void onRowsChanged();
    // Risen or rising, it moves to stand at that left edge, at the height of its place there.
    void glideTo(double left);
    // The lefts between which it stands inside the screen, and clear of the footer's icons between their rows; the
    // first lies beyond the second where the rows leave it no room.
    std::pair<double, double> reach(bool betweenRows) const;
    void onClick();
    // Between the footer's rows of icons, where it fits there; else where the course's placing puts it.
    double placedLeft() const;
    double mirroredLeft() const;
    // Where its origin stands on the footer: its board whole above the footer's top edge, rim and shadow included,
    // and a piece of its posts between them.
    double standingY() const;
    // Where its origin stands once risen at that left edge: between the rows of icons, on the footer's top edge;
    // beside them, high enough that their icons hide none of its board.
    double risenYAt(double left) const;
    Rect boardAt(double left) const;
    Rect boardAt(double left, double y) const;

    Ref<GlimImage> _signImage;
    Ref<GlimTextRendered> _courseName;
    Ref<GlimTextRendered> _courseNum;
    Ref<GlimTextRendered> _starsNeeded;
    Ref<GlimImage> _starImage;
    WeakRef<GenericEaser> _move;
    double _mapScale;
    // The foot of its board, rim and shadow included, below its origin in the art's units.
    double _boardFoot = 0;
    // The left edge that the course's placing gives it.
    double _filedLeft = 0;
    // The left edge at which it hides no pin, which the map keeps when it is refreshed.
    std::optional<double> _chosenLeft;
    // The course that it names, of whose pins it keeps clear.
    int _courseId = 0;
    // Where it rises next, once it has sunk.
    std::optional<double> _nextLeft;
    // The left edge to which it glides, risen, while it does.
    std::optional<double> _glidingTo;
    // It rises again there as soon as it has sunk.
    bool _riseAgain = false;
    // Those of the map where it was last framed; the player moving the map forgets them.
    std::optional<Shapes> _keptClearOf;
    // No place along the footer is clear of them, so it does not rise.
    bool _keptDown = false;
    // It sank for want of a clear place, and rises as soon as it has one again.
    bool _waitsForPlace = false;
    Point _signScale{1, 1};
    // The y at which it stands once risen, as its place was when it began to rise.
    double _standY = 0;
    bool _hidden = true;
    // Scrolling has asked for a move already.
    bool _flyOutQueued = false;
    bool _silent = false;
};
