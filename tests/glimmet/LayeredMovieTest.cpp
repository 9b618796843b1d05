// Loading and playing layered movies, without drawing them.
#include "base/Json.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/elements/GlimMovieLayered.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

using testing::HasSubstr, testing::StrEq, testing::ThrowsMessage;

namespace {

// Feeds small JSON movie files to the loader, steps the built movies frame by frame and checks the
// children of their layers. The helpers nest: one writes a layer that holds a single picture, one
// wraps layers into a movie with the id "movie", and one wraps movies into a whole file with its
// atlas. Loaded movies stay known after a later load, so one test loads a movie first and refers
// to it from the next. A step lasts one frame, so counts of steps read as counts of frames.
constexpr double STEP = 0.1;

// At ten frames a second, with the textures "a" and "b".
void load(const std::string& movies, const std::string& scaleFactor = "1") {
    const std::string text = R"({"frameRate": 10, "movies": [)" + movies + R"(], "textureGroups": [{"scaleFactor": )" +
                             scaleFactor + R"(, "atlases": [{"file": "x.png", "size": [8, 4], "textures": [
        {"symbol": "a", "rect": [0, 0, 4, 4]}, {"symbol": "b", "rect": [4, 0, 4, 4]}]}]}]})";
    GlimMovieLayered::init("test.json", Json::parse(text).value(), [](const std::string& name) { return name; });
}

// Uses the same id on each call, so the loops below rely on the newest definition being the one
// that is built.
Ref<GlimMovieLayered> build(const std::string& layers, const std::string& scaleFactor = "1") {
    load(R"({"id": "movie", "layers": [)" + layers + "]}", scaleFactor);
    return GlimMovieLayered::buildMovie("movie");
}

// To fmt a doubled brace is a literal one, which is why the JSON braces come in pairs.
std::string still(const std::string& name, const std::string& symbol, int frames) {
    return fmt::format(R"({{"name": "{}", "keyframes": [{{"index": 0, "duration": {}, "ref": "{}"}}]}})", name, frames,
                       symbol);
}

void advance(const Ref<GlimMovieLayered>& movie, int frames) {
    for (int i = 0; i < frames; ++i) movie->advanceTime(STEP);
}

} // namespace

// Halfway through ten frames the linear progress is 0.5. Full ease squares it to 0.25, full
// negative ease mirrors that to 1 - 0.5 * 0.5 = 0.75, and half an ease lies midway, (0.5 + 0.25) /
// 2 = 0.375. The scale factor of 2 halves lengths: a loc of 200 becomes 100 and a pivot of 4 an
// offset of 2.
TEST(LayeredMovie, TweensWithTheKeyframesEase) {
    const std::pair<std::string, double> cases[] = {
        {R"("ease": 0)", 0.5},     {R"("ease": 1)", 0.25},     {R"("ease": -1)", 0.75},
        {R"("ease": 0.5)", 0.375}, {R"("tweened": false)", 0},
    };
    for (const auto& [setting, progress] : cases) {
        SCOPED_TRACE(setting);
        const auto movie = build(R"({"name": "ball", "keyframes": [
            {"index": 0, "duration": 10, "ref": "a", "pivot": [4, 0], )" +
                                     setting + R"(},
            {"index": 10, "duration": 1, "ref": "a", "loc": [200, 0], "alpha": 0}]})",
                                 "2");
        const auto ball = movie->getChildByName("ball");
        advance(movie, 5);
        EXPECT_DOUBLE_EQ(ball->x(), 100 * progress);
        EXPECT_DOUBLE_EQ(ball->alpha(), 1 - progress);
        EXPECT_EQ(ball->offsetX(), 2);
        advance(movie, 5);
        EXPECT_EQ(ball->x(), 100);
    }
}

TEST(LayeredMovie, PlaysOnceThenLoopsOnFromTheEnd) {
    const auto movie = build(still("long", "a", 20) + "," + still("short", "b", 10));
    int stops = 0;
    movie->callOnStop([&] { ++stops; });
    movie->playOnce();
    advance(movie, 18);
    EXPECT_EQ(stops, 0);
    // The short layer has keyframes for frames 0 to 9 only, so at frame 18 its child is hidden
    // while the movie runs on.
    EXPECT_FALSE(movie->getChildByName("short")->visible());
    advance(movie, 5);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(movie->frame(), 19);
    // After its single run the movie stays at the last frame: play() does not start it again,
    // loop() does.
    EXPECT_FALSE(movie->play().isPlaying());

    movie->loop();
    advance(movie, 1);
    // One step past frame 19 wraps round to 0.
    EXPECT_EQ(movie->frame(), 0);
    EXPECT_TRUE(movie->getChildByName("short")->visible());
    EXPECT_THAT([&] { movie->goTo(20); },
                ThrowsMessage<std::out_of_range>(StrEq("Invalid frame [frame=20 validRange=0-19]")));
}

