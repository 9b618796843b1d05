// What a frame costs. This file stands between the program and the allocator, and between it and the GL driver.
#include "base/Json.h"
#include "glimmet/elements/GlimImageCollection.h"
#include "glimmet/elements/GlimMovie.h"
#include "glimmet/elements/GlimMovieLayered.h"
#include "glimmet/elements/GlimRect.h"
#include "glimmet/particle/GlimEmitter.h"
#include "glimmet/text/GlimSymbolTextRendered.h"
#include "glimmet/text/GlimText.h"
#include "glimmet/text/GlimTextRendered.h"
#include "platform/clips/Bitmap.h"
#include "support/StageFixture.h"

#include <dlfcn.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

// Atomic because operator new may be called from any thread. The plain counters below belong to
// the thread that draws.
std::atomic<int> allocations = 0;
int stateChanges = 0;
// What each call last set, keyed by the call and what it sets; and the calls that set a value already held.
std::map<std::vector<unsigned>, std::vector<float>>* heldState = nullptr;
int repeatedStates = 0;
// Uniform values belong to a program and texture bindings to a unit, so this and the unit below
// become part of the keys under which those values are remembered.
unsigned currentProgram = 0;
unsigned activeUnit = 0;

// Does nothing until a test points heldState at a map. The first value for a key is stored without
// being counted, since what the driver held before is unknown. After that the new value replaces
// the old one and counts as a repeat if the two are equal: binding textures 5, 5, 6, 5 gives one
// repeat. The vectors passed in are built either way and go through the counting operator new.
void remember(std::vector<unsigned> key, std::vector<float> value) {
    if (!heldState) return;
    const auto [place, added] = heldState->try_emplace(std::move(key), value);
    if (!added && std::exchange(place->second, value) == value) ++repeatedStates;
}

// RTLD_NEXT finds the next definition of the name after this one, which is the driver's; a plain
// call would come straight back to the wrapper. The function type is deduced from the arguments,
// so a wrapper's parameters must have exactly the types of the GL call.
template <class... Args>
void forward(const char* name, Args... args) {
    reinterpret_cast<void (*)(Args...)>(dlsym(RTLD_NEXT, name))(args...);
}

// For the calls whose number the shared-state test measures. The others use forward directly and
// affect only the repeat count.
template <class... Args>
void countAndForward(const char* name, Args... args) {
    ++stateChanges;
    forward(name, args...);
}

} // namespace

// Both forms of new end here, so an allocation is counted once whichever was used. The standard
// array forms call these in turn.
[[gnu::noinline]] void* operator new(size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size);
}

// Ordinary new may not return null, so a failed malloc has to become an exception here.
[[gnu::noinline]] void* operator new(size_t size) {
    if (void* memory = operator new(size, std::nothrow)) return memory;
    throw std::bad_alloc();
}

// Memory comes from malloc above, so it must go back through free. Releasing is not counted.
[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}

extern "C" {
// The wrappers need C linkage so that the program's GL calls resolve to them and __func__ is the
// very name dlsym looks up. The first number of a key stands for the kind of state, so different
// kinds cannot collide in the map.
void glUseProgram(unsigned program) {
    remember({0}, {float(program)});
    currentProgram = program;
    countAndForward(__func__, program);
}
void glActiveTexture(unsigned unit) {
    remember({1}, {float(unit)});
    activeUnit = unit;
    countAndForward(__func__, unit);
}
// The same texture bound on two units is two separate states, so the unit is in the key: binding
// it on the second unit is no repeat.
void glBindTexture(unsigned target, unsigned texture) {
    remember({2, activeUnit, target}, {float(texture)});
    countAndForward(__func__, target, texture);
}
void glBindBuffer(unsigned target, unsigned buffer) {
    remember({3, target}, {float(buffer)});
    countAndForward(__func__, target, buffer);
}
// Both factors form one value, so changing either of them is a real change.
void glBlendFunc(unsigned source, unsigned destination) {
    remember({4}, {float(source), float(destination)});
    countAndForward(__func__, source, destination);
}
// Shares its key with glDisable, with 1 for on and 0 for off. Enabling twice in a row is a repeat,
// while on, off, on is not.
void glEnable(unsigned capability) {
    remember({7, capability}, {1});
    forward(__func__, capability);
}
void glDisable(unsigned capability) {
    remember({7, capability}, {0});
    forward(__func__, capability);
}
void glScissor(int x, int y, int width, int height) {
    remember({8}, {float(x), float(y), float(width), float(height)});
    forward(__func__, x, y, width, height);
}
// Paired with glDisableVertexAttribArray in the same way, one key for each attribute index.
void glEnableVertexAttribArray(unsigned index) {
    remember({9, index}, {1});
    forward(__func__, index);
}
void glDisableVertexAttribArray(unsigned index) {
    remember({9, index}, {0});
    forward(__func__, index);
}
// A vec4 has four floats, so count vectors are copied out of the caller's array. The copy is what
// later calls are compared with, as the caller may reuse its memory.
void glUniform4fv(int location, int count, const float* values) {
    remember({5, currentProgram, unsigned(location)}, {values, values + 4 * count});
    countAndForward(__func__, location, count, values);
}
void glUniformMatrix4fv(int location, int count, unsigned char transpose, const float* values) {
    remember({6, currentProgram, unsigned(location)}, {values, values + 16 * count});
    // Each image has a place of its own, so only repeats count.
    forward(__func__, location, count, transpose, values);
}
}

