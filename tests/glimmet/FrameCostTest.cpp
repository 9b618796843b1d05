// What a frame costs. This file stands between the program and the allocator, and between it and the GL driver.
#include "support/StageFixture.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<int> allocations = 0;
int stateChanges = 0;

template <class... Args>
void countAndForward(const char* name, Args... args) {
    ++stateChanges;
    reinterpret_cast<void (*)(Args...)>(dlsym(RTLD_NEXT, name))(args...);
}

} // namespace

[[gnu::noinline]] void* operator new(size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size);
}

[[gnu::noinline]] void* operator new(size_t size) {
    if (void* memory = operator new(size, std::nothrow)) return memory;
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}

extern "C" {
void glUseProgram(unsigned program) {
    countAndForward(__func__, program);
}
void glBindTexture(unsigned target, unsigned texture) {
    countAndForward(__func__, target, texture);
}
void glBindBuffer(unsigned target, unsigned buffer) {
    countAndForward(__func__, target, buffer);
}
void glBlendFunc(unsigned source, unsigned destination) {
    countAndForward(__func__, source, destination);
}
void glUniform4fv(int location, int count, const float* values) {
    countAndForward(__func__, location, count, values);
}
}

namespace {

void addBusyScene(GlimElementContainer& parent) {
    const auto box = parent.addChild(make<GlimElementContainer>());
    box->setScissorRect(Rect{0, 0, 100, 100});
    const auto sliced = solidTexture(0x80FF0000, 30, 30);
    sliced->atlas()->sliceTexture("default", {10, 10, 10, 10});
    box->addImage(sliced, 0, 0, 2, 2)->addDropShadow();
    box->addImage(solidTexture(0xFF00FF00))->setMask(box->addImage(solidTexture(0xFFFFFFFF)));
}

// Without a driver, whose own allocations would be counted too.
using FrameCost = BlindStageFixture;
using FrameGlCost = StageFixture;

TEST_F(FrameCost, AnUnchangedSceneAllocatesNothing) {
    addBusyScene(*layer);
    stage->draw();
    ASSERT_GT(allocations.exchange(0), 0);
    stage->draw();
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(GlimImage::numImagesRendered, 4);
}

TEST_F(FrameCost, WhatCannotBeSeenIsNotDrawn) {
    const auto texture = solidTexture(0xFFFFFFFF);
    layer->addImage(texture)->setAlpha(0);
    layer->addImage(texture)->setVisible(false);
    layer->addImage(texture, -11, 0);
    layer->addImage(texture, 1020, 765);
    const int64_t before = platform::gpu::statistics().drawCalls;
    stage->draw();
    EXPECT_EQ(platform::gpu::statistics().drawCalls - before, 1);
    EXPECT_EQ(GlimImage::numAlphaImages, 1);
}

TEST_F(FrameCost, ADroppedSceneLeavesNothingBehind) {
    const auto census = [this] {
        stage->draw();
        return std::tuple(RefCounted::liveCount(), platform::gpu::statistics().textures,
                          platform::gpu::statistics().buffers, GlimTextureAtlas::boundAtlases().size());
    };
    // The programs, which the first scene builds, stay.
    addBusyScene(*layer);
    const auto withOneScene = census();
    addBusyScene(*layer);
    EXPECT_NE(census(), withOneScene);
    layer->removeChildAt(0);
    EXPECT_EQ(census(), withOneScene);
}

TEST_F(FrameGlCost, ImagesThatLookAlikeShareTheirState) {
    const auto texture = solidTexture(0x80FFFFFF);
    for (int index = 0; index < 20; ++index) layer->addImage(texture, index * 10)->setTintMult(0x808080);
    stage->draw();
    ASSERT_GT(std::exchange(stateChanges, 0), 0);
    stage->draw();
    EXPECT_EQ(stateChanges, 0);
}

} // namespace