TEST(LayeredMovie, ANestedMovieRestartsWhenItComesInAndFollowsItsParentsState) {
    load(R"({"id": "inner", "layers": [)" + still("dot", "a", 30) + "]}");
    const auto movie = build(R"({"name": "slot", "keyframes": [
        {"index": 0, "duration": 2, "ref": "b"}, {"index": 2, "duration": 3, "ref": "inner"}]})");
    advance(movie, 4);
    const auto inner = movie->getChildByName("slot").as<GlimMovieLayered>();
    // The inner movie came in at the parent's frame 2, so at frame 4 it is two frames in.
    EXPECT_EQ(inner->frame(), 2);
    advance(movie, 3);
    // Seven steps in a movie of five frames lead back to frame 2, where the inner movie comes in
    // afresh.
    EXPECT_EQ(inner->frame(), 0);

    movie->stop();
    // These two steps must move neither movie. If the inner one ran on while its parent is
    // stopped, it would end at 6 instead of 4.
    advance(movie, 2);
    movie->playChildrenOnly();
    advance(movie, 4);
    EXPECT_EQ(movie->frame(), 2);
    EXPECT_EQ(inner->frame(), 4);
}

TEST(LayeredMovie, AMaskLayerIsHiddenAndMasksTheLayersBelow) {
    const auto movie = build(still("low", "a", 1) + "," + still("mask1", "b", 1) + "," + still("Mask", "a", 1));
    const auto image = [&](const char* name) { return movie->getChildByName(name).as<GlimImage>(); };
    EXPECT_EQ(image("low")->mask(), image("mask1"));
    EXPECT_FALSE(image("mask1")->visible());
    // The match on the name minds its case: "Mask" is an ordinary layer.
    EXPECT_FALSE(image("Mask")->mask());
    EXPECT_TRUE(image("Mask")->visible());
}

TEST(LayeredMovie, AReplacedDisplayTakesOverAtTheNextFrame) {
    const auto movie = build(R"({"name": "module", "keyframes": [
        {"index": 0, "duration": 1, "ref": "a"}, {"index": 1, "duration": 4, "ref": "b", "loc": [7, 0]}]},)" +
                             still("top", "a", 5));
    const auto own = make<GlimElementContainer>();
    movie->setDisplayAllFrames("module", own);
    EXPECT_EQ(movie->numChildren(), 2);
    // The new display takes the old one's slot, so the layer order holds and no child is added.
    EXPECT_EQ(movie->getChildIndex(own), 0);
    EXPECT_FALSE(own->visible());
    advance(movie, 1);
    EXPECT_TRUE(own->visible());
    EXPECT_EQ(own->x(), 7);
}

TEST(LayeredMovie, ABrokenFileIsNamedAndAddsNothing) {
    for (const std::string& layer : {
             std::string(R"({"name": "empty", "keyframes": []})"),
             std::string(R"({"name": "timeless", "keyframes": [{"index": 0}]})"),
             still("itself", "movie", 1),
             std::string(R"({"name": "wordy", "keyframes": [{"index": 0, "duration": 1, "ref": "a",
                 "scale": [1, "tall"]}]})"),
             std::string(R"({"name": "huge", "keyframes": [{"index": 0, "duration": 2, "ref": "a", "loc": [1e308, 0]},
                 {"index": 2, "duration": 1, "ref": "a", "loc": [-1e308, 0]}]})"),
             std::string(R"({"name": "unseen", "keyframes": [{"index": 0, "duration": 1, "ref": "a", "alpha": "x"}]})"),
         }) {
        // The huge case has two finite positions, but the distance between them, 2e308, is beyond
        // a double.
        EXPECT_THAT([&] { build(layer); }, ThrowsMessage<std::runtime_error>(HasSubstr("test.json"))) << layer;
        EXPECT_FALSE(GlimMovieLayered::buildMovie("movie"));
    }
}
