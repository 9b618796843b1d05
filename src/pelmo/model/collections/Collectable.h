// One sticker of a set, and where it is best looked for.
#pragma once

#include "base/Ref.h"
#include "messages/proto/collections.pb.h"

#include <optional>
#include <vector>

class CourseDescriptor;
class HoleDescriptor;

// A sticker that is tied to a place is "questable". The lookups follow the player's progress.
class Collectable {
public:
    enum class Quest {
        Daily,
        Tournament,
        CurrentCourse,
        CourseRange,
        Course,
        CurrentHole,
        SingleHole,
        HoleRange,
        None
    };

    // The hole after the highest completed one when it is open, else that one.
    static int newestHoleID();

    explicit Collectable(msg::CollectionItem item)
        : _item(std::move(item)) {}

    const msg::CollectionItem& getCollectionItem() const { return _item; }
    // Stops at 0.
    void useOneCopy();

    Quest quest() const;
    // The quest's name, for analytics.
    std::string questableType() const;
    std::string description() const;
    bool isQuestable() const { return quest() != Quest::None; }
    bool isQuestableForHole(const HoleDescriptor* hole) const;
    // Ascending; none for a hole that the catalogue lacks.
    std::vector<int> getQuestableCourses() const;

    // Where to send the player; empty for nowhere.
    Ref<CourseDescriptor> getQuestCourseDescriptor() const;
    Ref<HoleDescriptor> getQuestHoleDescriptor() const;

    // Nothing for a sticker without a border; 0 leaves the colour to the screen.
    std::optional<uint32_t> strokeColor() const;

private:
    msg::CollectionItem _item;
};
