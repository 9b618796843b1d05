// The analytics event of every gain and spend of tokens.
#include "pelmo/model/player/State.h"

#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/products/InAppProduct.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/native/EventUtils.h"

namespace PlayerItems {
namespace {

// Turns a gain or spend of tokens into one custom analytics event. The prize's reason picks the
// event's name here, and tokenEvent adds the level, the details and the direction before it hands
// all of it to EventUtils. Nothing here changes the balance.
std::string eventName(int reason, const InAppProduct* product) {
    switch (reason) {
    case msg::Prize::STARS: return "star_gain";
    case msg::Prize::INITIAL: return "initial";
    case msg::Prize::STICKEM: return "stick_em_earn";
    case msg::Prize::DAILY: return "daily_mode_reward";
    case msg::Prize::VEDIVOR: return "vedivor";
    case msg::Prize::TOURNAMENT: return "tournament_reward";
    case msg::Prize::RATED: return "rated";
    case msg::Prize::PURCHASED:
    // Both reasons are named after the product, so a caller that passes none gets "no_product".
    case msg::Prize::SPENT: return product ? product->SKU : "no_product";
    default: return "unknown";
    }
}

} // namespace

void tokenEvent(int tokens, const msg::Prize* prize, const InAppProduct* product, const Value& data) {
    // A null prize counts as reason 0.
    const int reason = prize ? prize->reason() : 0;
    const std::string level = EventUtils::getCurrentHoleID();

    Value details = Value::Object{{"tableau", 0}};
    // Needs both a hole in play and a prize for stars.
    if (const std::optional<int> holeid = HoleInPlay::port().holeID(); holeid && reason == msg::Prize::STARS) {
        details.set("highest_star_earn", getHoleStars(*holeid));
    }
    // The level is text, so it is turned into a number for the lookup; an id without a hole adds
    // no tournament.
    if (const auto hole = MapCourses::getHoleByID(Value(level).asInt()); hole && hole->isTournament()) {
        details.set("tournament_id", TournamentEvent::getCurrentTournamentID());
    }
    // Comes last, so that the caller's values win: a "tableau" in data replaces the 0 set above.
    for (const auto& [key, value] : data.members()) details.set(key, value);

    EventUtils::customEvent(eventName(reason, product), tokens, level, "tokens",
                            reason == msg::Prize::SPENT ? "token_spend" : "token_gain",
                            reason == msg::Prize::PURCHASED ? "purchase" : "", details);
}

} // namespace PlayerItems
