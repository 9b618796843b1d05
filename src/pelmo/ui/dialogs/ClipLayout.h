// Reading places out of clips, and editing clips before they are rasterised.
#pragma once

#include "pelmo/ui/widgets/NewDialogElementInfo.h"
#include "pelmo/ui/widgets/NewDialogModList.h"
#include "platform/clips/Frame.h"

class GlimElement;
namespace clips {
class DisplayObject;
class MovieClip;
class Sprite;
class TextField;
} // namespace clips

// Statics only. Dialogs inherit them, and so call them unqualified.
struct ClipLayout {
    // A new instance with every timeline stopped. A label that it lacks is logged and leaves it at frame 1.
    static Ref<clips::MovieClip> createClip(std::string_view linkage, const clips::Frame& frame = 1);
    // False, with the clip unchanged, for a label that it lacks.
    static bool goToFrame(clips::MovieClip& clip, const clips::Frame& frame);
    // The part at a dotted path of up to five names. A miss is logged and gives nothing.
    static Ref<clips::DisplayObject> findPart(const clips::Sprite& clip, std::string_view path);
    // False for the parts that their clip left unnamed.
    static bool isNamedPart(const clips::DisplayObject& part);

    // Frames, replacements, texts, text groups, positions, rotations and hidden parts, in that order. Changes to
    // missing parts are skipped.
    static void applyModList(const Ref<clips::MovieClip>& clip, const NewDialogModList& mods);
    static void applyFrameChanges(const Ref<clips::MovieClip>& clip, const NewDialogModList& mods);
    // Scales a field down until its text fits the box, and centres it there vertically.
    static void centerTextInBounds(const Ref<clips::TextField>& textObj, const Ref<clips::DisplayObject>& bounds,
                                   bool hideBounds = true);

    // True when fitting the field's text shrank it below four fifths of its designed size, and below `floor`.
    static bool shrankTooFar(const clips::TextField& field, double floor = 0);
    // The text with the blank that leaves the wider of its two lines narrowest, as a one-line field measures them,
    // turned into a line break. Text without a blank is returned as it is.
    static std::string breakInTwo(clips::TextField& field, const std::string& text);

    static NewDialogElementInfo createElementInfo(const Ref<clips::DisplayObject>& object);
    static Point readElementPosition(const Ref<clips::DisplayObject>& object);
    static Point readElementScale(const Ref<clips::DisplayObject>& object);
    static double readElementRotation(const Ref<clips::DisplayObject>& object);
    // Its origin, which need not be its corner, and its size.
    static Rect readElementBounds(const Ref<clips::DisplayObject>& object);
    // Of its child "inst_textField"; 0 without one.
    static double readElementFontSize(const Ref<clips::DisplayObject>& object);
    // Empty for anything but a text field.
    static std::string readElementFontName(const Ref<clips::DisplayObject>& object);

    // All ignore an empty element.
    static void setElementPosition(const Ref<GlimElement>& element, Point position);
    static void setElementScale(const Ref<GlimElement>& element, Point scale);
    static void setElementRotation(const Ref<GlimElement>& element, double rotation);
    // Position, rotation and, unless the record is prescaled, scale. No record changes nothing.
    static void layoutComponent(const Ref<GlimElement>& component, const NewDialogElementInfo* elementInfo);
};
