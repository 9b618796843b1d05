// The list of all courses, from which the player jumps to any of them.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

class CoursePickerEntry;
class ScrollDialogLineItem;

class NewCoursePickerDialog : public NewDialogBase {
public:
    NewCoursePickerDialog();

    void onClickCourse(int courseId);
    void cleanup() override;

private:
    struct Line {
        Ref<CoursePickerEntry> entry;
        Ref<ScrollDialogLineItem> item;
    };

    void createDialogElements() override;
    void onDialogReady() override;
    void flyListIn();
    void onListArrived();
    void onScrollUpdate();
    void updateBulbs(const ScrollDialogLineItem& currentLine, double position);
    void updateLocateButton(bool inView);
    void onClickLocate();

    Ref<NewDialogScrollComponent> _list;
    std::vector<Line> _lines;
    std::optional<int> _currentIndex;
    Component _locateIcon;
    Ref<ButtonBase> _locateButton;
    bool _buttonAnimating = false;
    // Left and right in turn, from the top.
    std::vector<Component> _bulbs;
};
