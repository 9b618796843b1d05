// Hands the catalogues that the last run cached to their owners.
#include "pelmo/model/CataloguesPort.h"

#include "messages/proto/achievements.pb.h"
#include "messages/proto/perks.pb.h"
#include "messages/proto/store.pb.h"
#include "pelmo/core/StoredRecords.h"
#include "pelmo/model/achievements/Achievements.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/net/ReplyBounds.h"

#include <vector>

namespace {

// A cache that a server lying with numbers filled before its answers were bounded is read as its answer is read now.
template <typename Record>
std::vector<Record> readBounded(const Value& records) {
    std::vector<Record> read = StoredRecords::readAll<Record>(records);
    for (Record& record : read) ReplyBounds::apply(record);
    return read;
}

} // namespace

void CataloguesPort::setPremiumItems(const Value& records) {
    PremiumItems::setPremiumItems(readBounded<msg::PremiumItem>(records));
}

void CataloguesPort::setBuffs(const Value& records) {
    BuffDefHandler::setBuffs(readBounded<msg::PerkBuff>(records));
}

void CataloguesPort::updateObjectives(const Value& records) {
    Achievements::updateObjectives(readBounded<msg::AchievementObjectiveMsg>(records));
}
