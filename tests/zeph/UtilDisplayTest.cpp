// Fitting text into fields, font fallback and filter margins.
#include "zeph/UtilDisplay.h"

#include "platform/clips/Fonts.h"
#include "platform/clips/Library.h"
#include "platform/clips/Picture.h"
#include "platform/clips/TextField.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using clips::Filter;

namespace {

// Every call uses the same source name and clip id, so a clip has to be created straight after its
// markup is added, as it is here, and not once a later call has added another.
Ref<clips::MovieClip> clipOf(const std::string& elements) {
    clips::Library::addSource("test.svg", "<svg><clip id='t'>" + elements + "</clip></svg>");
    return clips::Library::create("t");
}

} // namespace

// The calls on a field build on each other: each sets a new text where the last one left its size,
// so "Go" at 30 after 300 letters shows that fitting starts again from the designed size and not
// from the shrunken one.
TEST(UtilDisplay, TextShrinksToFitAndGrowsBack) {
    const auto clip = clipOf(R"(<field name="line" box="120 40" size="30" outline="blue"/>
                                <field name="lines" box="120 50" size="20" wrap="1"/>
                                <field name="small" box="120 50" size="13" wrap="1"/>)");
    const auto sizeFor = [&](const char* name, const std::string& text) {
        Util::setText(clip->field(name), text);
        return clip->field(name)->textFormat().size;
    };
    const std::string endless(300, 'm');
    EXPECT_GT(sizeFor("line", "A longer title"), 12);
    EXPECT_EQ(clip->field("line")->maxScrollH(), 0);
    // A text may go far below the cutting size as long as it then fits whole: sixteen letters
    // stand at 9 of 30. The 300 letters fit at no size, so they come back up to at least 24, four
    // fifths of 30, just as the wrapped field below keeps at least 16 of 20.
    EXPECT_EQ(sizeFor("line", std::string(16, 'm')), 9);
    EXPECT_EQ(clip->field("line")->text(), std::string(16, 'm'));
    // Too long even at the smallest size, it is cut at a cut name's size.
    EXPECT_GE(sizeFor("line", endless), 24);
    EXPECT_EQ(sizeFor("line", "Go"), 30);
    EXPECT_EQ(sizeFor("lines", "one\ntwo"), 18);
    EXPECT_EQ(sizeFor("lines", "mmmmmmmmmm mmmmmmmmmm"), 14);
    EXPECT_EQ(clip->field("lines")->text(), "mmmmmmmmmm mmmmmmmmmm");
    EXPECT_GE(sizeFor("lines", endless), 16);
    EXPECT_EQ(sizeFor("small", endless), 13);
    EXPECT_FALSE(Util::setText(nullptr, "no field"));

    // The umlaut has to stay in the field's own text. A glyph missing from the field's font would
    // empty the field instead, as AMissingGlyphBringsADeviceFont shows.
    Util::setText(clip->field("line"), "ÜBER");
    EXPECT_EQ(clip->field("line")->text(), "ÜBER");
}

// A text that no size down to the smallest fits into its box keeps inside it, its end cut off by an ellipsis at the
// size of a cut name; one that fits, however small, is whole.
TEST(UtilDisplay, ATextTooLongForItsBoxLosesItsEndInsideIt) {
    const auto clip = clipOf(R"(<field name="line" box="120 40" size="30"/>
                                <field name="unshrunk" box="120 40" size="9"/>
                                <field name="lines" box="120 50" size="20" wrap="1"/>
                                <field name="small" box="120 50" size="13" wrap="1"/>)");
    // Nine bytes at a time, this ends at 4104. The words offer a break at each space, while the
    // 4096 letters beside them offer none, so both ways of cutting are covered.
    std::string words;
    while (words.size() < 4096) words += "tee shot ";
    for (const char* name : {"line", "unshrunk", "lines", "small"}) {
        for (const std::string& text : {words, std::string(4096, 'm')}) {
            SCOPED_TRACE(std::string(name) + " " + text.substr(0, 9));
            const auto field = clip->field(name);
            Util::setText(field, text);
            EXPECT_GE(field->textFormat().size, *field->designedSize() * Util::LEAST_SHARE_BEFORE_CUTTING);
            EXPECT_EQ(field->maxScrollH(), 0);
            // Vertical scrolling counts lines from 1, so a maximum of 1 means that no line is left
            // below the box.
            EXPECT_EQ(field->maxScrollV(), 1);
            EXPECT_TRUE(field->text().ends_with("\u2026")) << field->text();
            // The ellipsis takes three bytes in UTF-8, so more than six bytes means that at least
            // four bytes of the text itself are left in front of it.
            EXPECT_GT(field->text().size(), 6);
            // Six bytes come off the end: the ellipsis and the three bytes before it, which are
            // left unchecked. What remains must be the unchanged start of the text.
            EXPECT_TRUE(text.starts_with(field->text().substr(0, field->text().size() - 6)));
        }
    }
    Util::setText(clip->field("line"), "An eagle on the last hole");
    EXPECT_EQ(clip->field("line")->text(), "An eagle on the last hole");
    Util::setText(clip->field("lines"), "Three putts and a lost ball in the pond");
    EXPECT_EQ(clip->field("lines")->text(), "Three putts and a lost ball in the pond");
}

