// The computer-played gophers of server/gophers.json, who keep a lone player company.
#include <optional>

#include "messages/proto/mail.pb.h"
#include "server/Call.h"
#include "server/features/Accounts.h"
#include "server/features/Features.h"
#include "server/features/Friends.h"
#include "server/features/Notifications.h"
#include "server/features/Results.h"

namespace server {
namespace {

constexpr int64_t DAY = 24 * 60 * 60 * 1000;

const Value& readGophers(const Call& call) {
    return call.registry.readData("gophers.json");
}

// Uneven from hole to hole, and the same on every server.
Result resultOn(int hole, const Value& gopher) {
    const int form = (hole * 7 + gopher["holes"].asInt() * 3) % 10;
    return {gopher["score"].asInt() * (75 + 5 * form) / 1000 * 10 + 130 * hole, 1 + (form > 1) + (form > 5)};
}

void addTheGophers(Call& call) {
    const Value& data = readGophers(call);
    for (const Value& gopher : data["gophers"].items()) {
        const int account =
            addComputerPlayer(call, gopher["id"].asString(), gopher["name"].asString(), gopher["picture"].asString());
        for (int hole = currentHole(call, account); hole <= gopher["holes"].asInt(); ++hole) {
            recordResult(call, account, hole, resultOn(hole, gopher), call.now);
        }
    }
}

// The server does not know the player's language: a letter names string keys, which the client looks up.
void write(Call& call, int gopher, const std::string& body) {
    sendLetter(call, gopher, call.player().id,
               "L[FRIEND_MESSAGE_RECEIVED_TITLE]{player:" + identityOf(call, gopher).name + "}", body);
}

} // namespace

void answerAsGopher(Call& call, int gopher) {
    const Value& answers = readGophers(call)["answers"];
    write(call, gopher, answers.at(static_cast<size_t>(call.now / DAY + gopher) % answers.size()).asString());
}

void visitByGophers(Call& call) {
    Player& player = call.player();
    const int64_t day = call.now / DAY;
    if (identityOf(call, player.id).guest || player.number("gophers.day") == day) return;
    player.setNumber("gophers.day", day);

    const Value& data = readGophers(call);
    // A gopher whose account was set aside, as one whose id a damage left past what a session carries is, has it made
    // anew.
    const auto gopherOf = [&](int64_t turn) {
        const Value& gophers = data["gophers"];
        const Value& gopher = gophers.at(static_cast<size_t>(turn) % gophers.size());
        const std::optional<int> found = findPlayer(call, gopher["id"].asString());
        return found ? *found
                     : addComputerPlayer(call, gopher["id"].asString(), gopher["name"].asString(),
                                         gopher["picture"].asString());
    };
    giveLife(call, gopherOf(day), player.id);
    if (player.firstTime("gophers.welcome")) {
        write(call, gopherOf(0), data["welcome"].asString());
        notify(call, player.id, msg::Notification::SYSTEM_NOTIFICATION, data["present"]);
    }
    askForLife(call, player.id, gopherOf(day + 1));
}

void addGophers(Registry& registry) {
    registry.onStart.add(addTheGophers);
}

} // namespace server
