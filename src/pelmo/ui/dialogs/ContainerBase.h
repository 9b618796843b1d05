// The base of panels and HUD pieces that are built from layout clips but are no dialogs.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"
#include "glimmet/elements/GlimImage.h"
#include "pelmo/ui/widgets/NewDialogElementInfo.h"
#include "platform/clips/MovieClip.h"

#include <map>

// `make` runs `create` and then `display`. Every operation ignores a missing element, part or record.
class ContainerBase : public GlimElementContainer {
protected:
    void afterConstruction() override;
    virtual void create() {}
    // For the subclass to call from its own clean-up.
    virtual void destroy() {}
    virtual void display() {}

    void add(const Ref<GlimElement>& element);
    static void remove(const Ref<GlimElement>& element);

    // A new instance, with every timeline stopped.
    static Ref<clips::MovieClip> createMc(std::string_view base, const clips::Frame& frame);
    // A picture of the clip, placed by the record of the path but not added. The caller disposes its atlas.
    Ref<GlimImage> createImage(std::string_view base, std::string_view path, bool positionOnly = false,
                               const clips::Frame& frame = 1) const;

    static Ref<clips::DisplayObject> getElement(const Ref<clips::MovieClip>& mc, std::string_view path);
    // These tell whether the part was found.
    static bool setElementVisibility(const Ref<clips::MovieClip>& mc, std::string_view path, bool visibility);
    static bool hideElement(const Ref<clips::MovieClip>& mc, std::string_view path);
    static bool showElement(const Ref<clips::MovieClip>& mc, std::string_view path);

    // Moves the clip and all clips in it to the frame, and records their named parts over any earlier records.
    void storeTransforms(const Ref<clips::MovieClip>& mc, const clips::Frame& frame = 1, const std::string& root = {});
    const NewDialogElementInfo* getTransformFromProperty(std::string_view path) const;

    static void setTransform(const Ref<clips::DisplayObject>& from, const Ref<GlimElement>& to);
    static void setPositionFromInfo(const NewDialogElementInfo* info, const Ref<GlimElement>& to);
    static void setTransformFromInfo(const NewDialogElementInfo* info, const Ref<GlimElement>& to);
    // Position, rotation and the scale at which the texture fills the recorded size.
    static void setSizeFromInfo(const NewDialogElementInfo* info, const Ref<GlimImage>& to);

private:
    std::map<std::string, NewDialogElementInfo, std::less<>> _transforms;
};
