// The definitions of all buffs.
#include "pelmo/model/boosts/BuffDefHandler.h"

#include "base/Immortal.h"
#include "base/Numbers.h"
#include "messages/JsonRecords.h"
#include "messages/proto/perks.pb.h"
#include "pelmo/core/BuffAmounts.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/model/products/PremiumItems.h"

#include <cmath>

#include <map>
#include <stdexcept>

namespace BuffDefHandler {
namespace {

struct BuffsEmbedded {
    BuffsEmbedded() {
        const auto text = GameAssets::readPackagedText("data/buffs.json");
        if (!text) throw std::runtime_error("data/buffs.json is not packaged");
        const auto packaged = msg::fromJson<msg::Buffs>(*text);
        for (const msg::PerkBuff& buff : packaged.buff()) BuffDefs[buff.id()] = buff;
    }

    std::map<int, msg::PerkBuff> BuffDefs;
};

std::map<int, msg::PerkBuff>& table() {
    return immortal<BuffsEmbedded>().BuffDefs;
}

// The least amount of each kind that does something: a whole card, a factor above 1, any share of a hole's trigger
// or more seconds of vave mode. Kinds without an amount, and those whose rule gives a missing amount its own
// meaning (a life at once, half a challenge's goal), need none.
bool amountTells(const msg::PerkBuff& def) {
    using BuffAmounts::Counts;
    const double amount = def.has_value() ? def.value() : 0;
    if (std::isnan(amount)) return false;
    switch (BuffAmounts::countsOf(def.type())) {
    case Counts::Factor: return amount > 1;
    case Counts::Cards: return amount >= 1;
    case Counts::Percent:
    case Counts::Seconds: return amount > 0;
    // A power-up that a card of the draw pile can carry is one that has a card's picture.
    case Counts::PowerUp: return std::abs(amount) < BUFF_MIN_ID && !PremiumItems::ImageClassMap(toInt(amount)).empty();
    case Counts::Nothing:
    case Counts::Chance:
    case Counts::LifeSeconds: return true;
    }
    return true;
}

} // namespace

bool hasEffect(const msg::PerkBuff& def) {
    if (!msg::PerkBuff::PerkBuffType_IsValid(def.type())) return false;
    if (def.has_restriction() && !msg::PerkBuff::RestrictionType_IsValid(def.restriction())) return false;
    return amountTells(def);
}

void setBuffs(const std::vector<msg::PerkBuff>& buffs) {
    for (const msg::PerkBuff& buff : buffs) {
        if (buff.id() >= BUFF_MIN_ID && hasEffect(buff)) table()[buff.id()] = buff;
    }
}

const msg::PerkBuff* getBuff(int id) {
    const auto found = table().find(id);
    return found == table().end() ? nullptr : &found->second;
}

bool isBuff(int id) {
    return getBuff(id) != nullptr;
}

std::vector<const msg::PerkBuff*> getBuffs() {
    std::vector<const msg::PerkBuff*> all;
    for (const auto& [id, buff] : table()) all.push_back(&buff);
    return all;
}

} // namespace BuffDefHandler
