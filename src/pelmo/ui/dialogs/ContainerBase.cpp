// Records and pictures of layout clips, for containers.
#include "pelmo/ui/dialogs/ContainerBase.h"

#include "base/Log.h"
#include "base/Text.h"
#include "glimmet/GlimUtils.h"
#include "pelmo/ui/dialogs/ClipLayout.h"

// Records where the named parts of a layout clip stand, and places pictures and elements by those
// records. The recursive storeTransforms fills _transforms under dotted paths,
// getTransformFromProperty reads it, and the setters apply a record to an element. A path must
// therefore be stored before createImage asks for it, or the image is left unplaced. The
// visibility functions work on the clip itself instead, so they have to run before it is turned
// into a texture. Once constructed, the container runs create() and then display().
void ContainerBase::afterConstruction() {
    create();
    display();
}

void ContainerBase::add(const Ref<GlimElement>& element) {
    if (element) addChild(element);
}

void ContainerBase::remove(const Ref<GlimElement>& element) {
    if (element) element->removeFromParent();
}

Ref<clips::MovieClip> ContainerBase::createMc(std::string_view base, const clips::Frame& frame) {
    return ClipLayout::createClip(base, frame);
}

Ref<GlimImage> ContainerBase::createImage(std::string_view base, std::string_view path, bool positionOnly,
                                          const clips::Frame& frame) const {
    const auto clip = createMc(base, 1);
    // A frame that the clip lacks is only logged, and the picture then shows frame 1. The frame
    // must be settled here, as the texture is made from the clip as it stands.
    if (clip->hasFrame(frame)) {
        clip->gotoAndStop(frame);
    } else {
        Log::debug("ContainerBase.createImage: Error setting frame");
    }
    auto image = make<GlimImage>(GlimUtils::displayObjectToTexture(clip));
    const auto place = positionOnly ? setPositionFromInfo : setTransformFromInfo;
    place(getTransformFromProperty(path), image);
    return image;
}

Ref<clips::DisplayObject> ContainerBase::getElement(const Ref<clips::MovieClip>& mc, std::string_view path) {
    Ref<clips::DisplayObject> part = mc;
    std::string walked;
    for (const auto& partName : Text::split(path, ".")) {
        // Grows with each step, so the log shows where the walk broke off: with no "title" in
        // "panel", the path "panel.title.icon" logs "panel.title.".
        walked += partName + ".";
        const auto holder = part.as<clips::Sprite>();
        part = holder ? holder->getChildByName(partName) : nullptr;
        if (part) continue;
        Log::debug("Error acquiring element: " + walked);
        return {};
    }
    return part;
}

bool ContainerBase::setElementVisibility(const Ref<clips::MovieClip>& mc, std::string_view path, bool visibility) {
    const auto part = getElement(mc, path);
    if (part) part->setVisible(visibility);
    // Tells whether the part was found, not whether its visibility changed.
    return static_cast<bool>(part);
}

bool ContainerBase::hideElement(const Ref<clips::MovieClip>& mc, std::string_view path) {
    return setElementVisibility(mc, path, false);
}

bool ContainerBase::showElement(const Ref<clips::MovieClip>& mc, std::string_view path) {
    return setElementVisibility(mc, path, true);
}

void ContainerBase::storeTransforms(const Ref<clips::MovieClip>& mc, const clips::Frame& frame,
                                    const std::string& root) {
    if (!mc) return;
    // The frame comes before the children are read, as it decides which are there. Nested clips
    // are sent to it too, but one that lacks the label stays on its own frame.
    if (!frame.isLabel() || mc->hasFrame(frame)) mc->gotoAndStop(frame);
    for (const auto& part : mc->children()) {
        if (!ClipLayout::isNamedPart(*part)) continue;
        const std::string path = root.empty() ? part->name() : root + "." + part->name();
        _transforms[path] = ClipLayout::createElementInfo(part);
        // Anything but a movie clip arrives empty and ends the recursion. Inside "panel", the part
        // "title" is stored as "panel.title"; storing a path again replaces its record.
        storeTransforms(part.as<clips::MovieClip>(), frame, path);
    }
}

// The pointer leads into the container's own records, so it must not outlive them. An unknown path
// gives null, which the setters take as nothing to do.
const NewDialogElementInfo* ContainerBase::getTransformFromProperty(std::string_view path) const {
    const auto found = _transforms.find(path);
    return found == _transforms.end() ? nullptr : &found->second;
}

void ContainerBase::setTransform(const Ref<clips::DisplayObject>& from, const Ref<GlimElement>& to) {
    if (!from) return;
    const NewDialogElementInfo info(*from);
    setTransformFromInfo(&info, to);
}

void ContainerBase::setPositionFromInfo(const NewDialogElementInfo* info, const Ref<GlimElement>& to) {
    if (info && to) to->setPosition(info->position());
}

void ContainerBase::setTransformFromInfo(const NewDialogElementInfo* info, const Ref<GlimElement>& to) {
    ClipLayout::layoutComponent(to, info);
}

void ContainerBase::setSizeFromInfo(const NewDialogElementInfo* info, const Ref<GlimImage>& to) {
    if (!info || !to || !to->texture()) return;
    to->setPosition(info->position());
    to->setRotation(info->rotation);
    // Stretches the texture to the recorded size, whatever scale the image had: bounds of 200 by
    // 50 and a texture of 100 by 100 give scales of 2 and 0.5.
    to->setScale(info->bounds.width / to->texture()->width(), info->bounds.height / to->texture()->height());
}
