// The social-login service's JSON replies, as the game takes them in: the first byte chooses the request that the
// reply answers (0: a user's record, as a friend added by id asks for it; 1: a page of the player's friends; 2: the
// account that a log-in registers), and the rest, stretched (see support/Setup.h), is the reply's body. The game reads
// the users and friends that it names into its friends list, and saves that list, as it does after each refresh. The
// player logs in once, by name, before the first input, so that friends are asked for.
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/friends/FriendData.h"
#include "pelmo/model/friends/FriendsList.h"
#include "pelmo/native/ZezeRerovivad.h"
#include "pelmo/net/LoginHelper.h"
#include "platform/App.h"
#include "platform/FrameLoop.h"
#include "platform/Http.h"
#include "platform/InputEvents.h"
#include "platform/Overlay.h"
#include "platform/services/SocialLogin.h"
#include "support/Setup.h"
#include "zeph/TimeMan.h"

#include <memory>

namespace {

constexpr int MOST_FRAMES = 120;

enum class Kind { User, Friends, Account, Count };

void runUntil(const std::function<bool()>& done) {
    for (int frame = 0; frame < MOST_FRAMES && !done(); ++frame) platform::FrameLoop::update();
}

// Answers the service's requests of that kind with the body; the account's own with what a server says of it.
void answer(std::string_view ending, const std::string& body) {
    platform::Http::setResponder([ending = std::string(ending),
                                  body](const platform::HttpRequest& request) -> std::optional<platform::HttpResponse> {
        if (request.url.ends_with(ending)) return platform::HttpResponse{.status = 200, .body = toBytes(body)};
        if (request.url.ends_with("/register")) {
            return platform::HttpResponse{.status = 200, .body = toBytes(R"({"user": {"zezeId": "fuzz-ann"}})")};
        }
        return platform::HttpResponse{.status = 200, .body = toBytes(R"({"users": [], "friends": []})")};
    });
}

void start() {
    startCore();
    TimeMan::init();
    platform::app().keep(platform::app().addEventListener(platform::ENTER_FRAME, &TimeMan::frameUpdate));
    static const auto overlay = make<platform::Overlay>();
    GameSettings::ServerURL = "http://127.0.0.1:1/client_post";
    platform::SocialLogin::install();
    bool ready = false;
    ZezeRerovivad::init([&ready](bool) { ready = true; });
    runUntil([&] { return ready; });
    answer("/none", "");
    bool loggedIn = false;
    LoginHelper::startGenericLogin([&loggedIn] { loggedIn = true; });
    runUntil([] { return false; });
    platform::typeText("Ann");
    platform::sendKey({platform::KEY_DOWN, platform::Key::ENTER});
    platform::sendKey({platform::KEY_UP, platform::Key::ENTER});
    runUntil([&] { return loggedIn; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = (start(), true);
    (void)started;
    const std::optional<Choice> input = choose(data, size, static_cast<int>(Kind::Count));
    if (!input) return 0;
    const std::string& body = input->rest;
    bool done = false;
    switch (static_cast<Kind>(input->kind)) {
    case Kind::User:
        answer("/users", body);
        FriendsList::addFriend("fuzz-friend", [&done](const Ref<FriendData>&) { done = true; });
        break;
    case Kind::Friends:
        answer("/friends", body);
        FriendsList::refreshFriends([&done] { done = true; });
        break;
    case Kind::Account:
        answer("/register", body);
        FriendsList::refreshFriends([&done] { done = true; });
        break;
    case Kind::Count: break;
    }
    runUntil([&] { return done; });
    for (const auto& [id, known] : FriendsList::getFriends()) (void)known->name();
    FriendsList::save();
    platform::Http::setResponder(nullptr);
    return 0;
}
