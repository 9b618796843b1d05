// A dialog's recorded places and its rasterised pictures.
#include "pelmo/ui/dialogs/DialogComponents.h"

#include "base/Log.h"
#include "base/Numbers.h"
#include "glimmet/GlimUtils.h"
#include "platform/clips/Library.h"
#include "zeph/UtilDisplay.h"

#include <algorithm>

namespace {

// The words of a picture, by which a scripted run can find it.
std::string wordsOf(const NewDialogModList& mods) {
    std::string words;
    // Two texts "Play" and "Later" become "Play / Later"; without any text the result is empty.
    for (const auto& [path, text] : mods.textDictionary()) words += (words.empty() ? "" : " / ") + text;
    return words;
}

void nestInside(GlimElement& element, const NewDialogElementInfo& ancestor) {
    // A part at (10, 5) in an ancestor at (100, 40) comes to (110, 45), and scales of 0.5 and 2
    // give 1. The rotation is left as it was.
    element.setPosition(element.position() + ancestor.position());
    element.setScale(element.scaleX() * ancestor.scale().x, element.scaleY() * ancestor.scale().y);
}

} // namespace

void DialogComponents::readComponentPositionsFromMovieClip(std::string_view linkage, const Lines& componentTags,
                                                           const clips::Frame& frame,
                                                           const NewDialogModList& framesModList) {
    const auto clip = createClip(linkage, frame);
    // The changes come before the reading, so the recorded places are those of the altered clip.
    applyFrameChanges(clip, framesModList);
    // Without tags the whole tree of named parts is recorded. With tags only these are, each under
    // the tag as written and over any earlier record; a tag without a part is passed over.
    if (componentTags.empty()) return readComponentPositions(clip);
    for (const auto& tag : componentTags) {
        if (const auto part = findPart(*clip, tag)) _componentPositionsDictionary[tag] = createElementInfo(part);
    }
}

void DialogComponents::readComponentPositions(const Ref<clips::MovieClip>& clip, const std::string& rootName,
                                              bool overwrite) {
    for (const auto& part : clip->children()) {
        // An unnamed part is skipped together with all that lies in it, as no path could lead
        // there.
        if (!isNamedPart(*part)) continue;
        const std::string path = rootName.empty() ? part->name() : rootName + "." + part->name();
        const bool taken = !overwrite && _componentPositionsDictionary.contains(path);
        // When earlier records are to be kept, a path already taken gets the frame as a suffix: a
        // second "panel" read on frame 2 is stored as "panel_frame2". The parts in it are read
        // under the plain path, and each is tested for itself.
        const std::string key = taken ? path + "_frame" + std::to_string(clip->currentFrame()) : path;
        _componentPositionsDictionary[key] = NewDialogElementInfo(*part, rootName);
        if (const auto nested = part.as<clips::MovieClip>()) readComponentPositions(nested, path, overwrite);
    }
}

NewDialogElementInfo* DialogComponents::getElementInfo(std::string_view tagName) {
    const auto found = _componentPositionsDictionary.find(tagName);
    // Points at the record itself, so a mark set through it, such as `prescaled`, is there for
    // later users of the tag.
    return found == _componentPositionsDictionary.end() ? nullptr : &found->second;
}

const NewDialogElementInfo& DialogComponents::recordOrOrigin(std::string_view tagName) {
    // Stands in for tags without a record, so the getters below answer with the values of a
    // default record instead of failing.
    static const NewDialogElementInfo origin;
    const auto* info = getElementInfo(tagName);
    return info ? *info : origin;
}

Rect DialogComponents::getElementBounds(std::string_view tagName) {
    return recordOrOrigin(tagName).bounds;
}

Point DialogComponents::getElementPosition(std::string_view tagName) {
    return recordOrOrigin(tagName).position();
}

Point DialogComponents::getElementSize(std::string_view tagName) {
    return recordOrOrigin(tagName).dimension();
}

