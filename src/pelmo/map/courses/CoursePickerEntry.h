// One course in the picker's list: its name, its stars, and who is playing there.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

class CourseDescriptor;
class GlimMovie;
namespace clips {
class MovieClip;
class TextField;
} // namespace clips

// A dimmed placeholder until `createImage`.
class CoursePickerEntry : public GlimElementContainer {
public:
    // The frames of link_courseMap_tile.
    enum FrameType {
        COURSE_IN_PROGRESS = 1,
        COURSE_CURRENT,
        COURSE_LOCKED,
        COURSE_COMPLETED,
        COURSE_CURRENT_COMPLETED
    };

    // The pictures and places that the tiles of one list share.
    struct Art : RefCounted {
        Art();

        Ref<GlimTexture> placeholder, shine, sheen, bling, sticker;
        Rect bounds;
    };

    // `onPick` is given the course's id.
    CoursePickerEntry(Ref<CourseDescriptor> course, Ref<Art> art, const Callback<int>& onPick);

    FrameType frameType() const { return _frameType; }
    bool isCurrentCourse() const { return _isCurrent; }
    // Only the first call draws.
    void createImage();
    // Whether a name stays on one line of the tile's field, where the field would wrap it: where it fits there at the
    // size of its lines, so that it stands at the size of the names beside it.
    static bool nameTakesALine(const clips::TextField& field, const std::string& name);
    void cleanup();

private:
    // A name that fits on one line of the tile's field nearly at the size of its lines takes one line.
    void keepNameOnALine(const clips::MovieClip& tile) const;
    void addTapTarget();
    void onRelease(const MouseEvent& event);
    void addFriends(Point place);
    void onClickSticker();
    void playSelectedShine();
    void scheduleBling();
    void playBling();

    Ref<CourseDescriptor> _course;
    Ref<Art> _art;
    Callback<int> _onPick;
    bool _isCurrent;
    int _starsEarned = 0;
    FrameType _frameType = COURSE_LOCKED;
    Ref<GlimImage> _placeholder;
    Ref<GlimMovie> _selectedMovie;
    // In window pixels.
    std::optional<double> _pressY;
};
