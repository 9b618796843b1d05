#include "ScreenEdges.h"

#include "glimmet/GlimStage.h"
#include "glimmet/GlimTracker.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/elements/GlimMovie.h"
#include "pelmo/table/carousel/DropdownSign.h"
#include "pelmo/ui/dialogs/NewDialogBase.h"
#include "pelmo/ui/scroll/ScrollContainer.h"
#include "platform/App.h"

#include <fmt/format.h>

namespace {

constexpr double INVISIBLE_ALPHA = 0.01;
// Less than this past an edge is a rounding of the layout, not a panel that runs off.
constexpr double SLACK = 1;
constexpr double HALF_PIXEL = 0.5;

// What the element and those below it draw, in window pixels, as far as the scissors of their containers let it show.
Rect drawnBox(const GlimElement& element) {
    if (!element.visible() || element.alpha() < INVISIBLE_ALPHA) return {};
    if (const auto* image = dynamic_cast<const GlimImage*>(&element)) return image->getBounds();
    if (const auto* movie = dynamic_cast<const GlimMovie*>(&element); movie && movie->currentTexture()) {
        return movie->currentTexture()->getBounds(movie->localToGlobalTransform());
    }
    const auto* container = dynamic_cast<const GlimElementContainer*>(&element);
    if (!container) return {};
    Rect box;
    for (const auto& child : container->children()) box = box.united(drawnBox(*child));
    if (const auto& scissor = container->scissorRect(); scissor && !box.isEmpty()) {
        const double scale = GlimStage::current()->scaleY();
        box = box.intersection(Matrix::scaling(scale, scale).transformBounds(*scissor));
    }
    return box;
}

// Each panel that shows below the element, but for those in a scrolling list: the dialogs and the table's hints.
void collectPanels(const GlimElement& element, std::vector<const GlimElement*>& dialogs) {
    if (!element.visible() || element.alpha() < INVISIBLE_ALPHA || dynamic_cast<const ScrollContainer*>(&element))
        return;
    if (dynamic_cast<const DropdownSign*>(&element)) return dialogs.push_back(&element);
    if (const auto* dialog = dynamic_cast<const DialogBase*>(&element)) {
        // A frame's picture holds room for its shadow and its title: only the panels drawn of their own art are
        // measured by what they draw.
        if (!dynamic_cast<const NewDialogBase*>(dialog)) dialogs.push_back(dialog);
        return;
    }
    if (const auto* container = dynamic_cast<const GlimElementContainer*>(&element)) {
        for (const auto& child : container->children()) collectPanels(*child, dialogs);
    }
}

// Each dialog that shows below the element, in a scrolling list too.
void collectDialogs(const GlimElement& element, std::vector<const GlimElement*>& dialogs) {
    if (!element.visible() || element.alpha() < INVISIBLE_ALPHA) return;
    if (dynamic_cast<const DialogBase*>(&element)) return dialogs.push_back(&element);
    if (const auto* container = dynamic_cast<const GlimElementContainer*>(&element)) {
        for (const auto& child : container->children()) collectDialogs(*child, dialogs);
    }
}

} // namespace

std::string dialogsPeekingIn() {
    const Rect window{0, 0, 1.0 * platform::stageWidth(), 1.0 * platform::stageHeight()};
    std::vector<const GlimElement*> dialogs;
    if (const Ref<GlimStage> stage = GlimStage::current()) collectDialogs(*stage, dialogs);
    std::string faults;
    for (const GlimElement* dialog : dialogs) {
        const Rect box = drawnBox(*dialog);
        // A sliver thinner than half a pixel holds no pixel's middle, and shows nothing: a card waiting at the edge.
        const Rect shown = box.intersection(window);
        if (shown.width < HALF_PIXEL || shown.height < HALF_PIXEL || window.contains(box.center())) continue;
        faults += fmt::format("{}{} peeks in at ({}, {}) to ({}, {})", faults.empty() ? "" : "; ",
                              GlimTracker::className(*dialog), std::lround(box.x), std::lround(box.y),
                              std::lround(box.right()), std::lround(box.bottom()));
    }
    return faults;
}

std::string panelsPastTheEdges() {
    const Rect window{0, 0, 1.0 * platform::stageWidth(), 1.0 * platform::stageHeight()};
    std::vector<const GlimElement*> dialogs;
    if (const Ref<GlimStage> stage = GlimStage::current()) collectPanels(*stage, dialogs);
    std::string faults;
    for (const GlimElement* dialog : dialogs) {
        const Rect box = drawnBox(*dialog);
        // One waiting wholly out of sight, as a hint above the screen does, is not shown.
        if (box.isEmpty() || box.intersection(window).isEmpty()) continue;
        const double left = window.x - box.x;
        const double top = window.y - box.y;
        const double right = box.right() - window.right();
        const double bottom = box.bottom() - window.bottom();
        std::string past;
        for (const auto& [edge, by] : {std::pair{"left", left}, {"top", top}, {"right", right}, {"bottom", bottom}}) {
            if (by > SLACK)
                past += fmt::format("{}{} px past the {} edge", past.empty() ? "" : ", ", std::lround(by), edge);
        }
        if (!past.empty())
            faults += fmt::format("{}{}: {}", faults.empty() ? "" : "; ", GlimTracker::className(*dialog), past);
    }
    return faults;
}
