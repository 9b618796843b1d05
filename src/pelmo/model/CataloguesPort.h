// Hands the catalogues that the last run cached to their owners.
#pragma once

#include "pelmo/core/ports/Catalogues.h"

class CataloguesPort : public Catalogues {
public:
    void setPremiumItems(const Value& records) override;
    void setBuffs(const Value& records) override;
    void updateObjectives(const Value& records) override;
};
