// One course: its name, its looks and its holes.
#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"

#include <string>
#include <vector>

class HoleDescriptor;
class Value;

class CourseDescriptor : public RefCounted {
public:
    // The size of the picture behind a hole.
    static constexpr int BACKGROUND_WIDTH = 1334;
    static constexpr int BACKGROUND_HEIGHT = 750;

    // Builds and registers a course without its holes. Throws for a record without a name.
    static Ref<CourseDescriptor> buildFromJSON(const Value& record);

    int id() const { return _id; }
    // In the player's language.
    std::string name() const;
    const std::string& mapType() const { return _mapType; }
    double sortVal() const { return _sortVal; }
    bool isTournament() const { return _isTournament; }
    bool refreshable() const { return _refreshable; }

    bool hasMap() const { return mapWidth() > 0; }
    int mapWidth() const { return _mapWidth; }
    int mapHeight() const { return _mapHeight; }
    Point mapBannerLocation() const { return _mapBannerLocation; }
    Point mapBannerScale() const { return _mapBannerScale; }

    // Asset names; empty for none.
    const std::string& background() const { return _background; }
    const std::string& getBackgroundForHole(int /*holeid*/) const { return _background; }
    const std::string& music() const { return _music; }
    std::string mapBackground() const;
    // The country beside the map's picture, `width` to each side: empty for a course without a map.
    std::string mapSides(int width) const;
    // The size at which to load the map's picture, so that it spans the stage.
    Point mapBackgroundSize() const;

    // By ascending id.
    const std::vector<Ref<HoleDescriptor>>& holes() const { return _holes; }
    // Replaces the hole of the same id.
    void addHole(const Ref<HoleDescriptor>& hole);
    // Empty, or -1, when the course has no such hole.
    Ref<HoleDescriptor> getHole(int holeid) const;
    Ref<HoleDescriptor> getHoleByIndex(int index) const;
    int getHoleIndexByID(int holeid) const;
    // All that can be earned.
    int getNumStars() const;

private:
    int _id = 0;
    std::string _writtenName;
    std::string _mapType;
    double _sortVal = 0;
    bool _isTournament = false;
    bool _refreshable = false;
    int _mapWidth = 0;
    int _mapHeight = 0;
    Point _mapBannerLocation;
    Point _mapBannerScale;
    std::string _background;
    std::string _music;
    std::vector<Ref<HoleDescriptor>> _holes;
};
