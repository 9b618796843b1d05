// The texts that the game fills from what a server sends leave neither a placeholder unfilled nor a key in sight,
// whatever names or numbers the server gives that the game does not have.
#include "PlayerFixture.h"

#include "messages/proto/achievements.pb.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/achievements/AchievementObjective.h"
#include "pelmo/model/achievements/PlayerAchievement.h"
#include "support/LogCapture.h"

#include <fmt/format.h>

namespace {

class UnfilledWords : public PlayerFixture {
protected:
    LogCapture log;
};

// A text that no player should read: a placeholder, or a key such as "TOURNAMENT_TITLE".
bool raw(const std::string& text) {
    return !LocalizedStrings::unfilledPlaceholder(text).empty() || !LocalizedStrings::keyShown(text).empty();
}

TEST_F(UnfilledWords, NoTextFromAServerShowsAPlaceholderOrAKey) {
    // Courses 1 to 3 are on the map; 9 and 0 are not, and "x" is no number.
    const char* const objectives[] = {"courseholes_2",  "courseholes_9",  "coursestars_9",
                                      "courseunlock_0", "courseunlock_x", "courseholes_"};
    std::vector<msg::AchievementObjectiveMsg> kinds;
    for (const char* name : objectives) {
        kinds.emplace_back().set_name(name);
        kinds.back().set_id(500 + static_cast<int>(kinds.size()));
    }
    AchievementObjective::updateObjectives(kinds);
    for (const auto& kind : kinds) {
        const auto record = make<PlayerAchievement>(msg::fromJson<msg::Achievement>(fmt::format(
            R"({{"id": 7, "objective": {}, "progress": 0, "time_completed": 0, "tier_targets": [10]}})", kind.id())));
        // One that cannot be read whole is not listed; what it says is whole all the same.
        EXPECT_EQ(record->named(), kind.name() == "courseholes_2") << kind.name();
        EXPECT_FALSE(raw(record->task())) << kind.name() << ": " << record->task();
        if (record->named()) {
            EXPECT_FALSE(raw(record->name())) << kind.name() << ": " << record->name();
        }
    }

    // A server's texts name keys and fill their placeholders; one that leaves a placeholder or names a key that the
    // game lacks reads as nothing.
    const std::pair<const char*, const char*> remote[] = {{"L[HOLE]{num:5}", "HOLE 5"},
                                                          {"L[HOLE]", ""},
                                                          {"L[HOLE]{hole:5}", ""},
                                                          {"L[NO_SUCH_KEY]", ""},
                                                          {"L[NO_SUCH_KEY]{num:1}", ""},
                                                          {"L[HOLE]{num:5", ""},
                                                          {"Words of its own", "Words of its own"}};
    for (const auto& [source, shown] : remote) {
        const std::string text = LocalizedStrings::localizeRemoteString(source);
        EXPECT_EQ(text, shown) << source;
        EXPECT_FALSE(raw(text)) << source;
    }
}

} // namespace