Point DialogComponents::getElementScale(std::string_view tagName) {
    return recordOrOrigin(tagName).scale();
}

int DialogComponents::getElementRotation(std::string_view tagName) {
    return toInt(recordOrOrigin(tagName).rotation);
}

void DialogComponents::layoutComponentFromInstance(const Ref<GlimElement>& component, std::string_view tagName) {
    layoutComponent(component, getElementInfo(tagName));
}

void DialogComponents::resolveNestedComponentLayout(const Ref<GlimElement>& component, std::string_view tagName,
                                                    std::string_view targetTagName) {
    const auto* info = getElementInfo(tagName);
    // The component keeps the place, scale and rotation it had.
    if (!info) return Log::debug("No place is recorded for " + std::string(tagName));
    setElementPosition(component, info->position());
    setElementScale(component, info->scale());
    setElementRotation(component, info->rotation);

    // Climbs from parent to parent, adding each one's place and scale, up to and including the
    // target. For "a.b.c" it adds "a.b" and then "a", and it ends at a parent that has no record.
    while (const auto* ancestor = getElementInfo(info->parent)) {
        nestInside(*component, *ancestor);
        if (info->parent == targetTagName) return;
        info = ancestor;
    }
    // Reached when the target was not among the ancestors: it is then taken as one more level
    // around them, if it has a record.
    if (const auto* target = getElementInfo(targetTagName)) nestInside(*component, *target);
}

void DialogComponents::resolveHorizontallyFlippedComponentLayout(const Ref<GlimElement>& component,
                                                                 std::string_view tagName,
                                                                 std::string_view parentTagName) {
    const auto& info = recordOrOrigin(tagName);
    if (parentTagName.empty()) parentTagName = info.parent;
    // A part at the top level has no parent to be mirrored in, and is left untouched.
    if (parentTagName.empty()) return;
    // Works from the component's present x, so the component must have been laid out before, and a
    // second call would move it again. With x 300, a parent 200 wide and bounds starting at 20, it
    // comes to 300 - 220 = 80.
    component->setX(component->x() - (getElementSize(parentTagName).x + info.bounds.x));
    component->setRotation(0);
}

void DialogComponents::addChildToComponent(const Ref<GlimElement>& child, std::string_view tag, const Component& parent,
                                           int zindex) {
    // The child joins the container and not its image, so the image's own offset within the
    // container is added.
    child->setPosition(getElementPosition(tag) + getImageFromComponent(parent)->position());
    setElementScale(child, getElementScale(tag));
    parent->addChildAt(child, zindex < 0 ? parent->numChildren() : zindex);
}

Ref<GlimTexture> DialogComponents::prepareComponent(std::string_view linkage, const clips::Frame& frame,
                                                    const NewDialogModList& modsList, NewDialogElementInfo* info) {
    return prepareComponentFromMovieClip(clips::Library::create(linkage), frame, info, modsList);
}

Ref<GlimTexture> DialogComponents::prepareComponent(std::string_view linkage, const clips::Frame& frame,
                                                    const NewDialogModList& modsList, std::string_view tagName) {
    // Because the record is looked up and passed on, the picture is drawn at the recorded scale
    // and the record is marked as prescaled.
    return prepareComponent(linkage, frame, modsList, getElementInfo(tagName));
}

Ref<GlimTexture> DialogComponents::prepareComponentFromMovieClip(const Ref<clips::MovieClip>& clip,
                                                                 const clips::Frame& frame, NewDialogElementInfo* info,
                                                                 const NewDialogModList& modsList) {
    // The order matters: frame, scale and changes must all be in place before the clip is turned
    // into a texture, as nothing done to the clip later shows in the picture.
    goToFrame(*clip, frame);
    Util::stopAll(clip);
    if (info) {
        clip->setScaleX(info->scale().x);
        clip->setScaleY(info->scale().y);
        // Records that the scale is already in the picture's pixels, for the layout that follows.
        info->prescaled = true;
    }
    applyModList(clip, modsList);
    return autoreleaseTexture(GlimUtils::displayObjectToTexture(clip));
}

