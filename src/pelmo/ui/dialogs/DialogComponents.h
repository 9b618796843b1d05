// The half of a clip dialog that turns clips into content: recorded places, pictures and live parts.
#pragma once

#include "glimmet/elements/GlimImage.h"
#include "pelmo/ui/dialogs/ClipLayout.h"
#include "pelmo/ui/dialogs/DialogBase.h"
#include "pelmo/ui/widgets/NewTextBox.h"
#include "pelmo/ui/widgets/StretchableButton.h"

#include <map>

class GlimTextRendered;
class MultipartTextField;
class NewCheckBox;
class NewDialogScrollComponent;
class NewLightGroup;

// A "tag" is the dotted path of a part of a clip that has been recorded; a "component" is a container whose first child
// is the image of a rasterised clip. A `zindex` of -1 means on top. Whatever is made here is released by `cleanup`.
class DialogComponents : public DialogBase, public ClipLayout {
public:
    using Component = Ref<GlimElementContainer>;
    using Lines = std::vector<std::string>;

    using DialogBase::DialogBase;

    // ---- Recorded places

    // Records the listed paths of a new clip, or with none listed every named part at every depth. In the latter case
    // a path that is already recorded stays, and the new record goes under the path + "_frame" + the frame number.
    void readComponentPositionsFromMovieClip(std::string_view linkage, const Lines& componentTags = {},
                                             const clips::Frame& frame = 1, const NewDialogModList& framesModList = {});
    void readComponentPositions(const Ref<clips::MovieClip>& clip, const std::string& rootName = {},
                                bool overwrite = false);

    // Null for a tag that is not recorded, which the readers below treat as an empty part at the origin.
    NewDialogElementInfo* getElementInfo(std::string_view tagName);
    Rect getElementBounds(std::string_view tagName);
    Point getElementPosition(std::string_view tagName);
    Point getElementSize(std::string_view tagName);
    Point getElementScale(std::string_view tagName);
    int getElementRotation(std::string_view tagName);

    void layoutComponentFromInstance(const Ref<GlimElement>& component, std::string_view tagName);
    // Places an element at a nested part, adding up the places of its ancestors as far as `targetTagName`.
    void resolveNestedComponentLayout(const Ref<GlimElement>& component, std::string_view tagName,
                                      std::string_view targetTagName);
    // Corrects the place of an element whose part lies inside a mirrored one.
    void resolveHorizontallyFlippedComponentLayout(const Ref<GlimElement>& component, std::string_view tagName,
                                                   std::string_view parentTagName = {});
    void addChildToComponent(const Ref<GlimElement>& child, std::string_view tag, const Component& parent,
                             int zindex = -1);

    // ---- Pictures

    // With a record the clip is drawn at its scale, and the record becomes prescaled.
    Ref<GlimTexture> prepareComponent(std::string_view linkage, const clips::Frame& frame = 1,
                                      const NewDialogModList& modsList = {}, NewDialogElementInfo* info = nullptr);
    Ref<GlimTexture> prepareComponent(std::string_view linkage, const clips::Frame& frame,
                                      const NewDialogModList& modsList, std::string_view tagName);
    Ref<GlimTexture> prepareComponentFromMovieClip(const Ref<clips::MovieClip>& clip, const clips::Frame& frame = 1,
                                                   NewDialogElementInfo* info = nullptr,
                                                   const NewDialogModList& modsList = {});
    Component installComponent(const Ref<GlimTexture>& texture, const NewDialogElementInfo* elementInfo = nullptr,
                               int zindex = -1);
    void installComponentMultiple(const Ref<GlimTexture>& texture,
                                  const std::vector<const NewDialogElementInfo*>& positions);
    // Without a tag the clip lands at the dialog's origin. The component takes no taps.
    Component prepareAndInstallComponent(std::string_view linkage, std::string_view tagName = {},
                                         const clips::Frame& frame = 1, const NewDialogModList& modsList = {},
                                         int zindex = -1);
    Component replaceComponent(const Component& component, std::string_view linkage, std::string_view tagName,
                               const clips::Frame& frame = 1, const NewDialogModList& modsList = {});
    // Also frees its texture. Returns the child index that it had, or -1.
    int removeComponent(const Component& element);
    // The dialog frees the texture's atlas at clean-up. Returns the texture.
    Ref<GlimTexture> autoreleaseTexture(const Ref<GlimTexture>& texture);
    static Ref<GlimImage> getImageFromComponent(const Component& component);
    static Ref<GlimTexture> getTextureFromComponent(const Component& component);

