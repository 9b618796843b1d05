// The catalogues that the server fills, for replaying what the last run cached of them.
#pragma once

#include "base/Value.h"
#include "pelmo/core/ports/Port.h"

// Each method is given a non-empty list for StoredRecords::readAll.
class Catalogues : public Port<Catalogues> {
public:
    // Of msg::PremiumItem.
    virtual void setPremiumItems(const Value& /*records*/) {}
    // Of msg::PerkBuff.
    virtual void setBuffs(const Value& /*records*/) {}
    // Of msg::AchievementObjectiveMsg.
    virtual void updateObjectives(const Value& /*records*/) {}
};