namespace {

// Gives four images to draw: the sliced one, its shadow, the masked one and the mask itself, which
// stays visible.
void addBusyScene(GlimElementContainer& parent) {
    const auto box = parent.addChild(make<GlimElementContainer>());
    box->setScissorRect(Rect{0, 0, 100, 100});
    const auto sliced = solidTexture(0x80FF0000, 30, 30);
    sliced->atlas()->sliceTexture("default", {10, 10, 10, 10});
    box->addImage(sliced, 0, 0, 2, 2)->addDropShadow();
    // The object is evaluated before the argument, so the green image is added first and its mask
    // after it.
    box->addImage(solidTexture(0xFF00FF00))->setMask(box->addImage(solidTexture(0xFFFFFFFF)));
}

// Besides images: every other kind of element, each drawn from its own atlas or program.
void addBusierScene(GlimElementContainer& parent) {
    addBusyScene(parent);
    const auto more = parent.addChild(make<GlimElementContainer>());
    more->addChild(make<GlimRect>(40, 20, 0x8000FF00))->setPosition(200, 0);
    more->addChild(make<GlimRect>(40, 20, 0xFF0000FF))->setPosition(250, 0);

    // One sheet of 20 by 10 holds both glyphs side by side, so the whole text draws from a single
    // atlas.
    const auto glyphs = solidTexture(0xFFFFFFFF, 20, 10);
    const auto font = make<GlimFont>(2);
    font->addCharacter('1', glyphs->atlas()->addTexture("1", 0, 0, 10, 10));
    font->addCharacter('2', glyphs->atlas()->addTexture("2", 10, 0, 10, 10));
    const auto text = more->addChild(make<GlimText>(font));
    text->setText("1212\n21");
    text->setPosition(300, 0);
    text->setTintMult(0xFF8000);

    clips::TextFormat format;
    format.size = 16;
    format.color = 0xFFFFFF;
    more->addChild(make<GlimTextRendered>(120, 30, "Par 4", format))->setPosition(400, 0);

    more->addChild(make<GlimMovie>(make<GlimMovieDef>(
                       std::vector{solidTexture(0xFFFF0000, 8, 8), solidTexture(0xFF0000FF, 8, 8)}, 10)))
        ->setPosition(550, 0);

    const auto cells = solidTexture(0xFFFFFF00, 16, 16);
    const auto collection = more->addChild(make<GlimImageCollection>(cells->atlas()));
    for (int index = 0; index < 5; ++index) collection->addImage(cells, 600 + 20 * index, 0);

    const auto config = make<GlimEmitterConfig>();
    config->mMaxNumParticles = 8;
    config->mLifespan = 1;
    config->mSpeed = 40;
    // The angle is in radians, so 3 to either side scatters the particles in nearly every
    // direction.
    config->mEmitAngleVariance = 3;
    config->mStartSize = config->mEndSize = 6;
    config->mStartColor = config->mEndColor = {1, 1, 1, 1};
    config->mDefaultTexture = solidTexture(0xFFFFFFFF, 8, 8);
    const auto emitter = more->addChild(make<GlimEmitter>(config));
    emitter->setPosition(800, 50);
    emitter->start();

    more->addChild(make<GlimSymbolTextRendered>(
                       200, 30, "Win %coin% now",
                       GlimSymbolTextRendered::Assets{make<GlimImage>(solidTexture(0xFFFFC000, 12, 12))}, format))
        ->setPosition(400, 60);

    // The region's name must be the one the keyframes refer to, and init has to register the movie
    // before buildMovie can find it by its id.
    const auto pieces = GlimUtils::anythingToTextureAtlas(make<clips::Bitmap>(16, 8, true, 0xFF00FFFF));
    pieces->addTexture("dot", 0, 0, 8, 8);
    GlimMovieLayered::init("frame.json", Json::parseOrThrow(R"({"frameRate": 10, "movies": [{"id": "bounce",
        "layers": [{"name": "ball", "keyframes": [{"index": 0, "duration": 10, "ref": "dot"},
                                                   {"index": 10, "duration": 1, "ref": "dot", "loc": [40, 0]}]}]}]})"),
                           pieces, 1);
    more->addChild(GlimMovieLayered::buildMovie("bounce"))->setPosition(100, 300);
}

