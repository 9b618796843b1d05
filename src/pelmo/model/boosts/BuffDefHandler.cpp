// The definitions of all buffs.
#include "pelmo/model/boosts/BuffDefHandler.h"

#include "base/Immortal.h"
#include "base/Numbers.h"
#include "messages/JsonRecords.h"
#include "messages/proto/perks.pb.h"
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
    using Kind = msg::PerkBuff;
    const double amount = def.has_value() ? def.value() : 0;
    if (std::isnan(amount)) return false;
    switch (def.type()) {
    case Kind::POINTS_PLAY_CARD:
    case Kind::POINTS_CLEAR_BOARD:
    case Kind::POINTS_LEFTOVER_DRAW:
    case Kind::INCREASED_CHANCE_POWERUP:
    case Kind::SUPER_STREAK_BONUS_POINTS:
    case Kind::EXPLOSIVE_SHOT_RADIUS:
    case Kind::SKYBALL_RADIUS:
    case Kind::WORMBURNER_RADIUS:
    case Kind::VAVE_MODE_TRIGGER:
    case Kind::EXTRA_STICKEMS:
    case Kind::INCREASED_CHANCE_STICKEMS: return amount > 1;
    case Kind::STARTING_DRAW_TOTAL:
    case Kind::SUPER_STREAK_FILL:
    case Kind::CARDS_GONE_WILD:
    case Kind::SUPER_STREAK_BONUS_CARDS:
    case Kind::SUPER_STREAK_START:
    case Kind::LUCKY_BOUNCE_BONUS:
    case Kind::VOVIDOZOVARU_BONUS_CLEAR: return amount >= 1;
    case Kind::FLAWLESS_MODE_TRIGGER:
    case Kind::VAVE_MODE_LENGTH: return amount > 0;
    // A power-up that a card of the draw pile can carry is one that has a card's picture.
    case Kind::START_HOLE_POWERUP:
    case Kind::START_BOARD_POWERUP:
        return std::abs(amount) < BUFF_MIN_ID && !PremiumItems::ImageClassMap(toInt(amount)).empty();
    default: return true;
    }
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
