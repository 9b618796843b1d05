// The achievements list, its drop-down and the dialogs about achievements.
#include "pelmo/model/achievements/Achievements.h"
#include "base/Json.h"
#include "gallery/Screen.h"
#include "messages/proto/achievements.pb.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/core/Settings.h"
#include "pelmo/model/achievements/PlayerAchievement.h"
#include "pelmo/screens/achievements/AchievementInfoPopUp.h"
#include "pelmo/screens/achievements/AchievementNotification.h"
#include "pelmo/screens/achievements/AchievementsDialog_v2.h"
#include "pelmo/screens/achievements/NewFeatureAchievements.h"

namespace {

// The server's achievements, as a player part-way through has them: some done, one claimed, the rest under way.
std::vector<msg::Achievement> sampleAchievements() {
    std::vector<msg::Achievement> list;
    const auto text = GameAssets::readPackagedText("server/achievements.json");
    if (!text) throw std::runtime_error("server/achievements.json is not packaged");
    const Value rules = Json::parseOrThrow(*text);
    int index = 0;
    for (const Value& entry : rules["achievements"].items()) {
        msg::Achievement& record = list.emplace_back();
        record.set_id(entry["id"].asInt());
        record.set_objective(entry["objective"].asInt());
        record.set_level(entry["level"].asInt());
        for (const Value& target : entry["tiers"].items()) record.add_tier_targets(target.asInt());
        record.set_reward_item_id(entry["reward"].at(0).asInt());
        record.set_reward_quantity(entry["reward"].at(1).asInt());
        const int last = record.tier_targets(record.tier_targets_size() - 1);
        const bool done = index % 7 == 0;
        record.set_progress(done ? last : last * (index % 5) / 6);
        record.set_time_completed(done ? 1 : 0);
        record.set_has_claimed_reward(done && index % 14 == 0);
        ++index;
    }
    return list;
}

void hold(const std::vector<msg::Achievement>& list) {
    Achievements::clear();
    for (const auto& record : list) Achievements::addAchievement(make<PlayerAchievement>(record));
}

void showList(drive::Session& session) {
    hold(sampleAchievements());
    Settings::setSeenInfo(Settings::INFO_POPUP_VEDIVOR);
    const auto dialog = make<AchievementsDialog_v2>();
    dialog->show({});
    session.wait(2.5);
    // The dialog has fetched the server's list meanwhile.
    hold(sampleAchievements());
    dialog->buildAchievementList();
    session.wait(1);
}

void showDropDown(drive::Session& session) {
    const auto list = sampleAchievements();
    make<AchievementNotification>(PlayerAchievement(list[2]), 0)->show();
    session.wait(0.9);
}

void showIntroduction() {
    // The feature's own achievement, which its introduction comes with.
    constexpr int OWN = 36;
    const auto list = sampleAchievements();
    const auto own = std::ranges::find_if(list, [](const msg::Achievement& each) { return each.id() == OWN; });
    if (own == list.end()) throw std::runtime_error("server/achievements.json lacks the feature's own achievement");
    NewFeatureAchievements::setVedivorActivatedData(make<PlayerAchievement>(*own), 0);
    make<NewFeatureAchievements>()->show();
}

const Screen list("achievements-list", &showList, [] { Achievements::clear(); });
const Screen dropDown("achievements-drop-down", &showDropDown, [] { AchievementNotification::clearAll(); });
// Its button, which Back presses, drops the feature's own achievement in as a banner: each showing's waits its turn
// behind the last, and is the screen's to take away.
const Screen intro("achievements-intro", &showIntroduction, [] { AchievementNotification::clearAll(); });
const Screen info("achievements-info", [] { make<AchievementInfoPopUp>()->show(); });

} // namespace
