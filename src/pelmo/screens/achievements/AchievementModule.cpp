// The picture of one achievement, in the list's card or the drop-down's banner, drawn from its record as it is now.
#include "pelmo/screens/achievements/AchievementModule.h"

#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/achievements/PlayerAchievement.h"
#include "pelmo/ui/dialogs/ClipLayout.h"
#include "platform/clips/Filter.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/TextField.h"
#include "zeph/Util.h"
#include "zeph/UtilDisplay.h"

#include <algorithm>

namespace AchievementModule {
namespace {

constexpr int NUM_LAMPS = 3;
constexpr int COMPLETE_RIBBON = PlayerAchievement::HIGHEST_LEVEL + 1;
constexpr uint32_t COMPLETE_TITLE = 0xEEBB00;
constexpr uint32_t COMPLETE_GLOW = 0x220000;
// The first level's colour, 0x0000CC, tints the fill nearly as dark as the well that it lies in, so that a full meter
// reads as an empty one. That level's meter takes the blue of its rosette.
constexpr uint32_t FIRST_LEVEL_FILL = 0x2AA0F2;

Ref<clips::MovieClip> partOf(const Ref<clips::MovieClip>& clip, std::string_view path) {
    return clip->part(path).as<clips::MovieClip>();
}

void setText(const Ref<clips::MovieClip>& clip, std::string_view field, const std::string& text, bool localize) {
    if (const auto found = clip->field(field)) Util::setText(found, text, localize);
}

// Lamp n shows while there are n targets; it is lit once tier n - 1 is passed.
void lightLamps(const Ref<clips::MovieClip>& clip, const PlayerAchievement& record) {
    const int passed = record.getTierCompleted();
    const int targets = static_cast<int>(record.tierTargets().size());
    for (int lamp = 1; lamp <= NUM_LAMPS; ++lamp) {
        const auto part = partOf(clip, "inst_check" + std::to_string(lamp));
        if (!part) continue;
        const bool shown = lamp == 1 || targets >= lamp;
        part->setVisible(shown);
        part->gotoAndStop(shown && passed >= lamp - 1 ? part->totalFrames() : 1);
    }
}

// The pale fill takes the ribbon's colour, brightened where the colour is light.
void tintBar(const Ref<clips::MovieClip>& clip, const PlayerAchievement& record) {
    const auto fill = clip->part("inst_bar.inst_fill");
    if (!fill) return;
    const uint32_t ribbon = record.getRibbonColor();
    const uint32_t colour = ribbon == PlayerAchievement::RibbonColors[0] ? FIRST_LEVEL_FILL : ribbon;
    const double red = (colour >> 16) & 0xFF;
    const double green = (colour >> 8) & 0xFF;
    const double blue = colour & 0xFF;
    fill->setColorTransform({red / 255, green / 255, blue / 255, 1, std::max(0.0, red - 128),
                             std::max(0.0, green - 128), std::max(0.0, blue - 128), 0});
}

void drawCard(const Ref<clips::MovieClip>& clip, const PlayerAchievement& record) {
    // Tasks read in one case beside each other, capitals, whichever case their strings have.
    setText(clip, "inst_cheevoTask", LocalizedStrings::toUpperCase(record.task()), true);
    setText(clip, "inst_meterProgress_txt", Util::numberFormat(record.progress()) + "/", false);
    const auto complete = clip->field("inst_complete_txt");
    const auto goal = clip->field("inst_meterGoal_txt");
    const auto progress = clip->field("inst_meterProgress_txt");
    if (record.completed()) {
        if (goal) goal->setVisible(false);
        if (progress) progress->setVisible(false);
        if (complete) Util::setText(complete, L["CHALLENGE_COMPLETE"]);
        if (const auto title = clip->field("inst_cheevoTitle")) {
            title->setTextColor(COMPLETE_TITLE);
            title->setFilters({clips::Filter::glow(COMPLETE_GLOW, 1, 4, 4, 4)});
        }
        return;
    }
    if (goal) Util::setText(goal, Util::numberFormat(record.getCurrentTierTarget()), false);
    if (complete) complete->setVisible(false);
    if (const auto fill = clip->part("inst_bar.inst_fill")) fill->setX(-(1 - record.getTierProgress()) * FILL_WIDTH);
}

void drawBanner(const Ref<clips::MovieClip>& clip) {
    if (const auto progress = clip->field("inst_meterProgress_txt")) {
        progress->setWidth(progress->width() * 2);
        Util::setText(progress, L["CHALLENGE_COMPLETE"]);
    }
    setText(clip, "inst_meterGoal_txt", "", false);
    if (const auto complete = clip->field("inst_complete_txt")) complete->setVisible(false);
}

} // namespace

Ref<clips::MovieClip> draw(const PlayerAchievement& record, int frame) {
    const auto clip = ClipLayout::createClip(LAYOUT, frame);
    Util::stopAll(clip);
    setText(clip, "inst_cheevoTitle", record.name(), true);
    frame == BANNER_FRAME ? drawBanner(clip) : drawCard(clip, record);
    lightLamps(clip, record);
    if (const auto ribbon = partOf(clip, "inst_ribbon"))
        ribbon->gotoAndStop(record.completed() ? COMPLETE_RIBBON
                                               : std::clamp(record.level(), 1, PlayerAchievement::HIGHEST_LEVEL));
    tintBar(clip, record);
    return clip;
}

} // namespace AchievementModule
