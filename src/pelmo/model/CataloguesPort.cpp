// Hands the catalogues that the last run cached to their owners.
#include "pelmo/model/CataloguesPort.h"

#include "messages/proto/achievements.pb.h"
#include "messages/proto/perks.pb.h"
#include "messages/proto/store.pb.h"
#include "pelmo/core/StoredRecords.h"
#include "pelmo/model/achievements/Achievements.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/model/products/PremiumItems.h"

void CataloguesPort::setPremiumItems(const Value& records) {
    PremiumItems::setPremiumItems(StoredRecords::readAll<msg::PremiumItem>(records));
}

void CataloguesPort::setBuffs(const Value& records) {
    BuffDefHandler::setBuffs(StoredRecords::readAll<msg::PerkBuff>(records));
}

void CataloguesPort::updateObjectives(const Value& records) {
    Achievements::updateObjectives(StoredRecords::readAll<msg::AchievementObjectiveMsg>(records));
}
