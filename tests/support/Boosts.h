// Hands the player perks as the server would.
#pragma once

#include "messages/JsonRecords.h"
#include "messages/proto/perks.pb.h"
#include "pelmo/model/boosts/PerkBuffManager.h"

// A definition from the members of its JSON record: R"("type": 3, "value": 1.5)".
inline msg::PerkBuff boost(int id, const std::string& members) {
    return msg::fromJson<msg::PerkBuff>(R"({"duration": 1, "id": )" + std::to_string(id) + ", " + members + "}");
}

// Replaces the running perks.
inline void grantPerks(const std::vector<msg::PerkBuff>& definitions, double seconds = 600) {
    std::vector<msg::ActivePerk> perks;
    for (const msg::PerkBuff& definition : definitions) {
        *perks.emplace_back().mutable_perk() = definition;
        perks.back().set_time_remaining(seconds * 1000);
    }
    PerkBuffManager::setActivePerks(perks);
}