// A long word shrinks the text until it stands whole on a line: a line ends only at a space or a hyphen.
TEST(UtilDisplay, AWrappedTextShrinksRatherThanBreakAWord) {
    // As a course's name on a locked tile of the picker, which has room for two lines.
    const auto clip = clipOf(R"(<field name="name" box="214 76" size="27" wrap="1" outline="green"/>)");
    const auto field = clip->field("name");
    for (const std::string name : {"Matterhorndorf", "Vorgebirgsfestung", "Edeltannenquellen", "Kristallgletscher",
                                   "Loch-Ness-Ausblick", "Rasthof am Strassenrand"}) {
        SCOPED_TRACE(name);
        Util::setText(field, name);
        // Two neighbouring characters at different heights have a line break between them. In
        // "Loch-Ness-Ausblick" that may come after index 4 or 9, the hyphens, and nowhere else.
        // The names are plain ASCII, so a byte index is also a character index.
        for (int index = 0; index + 1 < std::ssize(name); ++index) {
            const auto here = field->getCharBoundaries(index);
            const auto next = field->getCharBoundaries(index + 1);
            ASSERT_TRUE(here && next);
            const bool atBreak = name[index] == ' ' || name[index] == '-';
            EXPECT_TRUE(next->y == here->y || atBreak) << "broken after " << name.substr(0, index + 1);
        }
        EXPECT_LE(field->textHeight(), field->boxHeight());
        EXPECT_LE(field->textWidth(), field->boxWidth());
    }
    // The field still has the size of the last long name, so 27 shows that a short word gets the
    // designed size back.
    Util::setText(field, "Ahorn");
    EXPECT_EQ(field->textFormat().size, 27);
}

TEST(UtilDisplay, AMissingGlyphBringsADeviceFont) {
    const LogCapture log;
    const auto clip = clipOf(R"(<field name="text" box="120 40" font="title"/>)");
    const auto field = clip->field("text");
    clip->setRotation(10);
    // Two texts in a row, because the second must replace the picture of the first: the clip's
    // children below are just the latest picture and the field, with the picture underneath.
    Util::setText(field, "Юля");
    const auto shown = Util::setText(field, "Юлия");
    EXPECT_EQ(field->textFormat().font, clips::Fonts::SANS);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(clip->children(), (std::vector<Ref<clips::DisplayObject>>{shown, field}));
    EXPECT_FALSE(shown.as<clips::Picture>()->bitmap()->opaqueBounds().isEmpty());

    // With these flags the field shows the device font itself and is returned in place of a
    // picture. It is turned by -10 to cancel the clip's 10 degrees, so the text stands level.
    EXPECT_EQ(Util::setText(field, "Юля", true, false), field);
    EXPECT_EQ(field->rotation(), -10);
    EXPECT_TRUE(log.lines(Log::Level::Warning).empty());

    // The answer is the middle candidate, so being first in the list is not enough to be chosen. A
    // name without a mapping ends at Arial and leaves a message in the log.
    Util::addSystemFontMapping("Designed", {"DejaVu Sans", "DejaVu Serif", "Not Installed"});
    EXPECT_EQ(Util::findValidSystemFont("Designed"), "DejaVu Serif");
    EXPECT_EQ(Util::findValidSystemFont("Unknown"), "Arial");
    EXPECT_TRUE(log.contains("Couldn't find suitable replacement for Unknown"));
}

TEST(UtilDisplay, AGradientShowsOnlyThroughTheLetters) {
    const auto clip = clipOf(R"(<rect name="inst_gradient" width="100" height="50" fill="#f00"/>
                                <field name="inst_text" box="0 0 100 50" size="36" font="title"/>)");
    // The second letter is the Cyrillic one that looks like H. The width is the telling check: the
    // bare rectangle would be centred at 50 as well, but 100 wide.
    for (const char* text : {"H", "Н"}) {
        Util::setMaskText(clip, text);
        clips::Bitmap bitmap(100, 50);
        bitmap.draw(*clip);
        EXPECT_NEAR(bitmap.opaqueBounds().center().x, 50, 4) << text;
        EXPECT_NEAR(bitmap.opaqueBounds().width, 28, 10) << text;
    }
}

TEST(UtilDisplay, FilterMargins) {
    struct Case {
        Filter filter;
        double width, height;
    };
    // A margin adds up both sides, each the blur plus or minus the shadow's shift, and never below
    // 0. Shift 4 with blur 2 gives 0 + 6 = 6; shift -1 with blur 4 gives 5 + 3 = 8. An inner glow
    // and this bevel add nothing. Keep the bevel last, as the check after the loop uses it.
    const Case cases[] = {
        {Filter::dropShadow(4, 0, 0, 1, 2, 0), 6, 0},
        {Filter::dropShadow(1, 180, 0, 1, 4, 1), 8, 2},
        {Filter::glow(0, 1, 6, 3), 12, 6},
        {Filter::glow(0, 1, 6, 6, 2, 1, true), 0, 0},
        {Filter::bevel(3, 45, 0, 1, 0xFFFFFF, 1, 4, 4), 0, 0},
    };
    const auto parent = make<clips::Sprite>();
    const auto child = make<clips::Sprite>();
    parent->addChild(child);
    for (const auto& [filter, width, height] : cases) {
        parent->setFilters({filter});
        // The child has no filters of its own, so its width is 0 until the second argument lets
        // the parent's filters count too.
        EXPECT_EQ(Util::getFilterWidth(child), 0);
        EXPECT_NEAR(Util::getFilterWidth(child, true), width, 1e-9);
        EXPECT_NEAR(Util::getFilterHeight(child, true), height, 1e-9);
    }
    Util::fixBevelFilters(parent);
    EXPECT_EQ(parent->filters().front().highlightColor, 0xFFFFFFu);
}
