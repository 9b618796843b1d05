// When the dashboard opens with the rules on top.
#pragma once

#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "zeph/TimeSync.h"

// Whether the rules are due, as they are for a new event and once a day. From then on they count as seen.
inline bool takeRulesDue(const TournamentEvent& event) {
    constexpr int64_t RULES_INTERVAL_MS = 86'400'000;
    Value& data = LocalStorage::GameData();
    const Date now = TolvanePelmo::ServerTime().getCurrentDate();
    const Date* viewed = data["LastTournamentRulesViewedDate"].date();
    const bool recently = viewed && now.milliseconds - viewed->milliseconds < RULES_INTERVAL_MS;
    if (recently && data["LastTournamentEventID"].asInt() == event.id()) return false;
    data.set("LastTournamentRulesViewedDate", now);
    data.set("LastTournamentEventID", event.id());
    return true;
}
