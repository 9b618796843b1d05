// The stock dialog styles, and reading one from the data blocks of a layout clip.
#include "pelmo/ui/dialogs/NewDialogStyle.h"

#include "base/Log.h"
#include "platform/clips/Library.h"

#include <algorithm>

namespace {

// Turns the data blocks of a layout clip into a dialog style, and a frame style into the clip that
// draws it. The clip is set to the wanted frame first, since that frame decides which blocks are
// read. Missing or unknown data falls back to defaults, with a log line in some cases, so a style
// always comes back.
struct Background {
    DialogFrameStyle style;
    std::string_view name;
    std::string_view clip;
};

using enum DialogFrameStyle;
// Searched by name when a block is read and by style when the background is made. The first match
// wins, so rows that share a style, as "med" and "medium", should name the same clip. Each style
// in use needs a row, as backgroundClip takes the found row without checking for the end.
constexpr Background BACKGROUNDS[] = {
    {LARGE_DIALOG_FRAME, "large", "link_dialogBase_lg"},
    {MEDIUM_DIALOG_FRAME, "med", "link_dialogBase_med"},
    {MEDIUM_DIALOG_FRAME, "medium", "link_dialogBase_med"},
    {SMALL_DIALOG_FRAME, "small", "link_dialogBase_sm"},
    {LARGE_SCROLL_FRAME, "large_scroll", "link_dialogScroll_med"},
    {MEDIUM_SCROLL_FRAME, "med_scroll", "link_dialogBase_med"},
    {MEDIUM_SCROLL_FRAME, "medium_scroll", "link_dialogBase_med"},
    {SMALL_SCROLL_FRAME, "small_scroll", "link_dialogScroll_med"},
    {LARGE_LEGACY_DIALOG_FRAME, "large_legacy", "link_dialogBase_lg"},
    {LARGE_LEGACY_SCROLL_FRAME, "large_legacy_scroll", "link_dialogBase_lg"},
    {TUTORIAL_DROPDOWN_FRAME, "tutorial_dropdown", "link_slideIn"},
    {STORE_TUTORIAL_FRAME, "store_tutorial", "link_tutorialTapHere"},
};

NewDialogStyle smallPopup(int frame, bool lights) {
    return {.dialogFrameStyle = SMALL_DIALOG_FRAME,
            .backgroundFrameNumber = frame,
            .showBorderLights = lights,
            .showInfoButton = false,
            .closeOpenDialogs = false};
}

// The block named after the current frame's own label, else after its number, else the plain one.
const Value& blockInForce(const clips::MovieClip& clip, const std::string& name) {
    for (const auto& label : clip.labels()) {
        const Value& block = clip.data(name + "_" + label.name);
        if (label.frame == clip.currentFrame() && block.isSet()) return block;
    }
    const Value& numbered = clip.data(name + "_" + std::to_string(clip.currentFrame()));
    return numbered.isSet() ? numbered : clip.data(name);
}

DialogFrameStyle frameStyleNamed(const std::string& name) {
    const auto* found = std::ranges::find(BACKGROUNDS, name, &Background::name);
    if (found != std::end(BACKGROUNDS)) return found->style;
    Log::debug("INVALID DIALOG BACKGROUND STYLE - " + name);
    return MEDIUM_DIALOG_FRAME;
}

NewDialogStyle readStyle(const Value& block) {
    NewDialogStyle style;
    style.dialogFrameStyle = frameStyleNamed(block["backgroundStyle"].asString("medium"));
    style.backgroundFrameNumber = block["backgroundFrame"].asString("1");
    // Left empty without the key, and then createDialog uses the ordinary frame on wide screens
    // too.
    if (block.has("backgroundFrameWide")) style.backgroundFrameNumberWide = block["backgroundFrameWide"].asString();
    style.showBorderLights = block["showLights"].asBool(true);
    style.showInfoButton = block["showInfoButton"].asBool(true);
    style.showCloseButton = block["showCloseButton"].asBool(true);
    // The key showRedStripe counts only where showRedTrim is absent; with neither, the trim shows.
    style.showRedTrim = block["showRedTrim"].asBool(block["showRedStripe"].asBool(true));
    style.darkenBehindDialog = block["darkenBehindDialog"].asBool();
    style.closeOpenDialogs = !block["isPopup"].asBool();
    style.showTitle = block["showTitle"].asBool(true);
    style.scrollbarStyle = block["scrollbarStyle"].asString();
    style.verticalOffset = block["verticalOffset"].asInt();
    style.horizontalOffset = block["horizontalOffset"].asInt();
    // Stands last because it overrides flags read above: a block with showCloseButton true still
    // gets no close button. The presence of the key, not its value, clears these four.
    if (block.has("isSibling")) {
        style.isSibling = block["isSibling"].asBool();
        style.closeOpenDialogs = style.darkenBehindDialog = style.showCloseButton = style.showInfoButton = false;
    }
    return style;
}

// Empty for no effect or an unsupported one, and createDialog then adds no rays.
std::optional<NewRayEffectStyle> readEffect(const Value& block) {
    if (!block.has("effect")) return {};
    const std::string effect = block["effect"].asString();
    if (effect == "rays") return NewRayEffectStyle::createRayEffectStyleFromScript(block);
    Log::debug("NewDialogStyle - effect not supported: " + effect);
    return {};
}

} // namespace

const NewDialogStyle NewDialogStyle::Popup_1 = smallPopup(1, true);
const NewDialogStyle NewDialogStyle::Legacy_Popup = smallPopup(4, false);

NewDialogStyle NewDialogStyle::createDialogStyleFromMovieClip(std::string_view linkage, const clips::Frame& frame) {
    Ref<clips::MovieClip> clip;
    try {
        clip = clips::Library::create(linkage, 1);
    } catch (const clips::ClipError& error) {
        Log::warning(std::string("NewDialogStyle - could not read the clip's parameters: ") + error.what());
        // A clip that cannot be made gives the style's own member defaults, without passing
        // through readStyle.
        return {};
    }
    if (clip->hasFrame(frame)) {
        clip->gotoAndStop(frame);
    } else {
        // The clip stays on frame 1, where it was created, so the style of that frame is used.
        Log::debug("NewDialogStyle - frame does not exist " + frame.toString());
    }

    const Value& block = blockInForce(*clip, "dialogStyle");
    if (!block.isSet()) Log::debug("NewDialogStyle - could not find dialogStyle code block");
    NewDialogStyle style = readStyle(block);
    // Looked up apart from the style, so a frame with its own dialogStyle block can still take the
    // plain effect block.
    style.dialogEffectStyle = readEffect(blockInForce(*clip, "dialogEffectStyle"));
    return style;
}

std::string_view NewDialogStyle::backgroundClip() const {
    return std::ranges::find(BACKGROUNDS, dialogFrameStyle, &Background::style)->clip;
}
