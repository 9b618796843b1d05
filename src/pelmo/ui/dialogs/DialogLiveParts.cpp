// A dialog's buttons, texts, lists and lights, from their making to their release.
#include "glimmet/text/GlimTextRendered.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "pelmo/ui/dialogs/DialogComponents.h"
#include "pelmo/ui/scroll/NewDialogScrollComponent.h"
#include "pelmo/ui/widgets/ButtonUtils.h"
#include "pelmo/ui/widgets/MultipartTextField.h"
#include "pelmo/ui/widgets/NewCheckBox.h"
#include "pelmo/ui/widgets/NewLightGroup.h"
#include "pelmo/ui/widgets/NewTextBox.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/TextField.h"

#include <fmt/ranges.h>

// Turns recorded tags, clips and strings into live elements of the dialog and releases them again.
// A maker that is given a tag takes the element's place from the position records, so those must
// be read first. Buttons, check boxes, lists and bullet boxes are also kept in member lists, and
// light groups in a map by name. The focus handlers walk that map to start or darken the bulbs,
// and `cleanup` empties the lists, the map and the records together.
Ref<ButtonBase> DialogComponents::prepareAndInstallButton(std::string_view linkage, std::string_view tagName,
                                                          const TapCallback& onClick, const clips::Frame& frame,
                                                          int zindex) {
    const std::string tag(tagName);
    // Hides the part named by the tag in the button's own picture. The tag is passed as well, so
    // the clip is drawn at the recorded scale, and only position and rotation are left to set
    // below.
    const auto texture = prepareComponent(linkage, frame, NewDialogModList().hideElement(tag), tagName);
    auto button = ButtonUtils::vaveImageToButton(make<GlimImage>(texture), onClick);
    button->setName(tag);
    // The button's offsets are added to the recorded place: a part at (100, 40) with offsets of
    // (12, 8) puts the button at (112, 48).
    button->setPosition(getElementPosition(tag) + Point{button->offsetX(), button->offsetY()});
    button->setRotation(recordOrOrigin(tag).rotation);
    install(button, zindex);
    _buttonsAdded.push_back(button);
    return button;
}

// The button is registered here, before it has a parent, so `cleanup` also reaches one that the
// caller never adds to the dialog. An unrecorded tag returns early, with nothing made or
// registered.
Ref<StretchableButton> DialogComponents::prepareStretchableButton(std::string_view tagName, const TapCallback& onClick,
                                                                  const std::string& caption,
                                                                  const StretchableButton::Options& options) {
    const auto* info = getElementInfo(tagName);
    if (!info) return {};
    auto button = make<StretchableButton>(*info, caption, onClick, options);
    button->setName(std::string(tagName));
    _buttonsAdded.emplace_back(button);
    return button;
}

Ref<StretchableButton> DialogComponents::prepareAndInstallStretchableButton(std::string_view tagName,
                                                                            const TapCallback& onClick,
                                                                            const std::string& caption,
                                                                            const StretchableButton::Options& options) {
    auto button = prepareStretchableButton(tagName, onClick, caption, options);
    // A tag without a record yields a null button, which is kept from `addChild` and handed on for
    // the caller to check.
    if (button) addChild(button);
    return button;
}

Ref<NewCheckBox> DialogComponents::createAndInstallCheckbox(const std::string& linkage, std::string_view tagName,
                                                            const std::string& caption) {
    auto checkBox = addChild(make<NewCheckBox>(linkage, caption));
    checkBox->setName(std::string(tagName));
    layoutComponentFromInstance(checkBox, tagName);
    _checkboxesAdded.push_back(checkBox);
    return checkBox;
}

// Takes no tag and sets no position: only the depth among the dialog's children is chosen here.
Ref<NewDialogScrollComponent> DialogComponents::prepareAndInstallScrollComponent(const std::string& linkage,
                                                                                 int frameNumber, int scrollDirection,
                                                                                 int partitions, int zindex) {
    auto list = make<NewDialogScrollComponent>(linkage, frameNumber, scrollDirection, partitions);
    install(list, zindex);
    _scrollComponentsAdded.push_back(list);
    return list;
}

DialogComponents::Component DialogComponents::prepareAndInstallTextBox(std::string_view containerElementTag,
                                                                       const std::string& textFieldLinkage,
                                                                       const Lines& textArray) {
    const Rect box = getElementBounds(containerElementTag);
    // The text box is a temporary that is gone once its texture is installed. `autoreleaseTexture`
    // leaves the atlas to the dialog's `cleanup`, and as no record is passed, the place has to be
    // set below.
    auto component = installComponent(autoreleaseTexture(NewTextBox(box, textFieldLinkage, textArray).createTexture()));
    if (!component) return {};
    component->setPosition(box.topLeft());
    // The lines "Play" and "Win" give the label "Play / Win".
    component->setLabel(fmt::to_string(fmt::join(textArray, " / ")));
    return component;
}

