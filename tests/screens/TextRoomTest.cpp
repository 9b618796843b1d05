// Texts that the longest languages fill to the brim keep clear of the frames around them.
#include "base/Numbers.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/text/GlimText.h"
#include "glimmet/text/GlimTextRendered.h"
#include "glimmet/texture/GlimTexture.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/screens/tournament/NewTournamentMedalsPopup.h"
#include "pelmo/table/hud/CardFrame.h"
#include "pelmo/table/objectives/NewChallengeInfoPopUp.h"
#include "pelmo/ui/dialogs/ClipLayout.h"
#include "pelmo/ui/dialogs/NewDialogQueue.h"
#include "pelmo/ui/widgets/MultipartTextField.h"
#include "pelmo/ui/widgets/NewDialogElementInfo.h"
#include "pelmo/ui/widgets/NewTextBox.h"
#include "pelmo/ui/widgets/StretchableButton.h"
#include "platform/clips/Bitmap.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/Sprite.h"
#include "platform/clips/TextField.h"
#include "support/UiFixture.h"
#include "zeph/UtilDisplay.h"

#include <algorithm>
#include <cmath>

using TextRoom = UiFixture;

namespace {

// The laid-out text of a centred field, in the space of the clip that holds it.
Rect inkOf(const clips::TextField& field, const clips::DisplayObject& space) {
    const Rect box = field.getBounds(space);
    const double width = field.textWidth() * field.scaleX();
    const double height = field.textHeight() * field.scaleY();
    return {box.center().x - width / 2, box.center().y - height / 2, width, height};
}

// The pop-up with its list of lines in reach.
struct ObjectivePopUp : NewChallengeInfoPopUp {
    using NewChallengeInfoPopUp::NewChallengeInfoPopUp;
    NewBulletTextBox& lines() const { return *_bulletTextBoxComponentsAdded.front(); }
};

// How much larger than in its own space an object is drawn in the space of one that holds it.
double scaleIn(const clips::DisplayObject& object, const clips::DisplayObject& space) {
    Matrix toSpace;
    for (const clips::DisplayObject* step = &object; step && step != &space; step = step->parent().get()) {
        toSpace = step->matrix() * toSpace;
    }
    return std::sqrt(std::abs(toSpace.a * toSpace.d - toSpace.b * toSpace.c));
}

Ref<clips::TextField> firstField(const clips::DisplayObject& object) {
    if (const auto* field = dynamic_cast<const clips::TextField*>(&object)) {
        return Ref<clips::TextField>(const_cast<clips::TextField*>(field));
    }
    const auto* sprite = dynamic_cast<const clips::Sprite*>(&object);
    if (!sprite) return {};
    for (const auto& child : sprite->children()) {
        if (auto found = firstField(*child)) return found;
    }
    return {};
}

const char* const LOCALES[] = {"en-US", "de-DE", "fr-FR", "it-IT", "es-ES"};
// The size of type that these places keep once their text has shrunk to fit, in the units of a screen 768 pixels high,
// where a unit is a pixel: the measure by which every label is held to the style's 15 at least. These places were set
// at 20 so as to read beside the larger type around them, and every language holds that, so this floor is the stricter
// one; a label that is not among them is held to 15 where its screen is tested.
constexpr double SMALLEST_LABEL = 20;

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

// Where both pictures draw, in pixels that are more than a quarter opaque.
int overlapOf(const clips::Bitmap& one, const clips::Bitmap& other) {
    constexpr uint32_t QUARTER = 0x40;
    int both = 0;
    for (size_t at = 0; at < one.pixels().size(); ++at)
        both += (one.pixels()[at] >> 24) > QUARTER && (other.pixels()[at] >> 24) > QUARTER;
    return both;
}

// The objective's pop-up lists what the hole asks beside a gopher, a badge for a new objective and a button (drawn
// where the dialog puts its own), and shrinks the text to its box; the longest objective of each kind, in each
// language, draws over none of them.
TEST_F(TextRoom, TheObjectivesPopUpKeepsItsTextOffItsPictures) {
    const struct Pixels {
        Pixels() { clips::Bitmap::setRasterising(true); }
        ~Pixels() { clips::Bitmap::setRasterising(false); }
    } drawn;
    const auto art = ClipLayout::createClip("link_eventChallengeInfo");
    const Rect room = art->getBounds(*art);
    const Matrix place = Matrix::translation(-room.x, -room.y);
    clips::Bitmap pictures(toInt(room.width), toInt(room.height));
    pictures.draw(*art, place);
    MapCourses::init();
    NewDialogQueue::unsuspendQueue();
    for (const char* locale : {"en-US", "de-DE", "fr-FR", "it-IT", "es-ES"}) {
        LocalizedStrings::init(locale);
        std::map<std::string, Ref<HoleDescriptor>> longest;
        for (int id = 1; const auto hole = MapCourses::getHoleByID(id); ++id) {
            auto& kept = longest[hole->getChallengeType()];
            if (!kept || hole->getChallengeDescription(true).size() > kept->getChallengeDescription(true).size()) {
                kept = hole;
            }
        }
        ASSERT_GT(longest.size(), 20u);
        for (const auto& [objective, hole] : longest) {
            SCOPED_TRACE(std::string(locale) + " " + objective + ": " + hole->getChallengeDescription(true));
            const auto popup = make<ObjectivePopUp>(hole);
            popup->show();
            advanceSeconds(1);
            const Rect box = popup->getElementBounds("inst_text1_bounds");
            const auto lines = popup->lines().createTexture()->getBitmapData();
            clips::Bitmap text(pictures.width(), pictures.height());
            // The texture's pixels are the dialog's units.
            text.draw(*lines, Matrix::translation(box.x - room.x, box.y - room.y));
            EXPECT_EQ(overlapOf(text, pictures), 0) << "pixels where the text runs under a picture";
            popup->close();
            advanceSeconds(1);
        }
    }
    LocalizedStrings::init("en-US");
}

TEST_F(TextRoom, LabelsThatTheLongestLanguagesFillStayReadable) {
    const struct {
        const char* clip;
        // Empty for the clip's first field, which its own key fills.
        const char* field;
        // What code writes there: a key, or a text that is none.
        const char* key;
        const char* text;
        // How much larger the screen that shows it draws the clip.
        double shown;
    } cases[] = {
        {"multiplier_sign", "", nullptr, nullptr, 1},
        {"wheelBackButton", "", nullptr, nullptr, 1},
        // The largest count that a prize shows.
        {"link_dialog_claimPrize_quantity", "inst_count", nullptr, "x2500", 1.2},
        {"link_event_miniPrize_count", "inst_text", nullptr, "x2500", 1},
        {"link_settings_playerInfo", "inst_UID", "SETTINGS_USER_ID", nullptr, 1},
        {"link_settings_playerInfo", "inst_or", "OR", nullptr, 1},
    };
    for (const char* locale : LOCALES) {
        LocalizedStrings::init(locale);
        for (const auto& each : cases) {
            SCOPED_TRACE(std::string(locale) + " " + each.clip + " " + each.field);
            const auto clip = ClipLayout::createClip(each.clip);
            const auto field = *each.field ? clip->field(each.field) : firstField(*clip);
            ASSERT_TRUE(field);
            if (each.key || each.text) Util::setText(field, each.key ? L[each.key] : each.text);
            EXPECT_GE(field->textFormat().size * scaleIn(*field, *clip) * each.shown, SMALLEST_LABEL) << field->text();
        }
    }
    LocalizedStrings::init("en-US");
}

// The green badge that marks what is new holds the word whole at a label's size, in every place that shows it and at
// the scale at which that place draws it.
TEST_F(TextRoom, TheNewBadgeReadsAtALabelsSize) {
    const struct {
        const char* clip;
        const char* frame;
        const char* field;
        double shown;
    } places[] = {
        // Beside a new objective and the new stars of a hole's dialog.
        {"link_new_badge", nullptr, "inst_newText", 1},
        {"link_holeInNOut", "inout", "inst_newStar_2", 1},
        {"link_hudArray", "stickems", "inst_new", 1},
        // Over the stickers of a hunt.
        {"stick_ems_quest_splash", nullptr, "inst_new", 1},
    };
    for (const char* locale : LOCALES) {
        LocalizedStrings::init(locale);
        for (const auto& place : places) {
            SCOPED_TRACE(std::string(locale) + " " + place.clip);
            const auto clip =
                place.frame ? ClipLayout::createClip(place.clip, place.frame) : ClipLayout::createClip(place.clip);
            const auto part = clip->find(place.field);
            ASSERT_TRUE(part);
            const auto field = part.as<clips::TextField>() ? part.as<clips::TextField>() : firstField(*part);
            ASSERT_TRUE(field);
            Util::setText(field, L["NEW_STR"]);
            EXPECT_LE(field->textWidth(), field->boxWidth()) << "whole";
            EXPECT_GE(field->textFormat().size * scaleIn(*field, *clip) * place.shown, SMALLEST_LABEL) << field->text();
        }
        // The word and its stroke keep clear of the pill's round ends, whose rim curves in across the height of the
        // letters: a word as long as "NOUVEAU" once ran from rim to rim.
        const auto badge = ClipLayout::createClip("link_new_badge");
        const auto pill = badge->getChildAt(0);
        const auto word = badge->find("inst_newText").as<clips::TextField>();
        ASSERT_TRUE(pill && word && pill != word);
        Util::setText(word, L["NEW_STR"]);
        // On each side: the rim's outline and lip, and what the round end takes back across the letters' height.
        constexpr double CLEAR = 13;
        EXPECT_LE(word->textWidth(), pill->getBounds(*pill).width - 2 * CLEAR) << locale << " " << word->text();
    }
    LocalizedStrings::init("en-US");
}

TEST_F(TextRoom, TheMedalLineStaysReadable) {
    for (const char* locale : LOCALES) {
        LocalizedStrings::init(locale);
        SCOPED_TRACE(locale);
        const auto words = NewTournamentMedalsPopup::medalLine(3, 1);
        MultipartTextField::Strings strings;
        for (size_t i = 0; i < words.size(); ++i) strings["inst_progressive_text_" + std::to_string(i + 1)] = words[i];
        const auto line = MultipartTextField::fromLinkage("link_medalLine" + std::to_string(words.size()), strings);
        EXPECT_GE(line->smallestTextSize(), SMALLEST_LABEL);
    }
    LocalizedStrings::init("en-US");
}

// A power-up that a later hole unlocks names that hole under its lock, on two lines, at a label's size in every
// language; the list draws its rows at their own size.
TEST_F(TextRoom, ALockedPowerUpNamesItsHoleAtALabelsSize) {
    constexpr double LABEL = 15;
    for (const char* locale : LOCALES) {
        LocalizedStrings::init(locale);
        const auto row = ClipLayout::createClip("link_buffRowTile");
        const auto field = row->field("inst_lock_holeNum");
        ASSERT_TRUE(field);
        Util::setText(field, L("PERK_BUFF_DIALOG_HOLE", {{"num", 40}}));
        EXPECT_EQ(field->numLines(), 2) << locale;
        EXPECT_GE(field->textFormat().size * scaleIn(*field, *row), LABEL) << locale << ": " << field->text();
    }
    LocalizedStrings::init("en-US");
}

// The pail's badge says how many cards the pile has left, in every language and with a count of one to three digits,
// the word at a label's size and within the badge, as the table draws it on a screen 768 high.
TEST_F(TextRoom, ThePailsBadgeSaysCardsLeftAtALabelsSize) {
    constexpr double LABEL = 15;
    constexpr double BADGE_RIM = 4;
    for (const char* locale : LOCALES) {
        LocalizedStrings::init(locale);
        for (const int count : {1, 17, 104}) {
            SCOPED_TRACE(std::string(locale) + " with " + std::to_string(count) + " left");
            const auto frame = make<CardFrame>();
            frame->showCardCount();
            frame->setCardsLeft(count);
            const auto texts = drawnTexts(frame->front());
            const auto word = std::ranges::find(texts, L["LEFT"], &DrawnText::text);
            ASSERT_NE(word, texts.end());
            EXPECT_GE(word->size, LABEL) << word->text;
            const auto label = frame->front()->findChildByName("cardsLeftLabel").as<GlimTextRendered>();
            ASSERT_TRUE(label);
            // The badge shown behind it, many cards or few, and the face inside its rim and shadow.
            const auto badge = label->parent()->getChildAt(count <= 5 ? 1 : 0).as<GlimImage>();
            ASSERT_TRUE(badge && badge->visible());
            EXPECT_LE(label->textWidth(), badge->pictureSize().x - 2 * BADGE_RIM) << "the word runs over the rim";
            const auto digits = frame->front()->findChildByName("cardsLeft").as<GlimText>();
            ASSERT_TRUE(digits);
            EXPECT_LE(digits->textWidth(), badge->pictureSize().x - 2 * BADGE_RIM) << "the count runs over the rim";
        }
    }
    LocalizedStrings::init("en-US");
}

// The medals beside the season's tiers carry the tier's number, which the English rules do not write beside them: the
// numeral is a label, in both panels of the rules.
TEST_F(TextRoom, TheSeasonRulesMedalsNumberTheirTiersAtALabelsSize) {
    constexpr double LABEL = 15;
    for (const int frame : {1, 2}) {
        const auto panel = ClipLayout::createClip("mega_rulesFooter", frame);
        for (int tier = 1; tier <= 5; ++tier) {
            const auto medal = panel->find("inst_line" + std::to_string(tier) + ".inst_prizeIcon");
            ASSERT_TRUE(medal) << tier;
            const auto numeral = firstField(*medal);
            ASSERT_TRUE(numeral);
            EXPECT_EQ(numeral->text(), std::to_string(tier));
            EXPECT_GE(numeral->textFormat().size * scaleIn(*numeral, *panel), LABEL)
                << "panel " << frame << ", tier " << tier;
        }
    }
}

// A power-up that cannot be started says so on its button, at a label's size in every language.
TEST_F(TextRoom, AnUnavailablePowerUpsButtonReadsAtALabelsSize) {
    constexpr double LABEL = 15;
    for (const char* locale : LOCALES) {
        LocalizedStrings::init(locale);
        const auto row = ClipLayout::createClip("link_buffRowTile");
        const auto button = make<StretchableButton>(NewDialogElementInfo(*row->part("inst_button")), L["UNAVAILABLE"]);
        const auto texts = drawnTexts(button);
        ASSERT_FALSE(texts.empty());
        for (const auto& [text, size] : texts) EXPECT_GE(size, LABEL) << locale << ": " << text;
    }
    LocalizedStrings::init("en-US");
}
