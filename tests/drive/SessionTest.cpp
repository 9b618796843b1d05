// A run ends the game's threads however it ends, so that none of them runs while the exit handlers do.
#include "drive/session/Session.h"

#include "support/Threads.h"

#include <gtest/gtest.h>

// As a script whose first line is wrong leaves it: by its exception, before a frame has run, while the built-in server
// opens its data and the game is still waiting for its stage, which holds the game's shell.
TEST(Session, ARunLeftWithoutFinishingEndsEveryThreadThatTheGameStarted) {
    const std::ptrdiff_t before = threadCount();
    {
        const drive::Session session({.noGpu = true});
        EXPECT_GT(threadCount(), before + 4);
    }
    EXPECT_EQ(threadsFallTo(before), before);
}
