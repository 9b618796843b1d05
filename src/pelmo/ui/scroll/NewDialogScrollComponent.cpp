// A dialog's scrolling list, built from a clip.
#include "pelmo/ui/scroll/NewDialogScrollComponent.h"

#include "glimmet/GlimUtils.h"
#include "pelmo/ui/dialogs/ClipLayout.h"
#include "platform/clips/MovieClip.h"

namespace {

constexpr int ATLAS_SIZE = 2048;

// Tries the bare name, then the name with the frame number, then with the frame label, and the
// first hit wins. On frame 2 labelled "wide", "inst_socket" is followed by "inst_socket_2" and
// "inst_socket_wide". Gives nothing if all three miss, so callers must check.
Ref<clips::DisplayObject> partOf(const clips::MovieClip& clip, const std::string& name) {
    for (const std::string& candidate :
         {name, name + "_" + std::to_string(clip.currentFrame()), name + "_" + clip.currentLabel()}) {
        if (const auto part = clip.find(candidate)) return part;
    }
    return {};
}

// Gives only the window's size, with its corner at 0, 0. The constructor moves the window to its
// place afterwards with placeWindow.
Rect windowOf(const Ref<clips::MovieClip>& clip) {
    const auto part = partOf(*clip, "inst_scissorRect");
    return part ? Rect{0, 0, part->width(), part->height()} : Rect{0, 0, clip->width(), clip->height()};
}

} // namespace

NewDialogScrollComponent::NewDialogScrollComponent(std::string_view linkage, const clips::Frame& frame,
                                                   int scrollDirection, int numPartitions)
    : NewDialogScrollComponent(ClipLayout::createClip(linkage, frame), scrollDirection, numPartitions) {}

NewDialogScrollComponent::NewDialogScrollComponent(const Ref<clips::MovieClip>& clip, int scrollDirection,
                                                   int numPartitions)
    : ScrollContainer(windowOf(clip), scrollDirection, {}, numPartitions) {
    const auto window = partOf(*clip, "inst_scissorRect");
    placeWindow(window ? window->position() : clip->bounds().topLeft());

    const auto socket = partOf(*clip, "inst_socket");
    std::vector<std::string> names;
    for (const auto& part : {socket, partOf(*clip, "inst_scrollMask")}) {
        if (part) names.push_back(part->name());
    }
    // With neither picture there is nothing to draw, and _atlas stays empty, which cleanup allows
    // for.
    if (names.empty()) return;

    const auto pictures = GlimUtils::spriteToGlimElement(clip, names, ATLAS_SIZE, ATLAS_SIZE, ATLAS_SIZE);
    for (const std::string& name : names) {
        const auto image = pictures->findChildByName(name).as<GlimImage>();
        if (!image) continue;
        const bool isSocket = socket && name == socket->name();
        // The base constructor has already added the window, so index 0 puts the socket beneath
        // the list and the mask goes on top. The mask must not be interactive, or it would take
        // the presses meant for the items.
        addChildAt(image, isSocket ? 0 : numChildren())->setInteractive(isSocket);
        _atlas = image->texture()->atlas();
    }
}

// The pictures leave the container before the atlas that holds their texture is disposed. Emptying
// _atlas first keeps a second cleanup from disposing it twice.
void NewDialogScrollComponent::cleanup() {
    ScrollContainer::cleanup();
    removeChildren();
    if (_atlas) std::exchange(_atlas, {})->dispose();
}