    // ---- Live parts. Buttons and check boxes are named after their tag.

    // A button whose picture is the clip.
    Ref<ButtonBase> prepareAndInstallButton(std::string_view linkage, std::string_view tagName,
                                            const TapCallback& onClick, const clips::Frame& frame = 1, int zindex = -1);
    // Both give nothing for a tag that is not recorded. The first does not add the button.
    Ref<StretchableButton> prepareStretchableButton(std::string_view tagName, const TapCallback& onClick,
                                                    const std::string& caption,
                                                    const StretchableButton::Options& options = {});
    Ref<StretchableButton> prepareAndInstallStretchableButton(std::string_view tagName, const TapCallback& onClick,
                                                              const std::string& caption,
                                                              const StretchableButton::Options& options = {});
    Ref<NewCheckBox> createAndInstallCheckbox(const std::string& linkage, std::string_view tagName,
                                              const std::string& caption = {});
    // Direction 0 is vertical, 1 horizontal. Lists have no scrollbar.
    Ref<NewDialogScrollComponent> prepareAndInstallScrollComponent(const std::string& linkage, int frameNumber = 1,
                                                                   int scrollDirection = 0, int partitions = 1,
                                                                   int zindex = -1);

    Component prepareAndInstallTextBox(std::string_view containerElementTag, const std::string& textFieldLinkage,
                                       const Lines& textArray);
    // The leading is the room between one bullet's lines and the next's.
    Ref<NewBulletTextBox> prepareAndInstallBulletTextBoxWithTag(std::string_view containerElementTag,
                                                                const std::string& textFieldLinkage,
                                                                const Lines& textArray,
                                                                int leading = NewTextBox::DEFAULT_LEADING);
    Ref<NewBulletTextBox> prepareAndInstallBulletTextBox(const Rect& bounds, Point position,
                                                         const std::string& textFieldLinkage, const Lines& textArray,
                                                         int leading = NewTextBox::DEFAULT_LEADING);
    // The texts are by field name.
    Ref<MultipartTextField> prepareAndInstallMultipartTextField(std::string_view linkage,
                                                                const std::map<std::string, std::string>& strings,
                                                                std::string_view tagName = {}, int zindex = -1);
    // A text that can change, made from a field of the clip, and placed like it unless a record is given.
    Ref<GlimTextRendered> createLiveTextField(std::string_view linkage, std::string_view elementName,
                                              const clips::Frame& frame = 1,
                                              const NewDialogElementInfo* elementInfo = nullptr);
    Ref<GlimTextRendered> createAndInstallLiveTextField(std::string_view linkage, std::string_view elementName,
                                                        const clips::Frame& frame = 1,
                                                        const NewDialogElementInfo* elementInfo = nullptr);

    // Replaces any group of that name. The style is one of NewLightGroup's; 4 keeps all bulbs lit.
    Ref<NewLightGroup> createLightGroup(const std::string& groupName, int animationStyle = 4);
    Ref<NewLightGroup> getLightGroup(const std::string& groupName) const;

    // The bulbs are dark while another dialog lies on top. Overrides call the base.
    void onGotFocus() override;
    void onLostFocus() override;
    void cleanup() override;

    // The lists of bullets installed, in their order.
    const std::vector<Ref<NewBulletTextBox>>& bulletTextBoxes() const { return _bulletTextBoxComponentsAdded; }

protected:
    void install(const Ref<GlimElement>& element, int zindex);

    std::vector<Ref<GlimTextureAtlas>> _textureAtlas;
    std::vector<Ref<ButtonBase>> _buttonsAdded;
    std::vector<Ref<NewCheckBox>> _checkboxesAdded;
    std::vector<Ref<NewDialogScrollComponent>> _scrollComponentsAdded;
    std::vector<Ref<NewBulletTextBox>> _bulletTextBoxComponentsAdded;
    std::map<std::string, NewDialogElementInfo, std::less<>> _componentPositionsDictionary;

private:
    const NewDialogElementInfo& recordOrOrigin(std::string_view tagName);

    std::map<std::string, Ref<NewLightGroup>> _lightGroups;
};
