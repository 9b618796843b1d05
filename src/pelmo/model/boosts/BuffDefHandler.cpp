// The definitions of all buffs.
#include "pelmo/model/boosts/BuffDefHandler.h"

#include "base/Immortal.h"
#include "messages/JsonRecords.h"
#include "messages/proto/perks.pb.h"
#include "pelmo/core/GameAssets.h"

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

} // namespace

void setBuffs(const std::vector<msg::PerkBuff>& buffs) {
    for (const msg::PerkBuff& buff : buffs) table()[buff.id()] = buff;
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
