// The table of the meter's looks.
#include "pelmo/table/objectives/MeterLook.h"

#include "pelmo/rules/ChallengeTypes.h"
#include "platform/clips/MovieClip.h"

#include <algorithm>
#include <array>

namespace MeterLook {

namespace {

// Counting starts at 1, which leaves 0 free to mean no icon in the table below.
enum SuitFrame : int { FRAME_DIAMONDS = 1, FRAME_HEARTS, FRAME_SPADES, FRAME_CLUBS };

constexpr std::string_view SLASH = "inst_noSlash";
constexpr std::string_view CROSS = "inst_challenge_x";
constexpr std::string_view FAILED_BAR = "inst_noMistakes_meter";

// Everything after the frame has a default, so a row can stop at its last meaningful value. Rows
// are filled by position, so the order of the fields matters.
struct Look {
    std::string_view type;
    Frame frame;
    // The frames of the first icon and of the second suit; 0 where there is none.
    int icon = 0;
    int secondIcon = 0;
    // Room for two parts to hide; entries left out stay empty and are skipped by applyElements.
    std::array<std::string_view, 2> hidden{};
};

using namespace ChallengeTypes;
// The first row also serves the types that have none.
constexpr Look LOOKS[] = {
    {STREAK, FRAME_STREAK},
    {FACE, FRAME_NOFACECARD, 0, 0, {CROSS}},
    {NO_FACE, FRAME_NOFACECARD},
    {RED, FRAME_2SUIT, FRAME_DIAMONDS, FRAME_HEARTS},
    {NO_BLACK, FRAME_2SUIT, FRAME_DIAMONDS, FRAME_HEARTS},
    {BLACK, FRAME_2SUIT, FRAME_CLUBS, FRAME_SPADES},
    {NO_RED, FRAME_2SUIT, FRAME_CLUBS, FRAME_SPADES},
    {DIAMONDS, FRAME_1SUIT, FRAME_DIAMONDS, 0, {SLASH}},
    {HEARTS, FRAME_1SUIT, FRAME_HEARTS, 0, {SLASH}},
    {SPADES, FRAME_1SUIT, FRAME_SPADES, 0, {SLASH}},
    {CLUBS, FRAME_1SUIT, FRAME_CLUBS, 0, {SLASH}},
    {NO_DIAMONDS, FRAME_1SUIT, FRAME_DIAMONDS},
    {NO_HEARTS, FRAME_1SUIT, FRAME_HEARTS},
    {NO_SPADES, FRAME_1SUIT, FRAME_SPADES},
    {NO_CLUBS, FRAME_1SUIT, FRAME_CLUBS},
    {ASCENDING, FRAME_UPDOWN, FRAME_ASCENDING, 0, {"inst_upDown_array"}},
    {DESCENDING, FRAME_UPDOWN, FRAME_DESCENDING, 0, {"inst_upDown_array"}},
    {FLAWLESS, FRAME_FLAWLESS},
    {VAVE, FRAME_VAVE},
    {PELMO, FRAME_PELMO},
    {SCORE, FRAME_SCORE, 0, 0, {FAILED_BAR}},
    {NO_MISTAKES, FRAME_NOMISTAKES, 0, 0, {FAILED_BAR}},
    {CLEARTAB, FRAME_CLEARALL, 0, 0, {"inst_complete_base"}},
    {ALTERNATE, FRAME_ALTERNATE, 0, 0, {"inst_next", "inst_alternate_icon"}},
};

// Looks the type up by its text. An unlisted type falls back to the first row, so that row must
// stay first. The reference stays valid because the table is a constant that lives as long as the
// program.
const Look& lookOf(std::string_view type) {
    const Look* look = std::ranges::find(LOOKS, type, &Look::type);
    return look == std::end(LOOKS) ? LOOKS[0] : *look;
}

} // namespace

Frame frameOf(std::string_view type) {
    return lookOf(type).frame;
}

void applyElements(std::string_view type, clips::MovieClip& clip) {
    const Look& look = lookOf(type);
    // A part that the current frame does not contain is passed over, which lets one routine serve
    // all the looks.
    const auto showFrame = [&](std::string_view name, int frame) {
        if (const auto icon = clip.findClip(name)) icon->gotoAndStop(frame);
    };
    // The first icon goes by a different name in different frames, so all three names are tried
    // with the same number. For RED, the first icon goes to frame 1 (diamonds) and the second,
    // below, to frame 2 (hearts).
    for (const char* name : {"inst_suit_icon", "inst_suit_icon1", "inst_upDown_icon"}) showFrame(name, look.icon);
    showFrame("inst_suit_icon2", look.secondIcon);
    // Parts are only ever hidden here, never shown again, so a clip that has served one type does
    // not get its parts back for another.
    for (const std::string_view name : look.hidden) {
        if (const auto part = name.empty() ? nullptr : clip.find(name)) part->setVisible(false);
    }
}

} // namespace MeterLook
