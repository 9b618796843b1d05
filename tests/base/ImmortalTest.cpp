// The managers' states, and how a renewal starts them over.
#include "base/Immortal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// What the states' destructors saw, in their order.
std::vector<std::string> seen;

struct Made {
    int value = 1;
    ~Made() { seen.emplace_back("made"); }
};

struct MadeLater {
    ~MadeLater() { seen.emplace_back("made later"); }
};

// Tells whether the managers were still as the test left them when it went.
struct Witness {
    ~Witness() { seen.emplace_back(immortal<Made>().value == 2 ? "held, before the managers" : "held, after them"); }
};

struct Held {
    std::string text = "new";
    std::shared_ptr<Witness> witness;
};

struct Kept {
    int value = 1;
};

// Bound before main, as a class's public reference into a manager is.
std::string& heldText = anchored<Held>().text;

TEST(Immortals, ARenewalLetsGoOfWhatIsHeldFirstThenRemakesTheLatestFirstAndKeepsWhatIsLifelong) {
    seen.clear();
    immortal<Made>().value = 2;
    immortal<MadeLater>();
    heldText = "changed";
    anchored<Held>().witness = std::make_shared<Witness>();
    lifelong<Kept>().value = 2;

    Immortals::renewAll();
    EXPECT_EQ(seen, (std::vector<std::string>{"held, before the managers", "made later", "made"}));
    EXPECT_EQ(immortal<Made>().value, 1);
    EXPECT_EQ(&anchored<Held>().text, &heldText);
    EXPECT_EQ(heldText, "new");
    EXPECT_EQ(lifelong<Kept>().value, 2);
}

} // namespace
