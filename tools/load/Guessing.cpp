#include "Guessing.h"

#include <fmt/format.h>

#include <unistd.h>

#include <atomic>
#include <functional>
#include <iostream>
#include <optional>
#include <thread>
#include <vector>

#include "messages/proto/player.pb.h"
#include "messages/proto/session.pb.h"

namespace load {
namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// As many as the server checks at once from one address before it holds the address to one a minute.
constexpr int WRONG_KEYS_AT_ONCE = 20;
// The flood's connections at once, each sending one request after the other.
constexpr int FLOOD_CONNECTIONS = 8;
// The session that the guesser's wrong keys have spent gets one back after a minute: the right key must come before.
constexpr double REFILL_SECONDS = 60;

// Calls `each` once for every number below `count`, over the flood's connections at once, each taking the next number
// that is left as soon as it is done with its own.
void overConnections(int count, const std::function<void(int)>& each) {
    std::atomic<int> next = 0;
    std::vector<std::thread> connections;
    connections.reserve(FLOOD_CONNECTIONS);
    for (int connection = 0; connection < FLOOD_CONNECTIONS; ++connection) {
        connections.emplace_back([&] {
            for (int number = next++; number < count; number = next++) each(number);
        });
    }
    for (std::thread& connection : connections) connection.join();
}

// The loopback address of that number, from 127.2.0.1 on, apart from those of newcomers and of the players.
std::string floodAddress(int number) {
    return fmt::format("127.{}.{}.{}", 2 + number / 64'000, number / 250 % 256, number % 250 + 1);
}

// What the server answered a request that gives that key for that session: the error's code, or -1 for an answer
// that is not an error, or nothing when none came.
std::optional<int> answerTo(const Server& server, uint32_t session, uint32_t key) {
    msg::RequestHeader header;
    header.sessionId = session;
    header.sessionKey = key;
    header.messageNumber = 1;
    const auto body =
        post(server, "/client_post", msg::encodeRequest(header, msg::GetPlayerInfo()), std::chrono::seconds(60));
    if (!body) return std::nullopt;
    try {
        const msg::MessagePtr reply = msg::ReplyReader(*body).readReply();
        const auto* error = dynamic_cast<const msg::ErrorReply*>(reply.get());
        return error ? static_cast<int>(error->error_code()) : -1;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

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

bool measureMadeUpFlood(const Server& server, int addresses) {
    Player owner(server, fmt::format("flood-{}-owner", ::getpid()));
    if (!owner.ask(msg::GetPlayerInfo())) return false;
    Player guesser = owner;
    int taken = 0;
    const auto started = Clock::now();
    for (uint32_t guess = 1; guess < 2 * WRONG_KEYS_AT_ONCE; ++guess) {
        guesser.setSessionKey(owner.sessionKey() + guess);
        if (guesser.ask(msg::GetPlayerInfo())) ++taken;
    }

    // Sessions far above any account's number, each given one wrong key.
    constexpr uint32_t FIRST_MADE_UP = 2'000'000'000;
    std::atomic<int64_t> refused = 0;
    std::atomic<int64_t> unanswered = 0;
    std::atomic<int64_t> wronglyTaken = 0;
    const auto flooded = Clock::now();
    overConnections(addresses, [&](int number) {
        Server from = server;
        from.from = floodAddress(number);
        for (int key = 0; key < WRONG_KEYS_AT_ONCE; ++key) {
            const auto answer =
                answerTo(from, FIRST_MADE_UP + static_cast<uint32_t>(number * WRONG_KEYS_AT_ONCE + key), 1);
            (!answer ? unanswered : *answer == msg::ErrorReply::INVALID_SESSION ? refused : wronglyTaken)++;
        }
    });
    const double floodSeconds = Seconds(Clock::now() - flooded).count();

    guesser.setSessionKey(owner.sessionKey());
    const bool rightKeyTaken = guesser.ask(msg::GetPlayerInfo()) != nullptr;
    const double sinceGuessing = Seconds(Clock::now() - started).count();
    const bool withinTheMinute = sinceGuessing < REFILL_SECONDS;
    const int64_t sent = refused + unanswered + wronglyTaken;
    std::cout << fmt::format("\nA guesser from a player's own address, {} wrong keys for its session; then wrong keys "
                             "for sessions that nobody has, {} from each of {} other addresses over {} connections; "
                             "then the player's right key:\n\n",
                             2 * WRONG_KEYS_AT_ONCE - 1, WRONG_KEYS_AT_ONCE, addresses, FLOOD_CONNECTIONS)
              << "| Made-up keys | A second | Refused | Taken | Not answered | The right key | After the guessing |\n"
              << "|-|-|-|-|-|-|-|\n"
              << fmt::format("| {} | {:.0f} | {} | {} | {} | {} | {:.1f} s |", sent,
                             static_cast<double>(sent) / floodSeconds, refused.load(), wronglyTaken.load(),
                             unanswered.load(), rightKeyTaken ? "taken" : "refused", sinceGuessing)
              << std::endl;
    if (!withinTheMinute)
        std::cout << "The flood outlasted the minute after the guessing, so the right key tells nothing" << std::endl;
    return taken == 0 && wronglyTaken == 0 && unanswered == 0 && !(rightKeyTaken && withinTheMinute);
}

bool measureStrangers(const Server& server, int strangers) {
    Server home = server;
    home.from = "127.253.0.1";
    Player owner(home, fmt::format("strangers-{}-owner", ::getpid()));
    if (!owner.ask(msg::GetPlayerInfo())) return false;
    Server elsewhere = server;
    elsewhere.from = "127.253.0.2";
    std::cout << "\nA player plays from its own address; strangers send one wrong key each for its session, from "
                 "addresses of their own; then the player sends its right key at once from its own address, and a "
                 "guesser sends it from another:\n\n"
              << "| Strangers | Wrong keys taken | Not answered | The right key from its own address | From another |\n"
              << "|-|-|-|-|-|" << std::endl;
    bool held = true;
    int number = 0;
    for (const int count : {WRONG_KEYS_AT_ONCE, strangers}) {
        int taken = 0;
        int unanswered = 0;
        for (int stranger = 0; stranger < count; ++stranger, ++number) {
            Server from = server;
            from.from = floodAddress(number);
            const auto answer =
                answerTo(from, owner.sessionId(), owner.sessionKey() + 1 + static_cast<uint32_t>(number));
            if (!answer) ++unanswered;
            if (answer && *answer != msg::ErrorReply::INVALID_SESSION) ++taken;
        }
        const bool ownerTaken = owner.ask(msg::GetPlayerInfo()) != nullptr;
        const auto another = answerTo(elsewhere, owner.sessionId(), owner.sessionKey());
        const bool anotherRefused = another == msg::ErrorReply::INVALID_SESSION;
        std::cout << fmt::format("| {} | {} | {} | {} | {} |", count, taken, unanswered,
                                 ownerTaken ? "taken" : "refused: " + owner.refusal(),
                                 anotherRefused ? "refused" : "taken")
                  << std::endl;
        held = held && taken == 0 && unanswered == 0 && ownerTaken && anotherRefused;
    }
    return held;
}

bool measureRoamer(const Server& server, int addresses) {
    Server shared = server;
    shared.from = "127.252.0.1";
    Player player(shared, fmt::format("roamer-{}-neighbour", ::getpid()));
    if (!player.ask(msg::GetPlayerInfo())) return false;

    const std::string roamer = fmt::format("roamer-{}", ::getpid());
    const msg::SignIn signIn = guestSignIn(roamer);
    const Player made(server, roamer);
    msg::RequestHeader header;
    header.messageNumber = 1;
    std::atomic<int> failed = 0;
    const auto started = Clock::now();
    overConnections(addresses, [&](int number) {
        Server from = server;
        from.from = floodAddress(number);
        const auto body = post(from, "/client_post", msg::encodeRequest(header, signIn), std::chrono::seconds(60));
        try {
            const auto reply =
                body ? std::dynamic_pointer_cast<msg::SignInReply>(msg::ReplyReader(*body).readReply()) : nullptr;
            if (!reply || !reply->success()) ++failed;
        } catch (const std::exception&) {
            ++failed;
        }
    });
    const double seconds = Seconds(Clock::now() - started).count();

    int taken = 0;
    for (uint32_t key = 0; key < 2 * WRONG_KEYS_AT_ONCE; ++key)
        taken += answerTo(shared, 2'000'000'000 + key, key) != msg::ErrorReply::INVALID_SESSION ? 1 : 0;
    const bool served = player.ask(msg::GetPlayerInfo()) != nullptr;
    std::cout << fmt::format("\nA player behind one address; another account signing in from {} other addresses; "
                             "then a neighbour behind the player's address sending {} wrong keys, and the player "
                             "asking again:\n\n",
                             addresses, 2 * WRONG_KEYS_AT_ONCE)
              << "| Sign-ins | A second | Failed | Wrong keys taken | The player |\n"
              << "|-|-|-|-|-|\n"
              << fmt::format("| {} | {:.0f} | {} | {} | {} |", addresses, addresses / seconds, failed.load(), taken,
                             served ? "served" : "refused: " + player.refusal())
              << std::endl;
    return failed == 0 && taken == 0 && served;
}

bool measureSharedAddress(const Server& server, int players) {
    Server shared = server;
    shared.from = "127.254.0.1";
    std::vector<Player> phones;
    phones.reserve(static_cast<size_t>(players));
    for (int phone = 0; phone < players; ++phone)
        phones.emplace_back(shared, fmt::format("phone-{}-{}", ::getpid(), phone));
    int servedBefore = 0;
    for (Player& phone : phones) servedBefore += phone.ask(msg::GetPlayerInfo()) ? 1 : 0;

    // The neighbour's wrong keys, for the first phone's session and for sessions that nobody has.
    Player neighbour = phones.front();
    int taken = 0;
    for (uint32_t guess = 1; guess <= WRONG_KEYS_AT_ONCE + 5; ++guess) {
        neighbour.setSessionKey(phones.front().sessionKey() + guess);
        taken += neighbour.ask(msg::GetPlayerInfo()) ? 1 : 0;
        taken += answerTo(shared, 2'000'000'000 + guess, guess) != msg::ErrorReply::INVALID_SESSION ? 1 : 0;
    }
    // The first phone's own key is held back a minute by the guessing of its session; the others play on.
    int served = 0;
    for (size_t phone = 1; phone < phones.size(); ++phone) served += phones[phone].ask(msg::GetPlayerInfo()) ? 1 : 0;
    std::cout << fmt::format("\n{} players behind one address, each asking once; then a neighbour there sending {} "
                             "wrong keys, for one of their sessions and for sessions that nobody has; then each of the "
                             "others asking again:\n\n",
                             players, 2 * (WRONG_KEYS_AT_ONCE + 5))
              << "| Players | Served before | Wrong keys taken | Served after |\n"
              << "|-|-|-|-|\n"
              << fmt::format("| {} | {} | {} | {} of {} |", players, servedBefore, taken, served, players - 1)
              << std::endl;
    return servedBefore == players && taken == 0 && served == players - 1;
}

bool measureSignUps(const Server& server, int tried) {
    struct Network {
        const char* what;
        std::string (*address)(int number);
    };
    // Two networks that no other measure takes: one of 16 bits, each sign-up from an address of its own spread over
    // its networks of 24 bits; and one of 24 bits, its 250 addresses in turn.
    const Network networks[] = {
        {"one network of 16 bits, 127.250.0.0/16, each from an address of its own",
         [](int number) { return fmt::format("127.250.{}.{}", number % 256, number / 256 % 250 + 1); }},
        {"one network of 24 bits, 127.249.0.0/24, its 250 addresses in turn",
         [](int number) { return fmt::format("127.249.0.{}", number % 250 + 1); }},
    };
    constexpr int ELSEWHERE = 20;
    std::cout << fmt::format("\nNew guests sign in as fast as they are answered, {} at once, each of another id, from "
                             "one network; then {} new players elsewhere, each from a network of its own:\n\n",
                             FLOOD_CONNECTIONS, ELSEWHERE)
              << "| From | Sign-ups | A second | Made | Refused as too many new | Otherwise failed | Made elsewhere |\n"
              << "|-|-|-|-|-|-|-|\n";
    bool held = true;
    for (const Network& network : networks) {
        const int kind = static_cast<int>(&network - networks);
        std::atomic<int> made = 0;
        std::atomic<int> refused = 0;
        std::atomic<int> failed = 0;
        const auto started = Clock::now();
        overConnections(tried, [&](int number) {
            msg::RequestHeader header;
            header.messageNumber = 1;
            Server from = server;
            from.from = network.address(number);
            const msg::SignIn signIn = guestSignIn(fmt::format("signup-{}-{}-{}", ::getpid(), kind, number));
            const auto body = post(from, "/client_post", msg::encodeRequest(header, signIn), std::chrono::seconds(60));
            try {
                const auto reply =
                    body ? std::dynamic_pointer_cast<msg::SignInReply>(msg::ReplyReader(*body).readReply()) : nullptr;
                if (reply && reply->success()) {
                    ++made;
                } else if (reply && reply->reason().starts_with("Too many new players")) {
                    ++refused;
                } else {
                    ++failed;
                }
            } catch (const std::exception&) {
                ++failed;
            }
        });
        const double seconds = Seconds(Clock::now() - started).count();
        int elsewhere = 0;
        for (int player = 0; player < ELSEWHERE; ++player) {
            try {
                const Player made(server, fmt::format("signup-{}-{}-elsewhere-{}", ::getpid(), kind, player));
                ++elsewhere;
            } catch (const std::exception&) {
            }
        }
        std::cout << fmt::format("| {} | {} | {:.0f} | {} | {} | {} | {} of {} |", network.what, tried, tried / seconds,
                                 made.load(), refused.load(), failed.load(), elsewhere, ELSEWHERE)
                  << std::endl;
        held = held && failed == 0 && elsewhere == ELSEWHERE;
    }
    return held;
}

} // namespace load
