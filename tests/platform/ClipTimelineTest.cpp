// The clip format: parts, frames, keys, data, pieces and faults.
#include "platform/clips/Library.h"
#include "platform/clips/TextField.h"
#include "platform/clips/format/Catalogue.h"
#include "support/LogCapture.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

using namespace clips;
using testing::HasSubstr;
using testing::ThrowsMessage;

namespace {

void addArt(const std::string& fileName, const std::string& elements) {
    Library::addSource(fileName, "<svg>\n" + elements + "\n</svg>");
}

Ref<MovieClip> clipOf(const std::string& elements) {
    addArt("test.svg", elements);
    return Library::create("t");
}

} // namespace

TEST(ClipTimeline, APartKeepsItsIdentityAndChangesUntilItLeaves) {
    // Label b covers frames 3 and 4, and c is frame 5. The row is therefore there on frames 1 to 3
    // and 5 but not on 4, and the star only on 3 and 4.
    const auto clip = clipOf(R"(
        <clip id="t" labels="a b:3 c:5">
          <use name="under" href="#star" on="b"/>
          <g name="row" on="1-3 c" keys="3 x=20 a=0"><field name="text" box="0 0 90 30">old</field></g>
        </clip>)");
    const auto row = clip->part("row");
    const auto added = make<Sprite>();
    clip->addChild(added);
    clip->field("row.text")->setText("new");
    row->setY(7);

    clip->gotoAndStop("b");
    // The star enters beneath the row, as in the markup, although the row was there first; the
    // child added by code stays on top.
    EXPECT_THAT(clip->children(), testing::ElementsAre(clip->part("under"), row, added));
    EXPECT_EQ(clip->part("under")->className(), "star");
    EXPECT_EQ(clip->field("row.text")->text(), "new");
    // Once code has moved the row, the key on frame 3 no longer does: x stays 0 instead of 20. Its
    // alpha, which code left alone, still follows the key.
    EXPECT_EQ(row->position(), (Point{0, 7}));
    EXPECT_EQ(row->alpha(), 0);

    clip->gotoAndStop(4);
    EXPECT_EQ(clip->currentLabel(), "b");
    EXPECT_FALSE(clip->find("row.text"));
    clip->gotoAndStop(99);
    EXPECT_EQ(clip->currentFrame(), 5);
    EXPECT_FALSE(clip->find("under"));
    // The row left on frame 4, so frame 5 holds a new one with the text of the markup, not the one
    // changed above.
    EXPECT_EQ(clip->field("row.text")->text(), "old");
    EXPECT_THROW(clip->gotoAndStop("missing"), ClipError);
    // The row exists but is a group, not a text field.
    EXPECT_THROW(clip->field("row"), ClipError);
}

TEST(ClipTimeline, KeysEaseHoldAndAreCarriedByUnnamedGroups) {
    const auto clip = clipOf(R"(
        <clip id="t">
          <use name="ball" href="#ball" at="10 0" keys="3; 7 dx=40 y=100:in linear"/>
          <g at="100 0" alpha=".5" keys="7 r=90"><use name="hand" href="#ball" at="10 0" scale="-2 2"/></g>
          <motion name="anim_pop" keys="1 x=5 s=0; 3 x=9 s=1 linear"/>
        </clip>)");
    // Halfway from frame 3 to 7, x is linear, 10 + 40 / 2 = 30, while y eases in by the square,
    // 100 * 0.5 * 0.5 = 25.
    const std::pair<int, Point> expected[] = {{3, {10, 0}}, {5, {30, 25}}, {7, {50, 100}}};
    for (const auto& [frame, position] : expected) {
        clip->gotoAndStop(frame);
        EXPECT_EQ(clip->part("ball")->position(), position) << frame;
    }
    // The group has no name, so the hand is a direct child of the clip and carries the group's
    // placing, turn and alpha itself.
    const auto hand = clip->getChildByName("hand");
    // The loop left the clip on frame 7, where the group is turned by 90 degrees. (1, 1) scales to
    // (-2, 2), shifts to (8, 2), turns to (-2, 8) and shifts to (98, 8).
    EXPECT_LT(Point::distance(hand->localToGlobal({1, 1}), {98, 8}), 1e-9);
    EXPECT_EQ(hand->alpha(), 0.5);

    const Motion& pop = *clip->motion("anim_pop");
    ASSERT_EQ(pop.size(), 3u);
    // Index 1 is the second frame. Its x is 7, told as the offset 2 from the first key's 5; the
    // scale is halfway from 0 to 1.
    EXPECT_EQ(pop[1].pose, (Pose{.x = 2, .scaleX = 0.5, .scaleY = 0.5}));
    EXPECT_FALSE(pop[1].hasAlpha);
    EXPECT_FALSE(clip->motion("anim_other"));
}

