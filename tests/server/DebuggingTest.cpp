// The developer console's commands, which only a server started for development carries out.
#include "messages/proto/diagnostics.pb.h"
#include "messages/proto/player.pb.h"
#include "server/ServerFixture.h"

namespace {

class ServerDebugging : public ServerFixture {
protected:
    static msg::DebugCommand command(const std::string& name, const std::optional<std::string>& arg1 = {}) {
        msg::DebugCommand request;
        request.set_command(name);
        if (arg1) request.set_arg1(*arg1);
        request.set_version(msg::CLIENT_BUILD);
        return request;
    }

    void startForDevelopment() {
        options.debugCommands = true;
        restart();
        signIn(credentials("ann"));
    }
};

} // namespace

TEST_F(ServerDebugging, AnOrdinaryServerRefusesEveryCommand) {
    const double tokens = info().coins();
    for (const char* name : {"addTokens", "setlives", "unlockCourse", "resetUnlockables", "resetAccount"}) {
        EXPECT_EQ(errorOf(command(name, "5")), msg::ErrorReply::INVALID_DATA) << name;
    }
    EXPECT_EQ(info().coins(), tokens);
}

TEST_F(ServerDebugging, GrantsAndSetsWhatTheCommandsAskFor) {
    startForDevelopment();
    const double tokens = info().coins();
    const auto granted = ask<msg::GetPlayerInfoReply>(command("addTokens", "10000"));
    EXPECT_EQ(granted.player_info().coins(), tokens + 10000);

    for (const int wanted : {5, 0, 5}) {
        ask<msg::DebugCommandReply>(command("setlives", std::to_string(wanted)));
        EXPECT_EQ(info().lives(), wanted);
    }
    ask<msg::DebugCommandReply>(command("unlockCourse", "3"));
    EXPECT_EQ((info().unlock_bits() >> 16) & 0xFFF, 3);
    ask<msg::DebugCommandReply>(command("resetDaily"));

    // A count that is no count changes nothing.
    for (const char* bad : {"", "-1", "5x", "99999999999"}) {
        EXPECT_EQ(errorOf(command("addTokens", bad)), msg::ErrorReply::INVALID_DATA) << bad;
    }
    EXPECT_EQ(info().coins(), tokens + 10000);

    // A product is given as the store would sell it.
    const auto bought = ask<msg::GetPlayerInfoReply>(command("iTunesItem", "pelmo.tokenpack"));
    EXPECT_EQ(bought.player_info().coins(), tokens + 10000 + 100);
    EXPECT_EQ(errorOf(command("iTunesItem", "no.such.product")), msg::ErrorReply::INVALID_DATA);
}
