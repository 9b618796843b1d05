// The small print of tournaments and seasons, as their clips fit it: no line shrinks far below body text.
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/screens/tournament/NewTournamentMedalsPopup.h"
#include "pelmo/ui/dialogs/ClipLayout.h"
#include "pelmo/ui/widgets/NewDialogModList.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/TextField.h"
#include "support/UiFixture.h"

namespace {

// Body text is 21 to 24 and labels 15 at least; these lines are read as body text beside lines of 22, and fitting may
// take them down to this but no further.
constexpr double LEAST_SIZE = 18;

// The size at which the field draws its text, in the units of the clip that holds it.
double drawnSize(const Ref<clips::TextField>& field, const Ref<clips::MovieClip>& clip) {
    double size = field->textFormat().size;
    for (Ref<clips::DisplayObject> part = field; part && part != clip; part = part->parent()) size *= part->scaleY();
    return size;
}

using TournamentWording = UiFixture;

TEST_F(TournamentWording, TheSmallPrintKeepsTheSizeOfBodyText) {
    const std::string tenPoints = L("MEGA_INFO_TEXT_LEFT", {{"number", 10}, {"p_icon", ""}});
    const struct {
        const char* clip;
        int frame;
        const char* field;
        std::string text;
        const char* bounds;
    } cases[] = {
        {"mega_rulesFooter", 1, "inst_subHead.inst_completeTournee", L["MEGA_INFO_SUBMIT_RIGHT"], ""},
        {"mega_rulesFooter", 2, "inst_subHead.inst_completeTournee", tenPoints + " " + L["MEGA_INFO_SUBMIT_RIGHT"], ""},
        {"link_ladderPoster", 1, "inst_rulesPoster_txt", L["PROGRESSIVE_POSTER"], "inst_rulesPoster_bounds"},
        {"link_eventSubmitScore", 2, "inst_mega_points", L("PLUS_SEASONS_POINTS", {{"points", 10}}), ""},
    };
    for (const auto& line : cases) {
        const auto clip = ClipLayout::createClip(line.clip, line.frame);
        ClipLayout::applyModList(clip, NewDialogModList().setText(line.field, line.text, line.bounds));
        const auto field = clip->find(line.field).as<clips::TextField>();
        ASSERT_TRUE(field) << line.clip << " " << line.field;
        EXPECT_GE(drawnSize(field, clip), LEAST_SIZE) << line.clip << " " << line.field << ": " << line.text;
    }
}

// The bonus medals read in the language's own order: the bonus word before the medal in English and German, after it
// in Spanish, French and Italian.
TEST_F(TournamentWording, TheBonusMedalsReadInTheLanguagesOrder) {
    const struct {
        const char* locale;
        std::vector<std::string> bonus;
    } cases[] = {
        {"en-US", {"PLUS", "1", "BONUS", "MEDAL"}}, {"de-DE", {"UND", "1", "BONUS\u00AD", "MEDAILLE"}},
        {"es-ES", {"Y", "1", "MEDALLA", "EXTRA"}},  {"fr-FR", {"ET", "1", "MÉDAILLE", "BONUS"}},
        {"it-IT", {"E", "1", "MEDAGLIA", "BONUS"}},
    };
    for (const auto& [locale, bonus] : cases) {
        LocalizedStrings::init(locale);
        const auto words = NewTournamentMedalsPopup::medalLine(3, 1);
        ASSERT_EQ(words.size(), 7U) << locale;
        EXPECT_EQ(std::vector(words.begin() + 3, words.end()), bonus) << locale;
    }
    LocalizedStrings::init("en-US");
}

} // namespace