TEST(ClipTimeline, HoldsTheDataOfEnteredFramesOnly) {
    const auto clip = clipOf(R"(
        <clip id="t"><data name="one" size="large" lights="1"/><data name="two" on="2"/><data name="three" on="3"/></clip>)");
    // Jumps from frame 1 straight to 3, so frame 2 is never entered and its data stays absent.
    clip->gotoAndStop(3);
    EXPECT_EQ(clip->data("one"), Value(Value::Object{{"size", "large"}, {"lights", 1}}));
    EXPECT_TRUE(clip->data("two").isAbsent());
    // Data without fields is still an object, which tells it from data that was never reached.
    EXPECT_TRUE(clip->data("three").isObject());
}

TEST(ClipTimeline, PiecesRepeatsAndKeyedFieldsExpand) {
    Library::setStringLookup([](const std::string& key) { return "text of " + key; });
    const auto clip = clipOf(R"(
        <piece name="tile" pad="{h/4}"><rect x="{pad}" width="{w-2*pad}" height="{max(h, 1)}"/></piece>
        <clip id="t">
          <repeat count="2"><tile name="tile{i}" box="{i*100} 5 60 40"/></repeat>
          <tile name="centred" at="7 7" box="60 40" pad="0"/>
          <field name="text" at="0 100" box="80 60" size="30" key="K" caps="1" bounds="1"/>
        </clip>)");
    // i counts from 1, so the second tile lies at x 200. Its pad is 40 / 4 = 10, which gives x 210
    // and width 60 - 2 * 10 = 40.
    EXPECT_EQ(clip->part("tile2")->getBounds(*clip), (Rect{210, 5, 40, 40}));
    // A box of two numbers is centred on the part's own origin; the pad given here replaces the
    // default, so the rectangle fills the box.
    EXPECT_EQ(clip->part("centred")->bounds(), (Rect{-30, -20, 60, 40}));
    EXPECT_EQ(clip->part("text_bounds")->getBounds(*clip), (Rect{-40, 70, 80, 60}));
    EXPECT_EQ(clip->part("text_bounds")->className(), "link_boundingRect");

    const auto field = clip->field("text");
    EXPECT_EQ(field->text(), "TEXT OF K");
    EXPECT_EQ(field->maxScrollH(), 0);
    EXPECT_EQ(field->designedSize(), 30);
    EXPECT_DOUBLE_EQ(field->y() + field->height() / 2, 100);
}

TEST(ClipTimeline, AnIdMeansTheOneInItsOwnFile) {
    for (const std::string size : {"10", "20"}) {
        addArt(size + ".svg",
               fmt::format(
                   "<symbol id='dot'><rect width='{0}' height='1'/></symbol><clip id='t{0}'><use href='#dot'/></clip>",
                   size));
    }
    addArt("both.svg",
           "<clip id='t'><use href='#t10'/><use href='#t20' at='-20 0'/></clip><clip id='u'><use href='#dot'/></clip>");
    // 10 wide from 0 and 20 wide from -20 together span -20 to 10.
    EXPECT_EQ(Library::create("t")->bounds(), (Rect{-20, 0, 30, 1}));
    // This file has no dot of its own and two others do, so the id is refused rather than picked.
    EXPECT_THAT([] { Library::create("u"); }, ThrowsMessage<ClipError>(HasSubstr("may mean 10.svg:2 or 20.svg:2")));
}

