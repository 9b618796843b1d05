// The rules of a season, and the points that a tournament earns in it.
#include "pelmo/screens/seasons/SeasonInfoDialog.h"

#include "glimmet/text/GlimSymbolTextRendered.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/tournaments/Season.h"
#include "pelmo/ui/widgets/NewTextBox.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/TextField.h"

namespace {

// Lays out the rules above a panel with the points for taking part and for each bracket. English
// gets pictures set into the running text; other languages get whole sentences with the clip's own
// icons beside them. Both panels leave out the caption, which is added last over either of them.
// The season's icon must be ready before that, as the English panel and the caption use it.
constexpr char LAYOUT[] = "link_mega_info";
constexpr char PANEL[] = "mega_rulesFooter";
constexpr int PLAIN_FRAME = 2;
constexpr int NUM_BRACKETS = 5;
// The rules stand closer than a list's usual lines, so that they read at a body text's size above the panel.
constexpr int RULES_LEADING = 12;

std::string lineOf(int bracket) {
    // Bracket 3 gives "inst_line3.", to be followed by the name of a field in that line.
    return "inst_line" + std::to_string(bracket) + ".";
}

// createDialogElements puts a text with a picture in the caption's place, so the clip's own must
// not show beneath it.
NewDialogModList withoutCaption() {
    return NewDialogModList().hideElement("inst_caption").hideElement("inst_caption_icon");
}

} // namespace

SeasonInfoDialog::SeasonInfoDialog(Ref<Season> season)
    : NewDialogBase(LAYOUT)
    , _season(std::move(season)) {
    setName("seasonInfo");
    setDialogTitle(L["MEGA_INFO_TITLE"]);
}

SeasonInfoDialog::~SeasonInfoDialog() = default;

void SeasonInfoDialog::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT);
    prepareAndInstallBulletTextBoxWithTag("inst_rulesContainer", "about_megaRulesCointainer",
                                          {L["MEGA_INFO_1"], L["MEGA_INFO_2"], L["MEGA_INFO_3"]}, RULES_LEADING);
    _seasonIcon =
        prepareComponent("icon_metaTournee", _season->GetMedalFrame(), NewDialogModList().hideElement("inst_nope"));
    LocalizedStrings::Language() == "en" ? installEnglishPanel() : installPlainPanel();
    addSymbolText(*createClip(PANEL), "inst_caption", L["MEGA_INFO_CAPTION"], "inst_caption_icon", _seasonIcon);
}

void SeasonInfoDialog::installEnglishPanel() {
    NewDialogModList mods = withoutCaption();
    mods.setText("inst_subHead.inst_completeTournee", L["MEGA_INFO_SUBMIT_RIGHT"]);
    // The texts are added while the panel is still being prepared. Inserting the panel at the
    // index noted here puts it beneath them; added at the end, it would cover them.
    const int panelIndex = numChildren();
    // This copy of the clip is only measured, for the places and sizes of its fields.
    const auto panel = createClip(PANEL);
    const auto replace = [&](const std::string& field, const std::string& text, const std::string& icon,
                             const Ref<GlimTexture>& picture) {
        // Text and icon are hidden in the panel because the new element draws both.
        mods.hideElement(field).hideElement(icon);
        addSymbolText(*panel, field, text, icon, picture);
    };
    const auto points = [](int number) {
        // The icon's placeholder is filled with itself, so it outlives the formatting and still
        // marks the picture's place when the symbol text is set.
        return L("MEGA_INFO_TEXT_LEFT", {{"number", number}, {"p_icon", "%p_icon% "}});
    };

    replace("inst_subHead.inst_fivePoints", points(_season->GetPointsForHole()), "inst_subHead.inst_fivePoints_icon",
            _seasonIcon);
    for (int bracket = 1; bracket <= NUM_BRACKETS; ++bracket) {
        const std::string line = lineOf(bracket);
        replace(line + "inst_points_1", points(_season->GetPointsForRank(bracket)), line + "inst_points_1_icon",
                _seasonIcon);
        // Taken without arguments, so the text keeps its placeholder for the prize picture.
        replace(line + "inst_tier_1", L["MEGA_INFO_TIER_RIGHT"], line + "inst_prizeIcon",
                prepareComponent("link_prizes_icon", bracket));
    }
    prepareAndInstallComponent(PANEL, "inst_prizePanel", 1, mods, panelIndex);
}

void SeasonInfoDialog::installPlainPanel() {
    NewDialogModList mods = withoutCaption();
    const auto fill = [&](const std::string& field, const std::string& icon, int points, const std::string& reason) {
        // Here the icon stands apart from the text, so its placeholder is filled with nothing, and
        // points and reason become one sentence.
        mods.setText(field, L("MEGA_INFO_TEXT_LEFT", {{"number", points}, {"p_icon", ""}}) + " " + reason);
        // Gives the clip's icon the same look as `_seasonIcon`: the season's medal frame, without
        // "inst_nope".
        mods.setFrame(icon, _season->GetMedalFrame()).hideElement(icon + ".inst_nope");
    };
    fill("inst_subHead.inst_completeTournee", "inst_subHead.inst_fivePoints_icon", _season->GetPointsForHole(),
         L["MEGA_INFO_SUBMIT_RIGHT"]);
    for (int bracket = 1; bracket <= NUM_BRACKETS; ++bracket) {
        // The whole sentence goes into the tier field, and the bracket's number stands where
        // English has a picture: bracket 3 reads with a 3.
        fill(lineOf(bracket) + "inst_tier_1", lineOf(bracket) + "inst_points_1_icon",
             _season->GetPointsForRank(bracket), L("MEGA_INFO_TIER_RIGHT", {{"t_icon", bracket}}));
    }
    prepareAndInstallComponent(PANEL, "inst_prizePanel", PLAIN_FRAME, mods);
}

void SeasonInfoDialog::addSymbolText(const clips::MovieClip& panel, const std::string& fieldPath,
                                     const std::string& text, const std::string& iconPath,
                                     const Ref<GlimTexture>& picture) {
    const auto icon = make<GlimImage>(picture);
    // Both paths must exist in the panel, as the parts found are used unchecked.
    icon->setScale(panel.find(iconPath)->scaleX());
    const auto element = GlimSymbolTextRendered::fromTextField(panel.find(fieldPath).as<clips::TextField>(), {icon});
    element->setText(text);
    // Places the text as if it were still inside the panel: "inst_caption" is looked up as
    // "inst_prizePanel.inst_caption".
    resolveNestedComponentLayout(addChild(element), "inst_prizePanel." + fieldPath, "inst_prizePanel");
}
