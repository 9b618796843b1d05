// A server in memory, on a clock that the test moves, spoken to in real frames.
#pragma once

#include <gmock/gmock.h>

#include <set>

#include "messages/Frames.h"
#include "messages/proto/game_data.pb.h"
#include "messages/proto/play.pb.h"
#include "messages/proto/session.pb.h"
#include "server/Call.h"
#include "server/QueryPlans.h"
#include "server/Service.h"

class ServerFixture : public testing::Test {
protected:
    static constexpr int64_t MINUTE = 60 * 1000;
    static constexpr int64_t DAY = 24 * 60 * MINUTE;
    static constexpr int NO_ERROR_REPLY = -1;
    static constexpr int ANY_SCORE = -1;
    // More than the third star asks for on any hole of the map.
    static constexpr int ENOUGH_FOR_THREE_STARS = 80'000;

    // Signed in as "ann".
    void SetUp() override;
    // Anew, with the options as they are now. Without a data folder it has forgotten everything.
    void restart();

    // The secret is the id followed by "-secret".
    static msg::SignIn credentials(const std::string& userId, bool guest = false);
    // Later requests use its session.
    msg::SignInReply signIn(const msg::SignIn& request);
    int playerId() const { return static_cast<int>(header.sessionId); }

    // Null for an answer without a message. Adds to `pushes` those that it has not seen, and clears them on the
    // server unless `clearPushes` is off, as the game does.
    msg::MessagePtr send(const msg::Message& request);
    int errorOf(const msg::Message& request);
    // Throws, which fails the test, when the answer is anything else.
    template <class Reply>
    Reply ask(const msg::Message& request) {
        return static_cast<const Reply&>(*expectType(send(request), *Reply::descriptor()));
    }
    Value social(std::string_view name, const Value::Object& request);

    static msg::GameStart gameStart(int holeId);
    // Played to its end when it has stars, else abandoned. Without a score, one that earns the stars on any hole.
    static msg::GameEnd gameEnd(int holeId, int stars, int score = ANY_SCORE);
    msg::GameEndReply play(int holeId, int stars, int score = ANY_SCORE);

    // As a player who has won every hole of the map before it, and was paid nothing for them. Three stars a hole pass
    // every gate on the way; with one, the gate of the hole itself stays shut.
    void reach(int holeId, int stars = 3);

    msg::PlayerInfo info();
    msg::GetGameDataReply gameData();
    int itemCount(int itemId);
    void give(int itemId, int count);

    int64_t now = 1'800'000'000'000;
    // Whatever the test asks, no statement that it makes the server prepare reads the whole of a growing table.
    PlansChecked plans;
    server::Options options;
    std::unique_ptr<server::Service> service;
    msg::RequestHeader header;
    // The address that the requests come from.
    std::string from = "192.0.2.1";
    std::vector<msg::Push> pushes;
    // The ids of every push behind the last answer, whether seen before or not.
    std::vector<int> lastPushes;
    bool clearPushes = true;

private:
    static msg::MessagePtr expectType(msg::MessagePtr reply, const msg::MessageType& type);

    std::set<int> _pushesSeen;
};
