// One course on the world map: its picture and its pins, with the creatures' layers between them.
#pragma once

#include "pelmo/map/MapLayers.h"

#include <optional>

class CourseDescriptor;
class MapHole;
class MouseEvent;

class Map : public GlimElementContainer {
public:
    // Any other lock status is the number of stars still needed.
    static constexpr int COURSE_LOCKED = -1;
    static constexpr int COURSE_UNLOCKED = 0;
    // The developer's switch: every pin is open, and no course needs stars.
    static inline bool UnlockAll = false;

    // Takes the four scrolling layers over as its own children.
    Map(Ref<CourseDescriptor> course, const MapLayers& layers);

    // Adds the picture, once.
    void buildHighResMap();
    // Shows the country beside the picture where a screen wider than the map shows `across` units beyond each of its
    // edges; with nothing beyond them, the sides are not held at all.
    void showSides(double across);
    // Follows the player's progress: which pins may be played, and whether the picture is dimmed.
    void update();
    void updateFriends();
    void dimMapBackground(bool dim);
    void lockAllHoles();
    void unlockAllHoles();
    void cleanup();

    int getCourseLockStatus() const;
    const Ref<CourseDescriptor>& course() const { return _course; }
    int getHeight() const;
    bool containsHole(int holeId) const;
    // Empty for a hole of another course.
    Ref<MapHole> getMapHole(int holeId) const;
    // In drawing order.
    const std::vector<Ref<MapHole>>& getHoles() const { return _holes; }

private:
    void addRefreshTarget();
    void addPins();
    void onRefreshDown(const MouseEvent& event);
    void onRefreshUp(const MouseEvent& event);
    void dropSides();

    Ref<CourseDescriptor> _course;
    Ref<GlimImage> _mapBackground;
    // The country to the left and right of the picture, from one texture.
    std::vector<Ref<GlimImage>> _mapSides;
    double _brightness = 1;
    // How far the sides shown reach: 0 without them.
    int _sidesWidth = 0;
    std::vector<Ref<MapHole>> _holes;
    std::optional<Point> _refreshDownPos;
};
