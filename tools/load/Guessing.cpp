#include "Guessing.h"

#include <fmt/format.h>

#include <unistd.h>

#include <iostream>
#include <thread>

#include <optional>

#include "messages/proto/player.pb.h"

namespace load {
namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

} // namespace

bool measureGuessing(const Server& server, Seconds span, std::chrono::seconds patience) {
    Player owner(server, fmt::format("guess-{}-owner", ::getpid()));
    // Its right key, shown from the address that the guesser shares.
    if (!owner.ask(msg::GetPlayerInfo())) return false;
    Player guesser = owner;
    int64_t sent = 0;
    int64_t taken = 0;
    const auto started = Clock::now();
    while (Clock::now() - started < span) {
        guesser.setSessionKey(owner.sessionKey() + 1 + static_cast<uint32_t>(sent++));
        if (guesser.ask(msg::GetPlayerInfo())) ++taken;
    }
    const auto guessed = Clock::now();
    const bool refusedAtOnce = owner.ask(msg::GetPlayerInfo()) == nullptr;
    std::optional<double> takenAfter;
    while (Clock::now() - guessed < patience) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        if (owner.ask(msg::GetPlayerInfo())) {
            takenAfter = Seconds(Clock::now() - guessed).count();
            break;
        }
    }
    std::cout << fmt::format("\nOne client, from the address that a player plays from, sending wrong keys for its "
                             "session for {:.0f} s, then the player's right key at once and once a second after:\n\n",
                             span.count())
              << "| Wrong keys sent | A second | Taken | The right key at once | Taken again after |\n"
              << "|-|-|-|-|-|\n"
              << fmt::format("| {} | {:.0f} | {} | {} | {} |", sent,
                             static_cast<double>(sent) / Seconds(guessed - started).count(), taken,
                             refusedAtOnce ? "refused" : "taken",
                             takenAfter ? fmt::format("{:.1f} s", *takenAfter)
                                        : fmt::format("not within {} s", patience.count()))
              << std::endl;
    return taken == 0;
}

} // namespace load
