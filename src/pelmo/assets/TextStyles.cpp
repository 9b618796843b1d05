/*
 * Reads the looks of the game's text from sample fields in one clip and hands them out by style
 * number. init must run first: it creates the clip, copies each sample's format into a map and
 * sets the shared fonts and colours. Formats are then served from that map, while filters are read
 * from the clip's fields at each request, so the clip is kept. The two button styles have no
 * sample field; their format and filters are written in code.
 */
#include "pelmo/assets/TextStyles.h"

#include "base/Immortal.h"
#include "platform/clips/Library.h"
#include "platform/clips/TextField.h"
#include "zeph/UtilDisplay.h"

#include <map>

namespace TextStyles {
namespace {

constexpr double BUTTON_TEXT_SIZE = 26;
constexpr uint32_t UNKNOWN_STYLE_COLOR = 0x808080;

// A field's filters serve from its size up to that of the next band.
struct FilterBand {
    // Bands are listed by rising fromSize, because the search keeps the last one that fits.
    double fromSize;
    const char* field;
};

struct Sample {
    const char* field;
    // None when the field's own filters serve every size.
    std::vector<FilterBand> bands = {};
};

// The first name gives the format, and also the filters below the first band. Yellow text of size
// 30 uses yellow_small, of size 40 yellow_medium.
const std::map<int, Sample> SAMPLES = {
    {YELLOW_GAME, {"yellow_small", {{40, "yellow_medium"}, {60, "yellow_large"}}}},
    {RED_GAME, {"red_small", {{0, "red_tiny"}, {20, "red_small"}, {30, "red_medium"}, {40, "red_large"}}}},
    {BROWN_GAME, {"brown_small", {{0, "brown_tiny"}, {20, "brown_small"}, {30, "brown_medium"}, {40, "brown_large"}}}},
    {BROWN_STANDARD, {"brown_std"}},
    {IVORY_STANDARD, {"ivory_std"}},
    {IVORY_OUTLINE, {"ivory_outline"}},
    {PLAY_CARD_SCORE, {"score_base"}},
    {CLEAR_COLUMN_SCORE, {"score_stack"}},
    {CLEAR_BOARD_SCORE, {"score_clear_all"}},
    {VIGA_OUTLINE, {"ivory_outline_FP"}},
    {VIGA_STANDARD, {"ivory_std_FP"}},
};

struct State {
    Ref<clips::MovieClip> clip;
    std::map<int, clips::TextFormat> formats;
};

clips::TextFormat buttonFormat(const std::string& font) {
    clips::TextFormat format;
    format.font = font;
    format.size = BUTTON_TEXT_SIZE;
    format.color = 0xFFFFFF;
    format.align = clips::TextAlign::Center;
    return format;
}

} // namespace

void init() {
    auto& [clip, formats] = immortal<State>();
    clip = clips::Library::create("link_textStyles");
    for (const auto& [style, sample] : SAMPLES) formats[style] = clip->field(sample.field)->textFormat();

    // The fonts are set before the button formats below, which are built from them.
    EMBEDDED_FONT_STANDARD = formats[BROWN_STANDARD].font;
    EMBEDDED_FONT_GAME = EMBEDDED_FONT_BUTTON = formats[BROWN_GAME].font;
    formats[GENERIC_BUTTON] = buttonFormat(EMBEDDED_FONT_STANDARD);
    formats[NEW_GENERIC_BUTTON] = buttonFormat(EMBEDDED_FONT_BUTTON);
    COLOR_RED = formats[RED_GAME].color;
    COLOR_YELLOW = formats[YELLOW_GAME].color;
    COLOR_BROWN = formats[BROWN_GAME].color;

    // Loads the fonts now rather than in the middle of play.
    for (const auto& child : std::vector(clip->children())) Util::setText(child.as<clips::TextField>(), "X");
}

clips::TextFormat getTextFormat(int type, double fontsize, std::optional<clips::TextAlign> align) {
    // Until init has filled the map, every style is treated as unknown here.
    const auto& formats = immortal<State>().formats;
    clips::TextFormat format;
    if (const auto found = formats.find(type); found != formats.end()) {
        // A copy, so the caller's size and alignment do not change the stored style.
        format = found->second;
        format.align = align.value_or(format.align);
    } else {
        format.font = EMBEDDED_FONT_STANDARD;
        format.color = UNKNOWN_STYLE_COLOR;
    }
    if (fontsize != 0) format.size = fontsize;
    return format;
}

clips::Filters getTextFilters(int type, double fontsize) {
    if (type == GENERIC_BUTTON || type == NEW_GENERIC_BUTTON)
        return {clips::Filter::glow(0, 0.66, 5, 5, 10), clips::Filter::dropShadow(2.5, 45, 0, 0.5, 3, 3)};

    const auto found = SAMPLES.find(type);
    if (found == SAMPLES.end()) return {};
    const char* field = found->second.field;
    // Runs through all the bands without stopping, so the highest start not above the size wins:
    // red at 35 passes 0, 20 and 30, fails 40 and ends at red_medium.
    for (const FilterBand& band : found->second.bands) {
        if (fontsize >= band.fromSize) field = band.field;
    }
    return immortal<State>().clip->field(field)->filters();
}

} // namespace TextStyles