TEST(ClipTimeline, AFaultNamesItsFileAndLine) {
    const std::pair<std::string, std::string> faults[] = {
        {"<use href='#nowhere'/>", "nowhere"},
        {"<rect fill='url(#nowhere)'/>", "nowhere"},
        {"<rect fill='green.dark'/>", "green.dark"},
        {"<rect on='nolabel'/>", "nolabel"},
        {"<rect keys='5 x=1; 3 x=2'/>", "out of order"},
        {"<rect keys='5 wobbly'/>", "wobbly"},
        {"<rect name='a' mask='b'/>", "no sibling"},
        {"<rect x='{1+}'/>", "{1+}"},
        {"<buton box='9 9'/>", "buton"},
        {"<button box='9 9' colour='red'/>", "colour"},
        {"<field/>", "box"},
        {"<field box='90 9' size='6e12'>words</field>", "out of range"},
        {"<field box='90 9' size='-3'>words</field>", "out of range"},
        {"<repeat count='300'><repeat count='300'><rect/></repeat></repeat>", "more than 50000 elements"},
        {"<piece name='fan' n='0' box='1 1'><fan n='{n-1}' if='{n}'/><fan n='{n-1}' if='{n}'/>"
         "<fan n='{n-1}' if='{n}'/></piece><fan n='10'/>",
         "more than 50000 elements"},
    };
    // Gives each fault a file and clip id of its own, so that no earlier fault can be reported in
    // its place.
    int count = 0;
    for (const auto& [element, complaint] : faults) {
        const std::string name = "bad" + std::to_string(++count);
        addArt(name + ".svg", fmt::format("<clip id='{}'>\n{}</clip>", name, element));
        EXPECT_THAT([&] { Library::create(name); },
                    ThrowsMessage<ClipError>(testing::AllOf(HasSubstr(name + ".svg:3: "), HasSubstr(complaint))));
    }
    EXPECT_THROW(clipOf("<clip id='t'><use name='self' href='#t'/></clip>"), ClipError);

    // Faults found while adding a file are logged, not thrown, so the capture must start first.
    // The second one needs the "t" that clipOf has just defined in test.svg.
    const LogCapture log;
    addArt("torn.svg", "<clip id='x'>\n<g></clip>");
    addArt("again.svg", "<clip id='t'/>");
    EXPECT_TRUE(log.contains("torn.svg:3: "));
    EXPECT_TRUE(log.contains("again.svg:2: \"t\" is also defined at test.svg:2"));
}

TEST(ClipTimeline, TheCatalogueForgetsTheFilesAddedAfterAMark) {
    // The stamp is not defined yet: a clip's pieces are looked up when it is created, not when its
    // file is added.
    addArt("kept.svg", "<clip id='kept'><stamp box='0 0 5 5'/></clip>");
    Catalogue& catalogue = Catalogue::instance();
    const Catalogue::Mark mark = catalogue.mark();
    const auto faults = Library::indexFaults();

    const std::string later =
        "<palette name='ink' wet='#123'/><piece name='stamp'><rect width='{w}' height='2'/></piece>"
        "<clip id='later'/><clip id='kept'/>";
    for (int round = 1; round <= 2; ++round) {
        addArt("later.svg", later);
        // The one new fault is the second "kept". The first definition stays in force, as the
        // bounds below show: the later one is empty.
        EXPECT_EQ(Library::indexFaults().size(), faults.size() + 1) << round;
        EXPECT_EQ(Library::create("kept")->bounds(), (Rect{0, 0, 5, 2})) << round;
        EXPECT_TRUE(Library::has("later"));
        EXPECT_EQ(catalogue.tone("ink.wet"), "#123");

        // Takes back the clip, the palette, the piece and the fault together, so the second round
        // can add the same file again with the same results.
        catalogue.forget(mark);
        EXPECT_FALSE(Library::has("later"));
        EXPECT_EQ(catalogue.tone("ink.wet"), std::nullopt);
        EXPECT_EQ(Library::indexFaults(), faults);
    }
    EXPECT_THROW(Library::create("kept"), ClipError) << "still compiled with the piece that went";
}

TEST(ClipTimeline, EveryPackagedClipBuildsOnEveryFrame) {
    EXPECT_THAT(Library::indexFaults(), testing::IsEmpty());
    // Without a known clip in the library, the loop below could pass by having nothing to build.
    ASSERT_TRUE(Library::has("kit_gopherWave"));
    for (const auto& entry : Library::entries()) {
        EXPECT_NO_THROW({
            const auto clip = Library::create(entry.className);
            while (clip->currentFrame() < clip->totalFrames()) clip->nextFrame();
        }) << entry.className;
    }
}