// The recorded bounds serve twice, as the box to fill and, by their corner, as the place: bounds
// that start at (30, 50) put the component at (30, 50).
Ref<NewBulletTextBox> DialogComponents::prepareAndInstallBulletTextBoxWithTag(std::string_view containerElementTag,
                                                                              const std::string& textFieldLinkage,
                                                                              const Lines& textArray, int leading) {
    const Rect box = getElementBounds(containerElementTag);
    return prepareAndInstallBulletTextBox(box, box.topLeft(), textFieldLinkage, textArray, leading);
}

Ref<NewBulletTextBox> DialogComponents::prepareAndInstallBulletTextBox(const Rect& bounds, Point position,
                                                                       const std::string& textFieldLinkage,
                                                                       const Lines& textArray, int leading) {
    auto box = make<NewBulletTextBox>(bounds, textFieldLinkage, textArray, leading);
    // The box itself is kept, not just its texture, because it takes lights below and `cleanup`
    // has to be called on it.
    _bulletTextBoxComponentsAdded.push_back(box);
    const auto component = installComponent(autoreleaseTexture(box->createTexture()));
    component->setPosition(position);
    component->setLabel(fmt::to_string(fmt::join(textArray, " / ")));
    box->addLights(createLightGroup(NewBulletTextBox::LIGHT_GROUP, NewLightGroup::BULB_ANIMATION_OFF), component);
    return box;
}

// The field goes into none of the lists that `cleanup` walks; the dialog holds it as a child only.
// The same is true of live text fields.
Ref<MultipartTextField> DialogComponents::prepareAndInstallMultipartTextField(
    std::string_view linkage, const std::map<std::string, std::string>& strings, std::string_view tagName, int zindex) {
    auto field = make<MultipartTextField>(createClip(linkage), strings);
    layoutComponentFromInstance(field, tagName);
    install(field, zindex);
    return field;
}

// The clip is only a source, made at the given frame to read the field from, so the field must
// exist on that frame. The caller has to add the text, or use the installing variant.
Ref<GlimTextRendered> DialogComponents::createLiveTextField(std::string_view linkage, std::string_view elementName,
                                                            const clips::Frame& frame,
                                                            const NewDialogElementInfo* elementInfo) {
    const auto clip = createClip(linkage, frame);
    auto text = GlimTextRendered::fromTextField(clip->field(elementName));
    text->setName(std::string(elementName));
    layoutComponent(text, elementInfo);
    return text;
}

Ref<GlimTextRendered> DialogComponents::createAndInstallLiveTextField(std::string_view linkage,
                                                                      std::string_view elementName,
                                                                      const clips::Frame& frame,
                                                                      const NewDialogElementInfo* elementInfo) {
    return addChild(createLiveTextField(linkage, elementName, frame, elementInfo));
}

Ref<NewLightGroup> DialogComponents::createLightGroup(const std::string& groupName, int animationStyle) {
    // For a new name this inserts a null entry, which is filled before returning. For a known name
    // the old group is cleaned up first, so a reference to it that was kept elsewhere is then to a
    // dead group.
    Ref<NewLightGroup>& group = _lightGroups[groupName];
    if (group) group->cleanup();
    group = make<NewLightGroup>(animationStyle);
    return group;
}

Ref<NewLightGroup> DialogComponents::getLightGroup(const std::string& groupName) const {
    // Looks up without inserting: a null entry left in the map would be dereferenced by the focus
    // handlers and `cleanup`.
    const auto found = _lightGroups.find(groupName);
    return found == _lightGroups.end() ? nullptr : found->second;
}

void DialogComponents::onGotFocus() {
    for (const auto& [groupName, group] : _lightGroups) group->startBulbAnimations();
}

void DialogComponents::onLostFocus() {
    for (const auto& [groupName, group] : _lightGroups) group->allLightsOff();
}

void DialogComponents::cleanup() {
    // Holds the dialog until the end of the method, as the calls below may drop the last other
    // reference to it while its members are still in use.
    const Ref<DialogComponents> self = this;
    DialogBase::cleanup();
    // Each container is emptied before its elements are cleaned up, so a call that comes back into
    // the dialog cannot disturb the loop, and a second `cleanup` finds nothing to release twice.
    for (const auto& button : std::exchange(_buttonsAdded, {})) button->cleanup();
    for (const auto& box : std::exchange(_checkboxesAdded, {})) box->cleanup();
    for (const auto& list : std::exchange(_scrollComponentsAdded, {})) list->cleanup();
    for (const auto& atlas : std::exchange(_textureAtlas, {})) atlas->dispose();
    for (const auto& [groupName, group] : std::exchange(_lightGroups, {})) group->cleanup();
    for (const auto& box : std::exchange(_bulletTextBoxComponentsAdded, {})) box->cleanup();
    _componentPositionsDictionary.clear();
}
