// Styles, places and texts as dialogs and containers read them from clips.
#include "glimmet/elements/GlimImage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/ui/dialogs/ContainerBase.h"
#include "pelmo/ui/dialogs/NewDialogBase.h"
#include "platform/clips/Library.h"
#include "platform/clips/TextField.h"
#include "support/UiFixture.h"

namespace {

// Registers a small set of clips written as SVG text, then checks what the dialog code makes of
// them: styles from data entries, places from named parts, and texts fitted into fields. The tests
// on styles, places and texts read these clips directly through NewDialogStyle, NewDialogBase,
// ClipLayout and ContainerBase. The tests on titles instead show a real dialog and measure its
// background texture, since its height tells which title plate was taken. The numbers expected
// throughout come from the boxes, offsets and scales in the SVG, so a change there has to be
// carried into the tests.
class DialogLayout : public UiFixture {
protected:
    DialogLayout() {
        // An "on" attribute ties an entry to one frame. Frame 3 of "styled" has two styles, one by
        // number and one by its label, while frame 4 has none, so that each step of the lookup can
        // be told apart.
        clips::Library::addSource("layout.svg", R"(<svg xmlns="http://www.w3.org/2000/svg">
          <clip id="styled" labels="named:3" frames="5">
            <data name="dialogStyle" backgroundStyle="large" backgroundFrame="short" showRedTrim="0" showRedStripe="1"
                  verticalOffset="-15.9"/>
            <data name="dialogEffectStyle" effect="rays" horizontalScale="2"/>
            <data name="dialogStyle_2" on="2" backgroundStyle="odd" backgroundFrame="2" isSibling="0" showCloseButton="1"/>
            <data name="dialogStyle_3" on="3" backgroundStyle="large"/>
            <data name="dialogStyle_named" on="3" backgroundStyle="small"/>
          </clip>
          <clip id="placed" frames="2">
            <g name="inst_outer" at="100 50" scale="2"><area name="inst_inner" box="10 20 30 40"/></g>
            <area on="1" name="inst_spot" box="1 0 9 9"/>
            <area on="2" name="inst_spot" box="2 0 9 9"/>
            <area on="1" name="inst_early" box="3 0 9 9"/>
            <field name="inst_short" box="0 0 200 50" size="30"/>
            <field name="inst_long" box="0 50 200 50" size="30"/>
            <field name="inst_big" box="0 0 900 100" size="60"/>
            <area name="inst_big_bounds" box="0 300 100 30"/>
          </clip>
          <clip id="edited">
            <g name="inst_badge" at="40 40" frames="3"><area name="inst_dot" box="0 0 5 5"/></g>
            <area name="inst_spot" box="10 10 20 20"/>
            <field name="inst_label" box="0 0 900 100" size="60"/>
            <area name="inst_label_bounds" box="0 200 100 30"/>
          </clip></svg>)");
    }
};

TEST_F(DialogLayout, AStyleComesFromTheLabelThenTheNumberThenTheFirstFrame) {
    using enum DialogFrameStyle;
    const auto at = [](const clips::Frame& frame) {
        return NewDialogStyle::createDialogStyleFromMovieClip("styled", frame);
    };
    // Frame 3 is labelled "named": dialogStyle_3 says large and dialogStyle_named says small, so a
    // small frame proves that the label goes before the number.
    EXPECT_EQ(at(3).dialogFrameStyle, SMALL_DIALOG_FRAME);
    // Frame 4 has no style of its own and "missing" is no label, so both must end at the
    // unnumbered style that frame 1 uses.
    for (const NewDialogStyle& style : {at(1), at(4), at("missing")}) {
        EXPECT_EQ(style.dialogFrameStyle, LARGE_DIALOG_FRAME);
        EXPECT_EQ(style.backgroundFrameNumber, "short");
        // The fraction is cut off towards zero: -15.9 gives -15, where rounding or flooring would
        // give -16.
        EXPECT_EQ(style.verticalOffset, -15);
        // The clip names neither showCloseButton nor closeOpenDialogs for this style, so these two
        // are defaults; only showRedTrim is read, from "0".
        EXPECT_TRUE(style.showCloseButton && style.closeOpenDialogs && !style.showRedTrim);
        EXPECT_EQ(style.dialogEffectStyle.value().horizontalScale, 2);
    }
    const NewDialogStyle beside = at(2);
    // The style name "odd" matches no frame and ends as the medium one.
    EXPECT_EQ(beside.dialogFrameStyle, MEDIUM_DIALOG_FRAME);
    // A backgroundFrame of digits is held as a number, whereas "short" above stays a label.
    EXPECT_EQ(beside.backgroundFrameNumber, 2);
    // The close button is expected to be off even though the entry for frame 2 sets
    // showCloseButton to 1.
    EXPECT_FALSE(beside.isSibling || beside.showCloseButton || beside.showInfoButton || beside.closeOpenDialogs);
}

TEST_F(DialogLayout, PlacesAreRecordedNestedAndPrescaled) {
    const auto dialog = make<NewDialogBase>(NewDialogStyle::Popup_1);
    dialog->readComponentPositionsFromMovieClip("placed");
    // Places read for a given frame are recorded under the name with "_frame2" added, so this
    // second reading leaves the first one's inst_spot at 1.
    dialog->readComponentPositionsFromMovieClip("placed", {}, 2);
    EXPECT_EQ(dialog->getElementPosition("inst_spot").x, 1);
    EXPECT_EQ(dialog->getElementPosition("inst_spot_frame2").x, 2);

    const auto element = make<GlimElement>();
    dialog->resolveNestedComponentLayout(element, "inst_outer.inst_inner", "inst_outer");
    // The inner offset is added without the outer scale: 100 + 10 and 50 + 20, not 100 + 2 * 10
    // and 50 + 2 * 20. The scale of 2 goes to the element itself.
    EXPECT_EQ(element->position(), (Point{110, 70}));
    EXPECT_EQ(element->scaleX(), 2);

    const double natural = dialog->prepareComponent("link_closeButton")->width();
    const auto component = dialog->prepareAndInstallComponent("link_closeButton", "inst_outer");
    // The outer scale of 2 is drawn into the texture, so the component must stay at scale 1 or it
    // would be enlarged twice.
    EXPECT_NEAR(dialog->getTextureFromComponent(component)->width(), 2 * natural, 6);
    EXPECT_EQ(component->scaleX(), 1);
    dialog->addChild(element);
    // With another child already added after the component, a successor that was merely appended
    // would not get index 0.
    const auto successor = dialog->replaceComponent(component, "link_infoButton", "inst_outer");
    EXPECT_EQ(dialog->getChildIndex(successor), 0);
    EXPECT_FALSE(component->parent());
}

TEST_F(DialogLayout, TextsAreFittedCentredAndLevelled) {
    const auto clip = ClipLayout::createClip("placed");
    ClipLayout::applyModList(clip, NewDialogModList()
                                       .setText("inst_short", "Par", "", "row")
                                       .setText("inst_long", "A double eagle on the last", "", "row")
                                       .setText("inst_big", "Too tall and too wide")
                                       .setText("inst_missing", "Skipped"));
    // "Par" would fit at 30 by itself; it shrinks because both fields share the group "row", which
    // takes the size that its longest text needs.
    EXPECT_LT(clip->field("inst_short")->textFormat().size, 30);
    EXPECT_EQ(clip->field("inst_short")->textFormat().size, clip->field("inst_long")->textFormat().size);

    const auto big = clip->field("inst_big");
    // Measured from the first letter rather than from the field's box, so that the check is on
    // where the text is seen.
    const double top = big->localToGlobal(big->getCharBoundaries(0)->topLeft()).y;
    EXPECT_NEAR(big->textWidth() * big->scaleX(), 100, 0.01);
    // The bounds box starts at 300 and is 30 high, so its middle is 300 + 30 / 2 = 315.
    EXPECT_NEAR(top + big->textHeight() * big->scaleY() / 2, 315, 0.01);
    EXPECT_FALSE(clip->part("inst_big_bounds")->visible());
}

TEST_F(DialogLayout, ChangesToAReplacedPartMissTheReplacementAndNoFrameIsSkipped) {
    const auto clip = ClipLayout::createClip("edited");
    clip->clip("inst_badge")->gotoAndStop(2);
    const auto replacement = ClipLayout::createClip("placed");
    // Frame 0 and an empty frame name both mean no change. The changes listed after the
    // replacement still name inst_spot, yet must not reach the clip that now stands there.
    ClipLayout::applyModList(clip, NewDialogModList()
                                       .setFrame("inst_badge", 0)
                                       .setFrame("inst_badge", "")
                                       .setReplacementMC("inst_spot", replacement)
                                       .setPosition("inst_spot", 300, 300)
                                       .hideElement("inst_spot")
                                       .hideElement("inst_spot.inst_short")
                                       .setText("inst_label", "Fitted", "inst_missing"));
    EXPECT_EQ(clip->clip("inst_badge")->currentFrame(), 2);
    EXPECT_EQ(clip->part("inst_spot"), replacement);
    EXPECT_TRUE(replacement->visible() && replacement->part("inst_short")->visible());
    // The replacement takes over the place of the part, 10 and 10, and not the 300 and 300 asked
    // for afterwards.
    EXPECT_EQ(replacement->position(), (Point{10, 10}));
    // A recorded container that is not there falls back to the field's own bounds.
    EXPECT_FALSE(clip->part("inst_label_bounds")->visible());
}

TEST_F(DialogLayout, ALongTitleBreaksWhereItsLinesComeOutEven) {
    const auto field = ClipLayout::createClip("placed")->field("inst_short");
    // Breaking after "DAILY" gives lines of 10 and 17 letters; after "CHALLENGE" they would be 20
    // and 7.
    EXPECT_EQ(ClipLayout::breakInTwo(*field, "YOUR DAILY CHALLENGE UPDATE!"), "YOUR DAILY\nCHALLENGE UPDATE!");
    EXPECT_EQ(ClipLayout::breakInTwo(*field, "A BB CCCCCCCCCC"), "A BB\nCCCCCCCCCC");
    // Without a space there is nowhere to break, so the text comes back as it was.
    EXPECT_EQ(ClipLayout::breakInTwo(*field, "TAGESAUFGABENBELOHNUNG"), "TAGESAUFGABENBELOHNUNG");
    // The field serves for measuring only and must keep its own text, here empty.
    EXPECT_EQ(field->text(), "");
}

TEST_F(DialogLayout, OnlyATitleTooLongForOneLineTakesTheTallPlate) {
    const auto backgroundOf = [](const std::string& title) {
        const auto dialog = make<NewDialogBase>(NewDialogStyle::Popup_1);
        dialog->setDialogTitle(title);
        dialog->show();
        return dialog->getChildByName("background").as<GlimImage>()->texture()->getBounds();
    };
    const Rect untitled = backgroundOf("");
    const Rect shortOne = backgroundOf("FREE GIFT");
    const Rect longOne = backgroundOf("YOUR DAILY CHALLENGE UPDATE!");
    EXPECT_EQ(shortOne, untitled);
    // Long as it is, a single word cannot be broken, so it keeps the one-line plate.
    EXPECT_EQ(backgroundOf("TAGESAUFGABENBELOHNUNGSÜBERSICHT"), untitled);
    // Grown upwards for the plate and as much downwards, so that the frame keeps its place.
    EXPECT_GT(longOne.height, shortOne.height + 60);
    // The bounds are relative to the dialog: if the height grows by 80, the top must rise by 40
    // for the middle to stay.
    EXPECT_NEAR(longOne.y + longOne.height / 2, shortOne.y + shortOne.height / 2, 6);
}

// Shrunk to fit one line, a title still as large as a button's letters keeps the one-line plate; smaller, it breaks.
TEST_F(DialogLayout, ATitleAsLargeAsTheLettersOfAButtonStaysOnOneLine) {
    const auto heightOf = [](const std::string& title) {
        const auto dialog = make<NewDialogBase>(NewDialogStyle::Popup_1);
        dialog->setDialogTitle(title);
        dialog->show();
        return dialog->getChildByName("background").as<GlimImage>()->texture()->getBounds().height;
    };
    const double oneLine = heightOf("FREE GIFT");
    // On one line, of a designed 44, these fit at 34 and at 33; a button's letters are designed at 34.
    EXPECT_EQ(heightOf("DAILY CHALLENGE"), oneLine);
    // Both titles have a space to break at, so only the size they shrink to decides between the
    // plates.
    EXPECT_GT(heightOf("ABOUT RUVIZ’IZU"), oneLine + 60);
}

// The reward's frame is a narrow one, and its title plate is the layout's own: each translation of its titles fits on
// the one line in letters as large as a button's. The English words are given, and take two lines.
TEST_F(DialogLayout, TheTitlesOfAGivenBoostStayOnOneLineInEveryTranslation) {
    const auto heightOf = [](const std::string& title) {
        const auto dialog = make<NewDialogBase>("link_boost_claimActivate");
        dialog->setDialogTitle(title);
        dialog->show();
        return dialog->getChildByName("background").as<GlimImage>()->texture()->getBounds().height;
    };
    // A single letter surely fits, which makes its height the measure of a one-line plate in this
    // layout.
    const double oneLine = heightOf("X");
    for (const char* locale : {"de-DE", "es-ES", "fr-FR", "it-IT"}) {
        LocalizedStrings::init(locale);
        for (const char* key : {"BUFF_REWARD_SCREEN_TITLE", "INSTANTLY_WIBOOSTED"})
            EXPECT_EQ(heightOf(L[key]), oneLine) << locale << " " << key << ": " << L[key];
    }
    // The locale is set by a static call and would otherwise stay at it-IT, the last of the loop.
    LocalizedStrings::init("en-US");
}

TEST_F(DialogLayout, ATallTitlePlateRestsBelowTheTopBarsCounters) {
    const auto placeOf = [](const std::string& title) {
        const auto dialog = make<NewDialogBase>(NewDialogStyle::Popup_1);
        dialog->setDialogTitle(title);
        // Without the animation the dialog is at its final position as soon as show returns, so no
        // time has to pass before it is measured.
        dialog->setNoOpeningAnimation(true);
        dialog->show();
        const Rect bounds = dialog->getChildByName("background").as<GlimImage>()->texture()->getBounds();
        return bounds.translated(dialog->position());
    };
    const Rect shortOne = placeOf("FREE GIFT");
    const Rect longOne = placeOf("YOUR DAILY CHALLENGE UPDATE!");
    // Only the tall plate moves the dialog from the middle of the screen, and only as far as it must.
    EXPECT_NEAR(shortOne.center().y, 384, 1);
    EXPECT_NEAR(longOne.y, 70, 1);
    EXPECT_LE(longOne.bottom(), 768);
}

TEST_F(DialogLayout, AContainerKeepsTheLatestPlaceOfEachPart) {
    struct Panel : ContainerBase {
        void create() override {
            // Frame 2 is stored after frame 1 and overwrites the parts that both have; the order
            // decides which place wins.
            for (const int frame : {1, 2}) storeTransforms(createMc("placed", 1), frame);
            for (const char* path : {"inst_spot", "inst_early", "inst_outer.inst_inner", "inst_missing"}) {
                add(createImage("link_closeButton", path));
            }
        }
    };
    const auto panel = make<Panel>();
    std::vector<double> places;
    for (const auto& image : panel->children()) places.push_back(image->x());
    // inst_spot has its place of frame 2; inst_early, absent there, keeps the 3 of frame 1. The
    // nested part gives its own 10 without the outer 100, and an unknown path still yields an
    // image, at 0.
    EXPECT_EQ(places, (std::vector<double>{2, 3, 10, 0}));
}

} // namespace
