// Texts that the longest languages fill to the brim keep clear of the frames around them.
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/ui/dialogs/ClipLayout.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/TextField.h"
#include "support/UiFixture.h"
#include "zeph/UtilDisplay.h"

using TextRoom = UiFixture;

namespace {

// The laid-out text of a centred field, in the space of the clip that holds it.
Rect inkOf(const clips::TextField& field, const clips::DisplayObject& space) {
    const Rect box = field.getBounds(space);
    const double width = field.textWidth() * field.scaleX();
    const double height = field.textHeight() * field.scaleY();
    return {box.center().x - width / 2, box.center().y - height / 2, width, height};
}

} // namespace

TEST_F(TextRoom, FittedTextsStandInsideTheirFrames) {
    const struct {
        const char* clip;
        const char* field;
        const char* key;
        // The inside of the frame, in the clip's space, and how far from its sides and its top and bottom the
        // letters stay.
        Rect frame;
        double margin, headroom;
    } cases[] = {
        {"link_livesStore", "inst_instantRefill.inst_text1", "INSTANT_REFILL", {-325, -230, 650, 186}, 24, 0},
        {"link_daily_tile", "inst_playOften.inst_comeBack", "COME_BACK_DAILY", {-80, -162, 160, 124}, 10, 12},
        {"link_profile_noTrophies", "inst_text", "ACHIEVEMENT_NONE_YET", {0, 0, 268, 50}, 10, 0},
    };
    for (const char* locale : {"en-US", "de-DE", "fr-FR", "it-IT", "es-ES"}) {
        LocalizedStrings::init(locale);
        for (const auto& each : cases) {
            SCOPED_TRACE(std::string(locale) + " " + each.key);
            const auto clip = ClipLayout::createClip(each.clip);
            const auto field = clip->field(each.field);
            Util::setText(field, L[each.key]);
            const Rect ink = inkOf(*field, *clip);
            EXPECT_GE(ink.x, each.frame.x + each.margin);
            EXPECT_LE(ink.right(), each.frame.right() - each.margin);
            EXPECT_GE(ink.y, each.frame.y + each.headroom);
            EXPECT_LE(ink.bottom(), each.frame.bottom() - each.headroom);
        }
    }
    LocalizedStrings::init("en-US");
}