Ref<GlimTexture> DialogComponents::autoreleaseTexture(const Ref<GlimTexture>& texture) {
    // Keeps the atlas so that `removeComponent` can dispose it. The first one listed is taken for
    // the background's, so the background has to be prepared before any other picture.
    if (texture) _textureAtlas.push_back(texture->atlas());
    return texture;
}

void DialogComponents::install(const Ref<GlimElement>& element, int zindex) {
    // With three children, both -1 and 7 put the element at index 3, on top; an index past the end
    // is cut down to the last place.
    addChildAt(element, zindex < 0 ? numChildren() : std::min(zindex, numChildren()));
}

DialogComponents::Component DialogComponents::installComponent(const Ref<GlimTexture>& texture,
                                                               const NewDialogElementInfo* elementInfo, int zindex) {
    if (!texture) return {};
    auto component = make<GlimElementContainer>();
    // The image is the container's first child, which is where `getImageFromComponent` looks for
    // it.
    component->addChild(make<GlimImage>(texture));
    layoutComponent(component, elementInfo);
    install(component, zindex);
    return component;
}

void DialogComponents::installComponentMultiple(const Ref<GlimTexture>& texture,
                                                const std::vector<const NewDialogElementInfo*>& positions) {
    // All the copies draw from one texture, so its atlas must last as long as any of them is
    // shown.
    for (const auto* info : positions) installComponent(texture, info);
}

DialogComponents::Component DialogComponents::prepareAndInstallComponent(std::string_view linkage,
                                                                         std::string_view tagName,
                                                                         const clips::Frame& frame,
                                                                         const NewDialogModList& modsList, int zindex) {
    // One pointer serves both steps, so the layout sees the `prescaled` mark that the preparation
    // has just set.
    auto* info = getElementInfo(tagName);
    auto component = installComponent(prepareComponent(linkage, frame, modsList, info), info, zindex);
    // Without a tag the linkage serves as the name.
    component->setName(std::string(tagName.empty() ? linkage : tagName));
    component->setLabel(wordsOf(modsList));
    component->setInteractive(false);
    return component;
}

DialogComponents::Component DialogComponents::replaceComponent(const Component& component, std::string_view linkage,
                                                               std::string_view tagName, const clips::Frame& frame,
                                                               const NewDialogModList& modsList) {
    // The old component goes first and yields its index, so the successor stands at the same depth
    // among its siblings. A negative index means that it was not on display, and nothing is put in
    // its place.
    const int index = removeComponent(component);
    if (index < 0) return {};
    auto successor = installComponent(prepareComponent(linkage, frame, modsList), getElementInfo(tagName), index);
    successor->setName(component->name());
    successor->setLabel(wordsOf(modsList));
    return successor;
}

int DialogComponents::removeComponent(const Component& element) {
    if (!element || !element->parent()) return -1;
    // The index and the atlas are looked up while the component is still in its parent, as it has
    // no index there afterwards.
    const int index = element->parent()->getChildIndex(element);
    const auto owned = std::ranges::find(_textureAtlas, getTextureFromComponent(element)->atlas());
    element->removeFromParent();
    // The first atlas is the background's.
    if (owned != _textureAtlas.end() && owned != _textureAtlas.begin()) {
        (*owned)->dispose();
        // Dropped from the list along with the disposal, so that it is not disposed a second time
        // through it. An atlas that is not in the list is left alone.
        _textureAtlas.erase(owned);
    }
    return index;
}

Ref<GlimImage> DialogComponents::getImageFromComponent(const Component& component) {
    // Holds for components built by `installComponent`, and only while nothing has been inserted
    // beneath the image at index 0.
    return component->getChildAt(0).as<GlimImage>();
}

Ref<GlimTexture> DialogComponents::getTextureFromComponent(const Component& component) {
    return getImageFromComponent(component)->texture();
}
