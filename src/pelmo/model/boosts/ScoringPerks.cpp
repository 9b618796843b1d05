// What the running perks give to the points of a play.
#include "pelmo/model/boosts/ScoringPerks.h"

#include "messages/proto/perks.pb.h"

Scoring::Perks PerkBuffManager::scoringPerks(const PerkBuffMap* snapshot) {
    const PerkBuffValue drive = getPerkBuffValueMax(msg::PerkBuff::SUPER_STREAK_BONUS_POINTS);
    return {.playCard = getPerkBuffFactor(snapshot, msg::PerkBuff::POINTS_PLAY_CARD),
            .clearBoard = getPerkBuffFactor(snapshot, msg::PerkBuff::POINTS_CLEAR_BOARD),
            .drive = drive.active ? std::optional(drive.value) : std::nullopt};
}
