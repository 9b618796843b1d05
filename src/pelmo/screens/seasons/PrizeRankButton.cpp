// One numbered button in the season dashboard's list of tiers.
#include "pelmo/screens/seasons/PrizeRankButton.h"

#include "pelmo/ui/dialogs/DialogComponents.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// Draws a tier's button as two stacked pictures, one plain and one with its highlight frame. The
// plain one is always there and takes the touches; selecting shows the highlighted one over it
// with a short pop, and deselecting hides it.
constexpr char BUTTON_CLIP[] = "link_megaTournee_btnArray";
constexpr std::array BUTTON_COLORS{2, 3, 4, 5, 6, 7, 8, 9, 10, 9, 8, 7, 6, 5, 4, 3, 2};

} // namespace

int PrizeRankButton::colorFrame(int tier) {
    // Tier 2 takes entry 0, frame 2; tier 10 takes entry 8, frame 10; tier 18 takes entry 16,
    // frame 2 again. Tier 19 wraps to entry 0, so two neighbours share frame 2.
    return tier <= 1 ? 1 : BUTTON_COLORS[(tier - 2) % BUTTON_COLORS.size()];
}

PrizeRankButton::PrizeRankButton(DialogComponents& dialog, int tier) {
    setName("tier" + std::to_string(tier));
    const int frame = colorFrame(tier);
    NewDialogModList mods;
    mods.setText("inst_text", std::to_string(tier));
    // Must be prepared before the next statement, since hideElement changes `mods` itself.
    const auto highlighted = dialog.prepareComponent(BUTTON_CLIP, frame, mods);
    const auto plain =
        dialog.prepareComponent(BUTTON_CLIP, frame, mods.hideElement("inst_frame_" + std::to_string(frame)));

    addImage(plain, SIZE.x / 2, SIZE.y / 2)->setInteractive(true);
    _foregroundFrame = addImage(highlighted, SIZE.x / 2, SIZE.y / 2);
    _foregroundFrame->setVisible(false);
}

void PrizeRankButton::onButtonSelected() {
    _foregroundFrame->setVisible(true);
    if (const auto running = _clickAnim.lock()) {
        running->terminate();
        // A pop that was cut short may leave the picture at any size between its steps, so the new
        // one starts from 1.
        _foregroundFrame->setScale(1);
    }
    const std::vector scales{1.1, 1.05, 1.1};
    const auto pop = GenericEaser::stepProp(_foregroundFrame, "scaleX", scales, {0.2, 0.1, 0.1}, GenericEaser::LINEAR);
    pop->addStepProp("scaleY", scales);
    _clickAnim = pop;
}

void PrizeRankButton::onButtonDeselected() {
    _foregroundFrame->setVisible(false);
}