// Without a driver, whose own allocations would be counted too.
using FrameCost = BlindStageFixture;
using FrameGlCost = StageFixture;

TEST_F(FrameCost, AnUnchangedSceneAllocatesNothing) {
    addBusyScene(*layer);
    stage->draw();
    // The first draw has to allocate, which shows that the counter works at all; the exchange also
    // resets it for the frame that matters.
    ASSERT_GT(allocations.exchange(0), 0);
    stage->draw();
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(GlimImage::numImagesRendered, 4);

    layer->removeChildren();
    // The same demand on the other kinds of element. Building the scene and its first draw may
    // allocate, so the count restarts after them.
    addBusierScene(*layer);
    stage->draw();
    allocations = 0;
    stage->draw();
    EXPECT_EQ(allocations.load(), 0);
}

TEST_F(FrameCost, WhatCannotBeSeenIsNotDrawn) {
    const auto texture = solidTexture(0xFFFFFFFF);
    layer->addImage(texture)->setAlpha(0);
    layer->addImage(texture)->setVisible(false);
    // Ten units wide, this one ends at -1, just off the left edge. The next one still shows a
    // corner of itself at the bottom right and is the single draw call expected.
    layer->addImage(texture, -11, 0);
    layer->addImage(texture, 1020, 765);
    const int64_t before = platform::gpu::statistics().drawCalls;
    stage->draw();
    EXPECT_EQ(platform::gpu::statistics().drawCalls - before, 1);
    EXPECT_EQ(GlimImage::numAlphaImages, 1);
}

TEST_F(FrameGlCost, ADroppedSceneLeavesNothingBehind) {
    // Draws before counting, because textures and buffers may come into being, or go, only when a
    // frame is drawn.
    const auto census = [this] {
        stage->draw();
        return std::tuple(RefCounted::liveCount(), platform::gpu::statistics().textures,
                          platform::gpu::statistics().buffers, GlimTextureAtlas::boundAtlases().size());
    };
    // The programs, which the first scene builds, stay.
    addBusierScene(*layer);
    const auto withOneScene = census();
    addBusierScene(*layer);
    // Guards the test itself: a census that did not notice a second scene could not notice a leak
    // either.
    EXPECT_NE(census(), withOneScene);
    while (layer->numChildren() > 2) layer->removeChildAt(0);
    // A scene adds two children to the layer, so dropping children from the front until two remain
    // removes the first scene whole and leaves the second.
    EXPECT_EQ(census(), withOneScene);
}

TEST_F(FrameGlCost, ImagesThatLookAlikeShareTheirState) {
    const auto texture = solidTexture(0x80FFFFFF);
    for (int index = 0; index < 20; ++index) layer->addImage(texture, index * 10)->setTintMult(0x808080);
    stage->draw();
    // The first frame must set some state, or the zero below would prove nothing. The second then
    // finds program, buffer, texture, blending and colours as the first left them; the images
    // differ just in their matrices, which are not counted.
    ASSERT_GT(std::exchange(stateChanges, 0), 0);
    stage->draw();
    EXPECT_EQ(stateChanges, 0);
}

TEST_F(FrameGlCost, NoCallSetsWhatTheDriverAlreadyHolds) {
    addBusierScene(*layer);
    std::map<std::vector<unsigned>, std::vector<float>> held;
    // The map is local, so the pointer must be cleared before the test ends: GL calls made while
    // the fixture is torn down still pass through remember.
    heldState = &held;
    repeatedStates = 0;
    for (int frame = 0; frame < 3; ++frame) stage->draw();
    heldState = nullptr;
    // Shows that calls really were recorded; with an empty map there could be no repeats to find.
    EXPECT_GT(held.size(), 10u);
    EXPECT_EQ(repeatedStates, 0);
}

} // namespace
