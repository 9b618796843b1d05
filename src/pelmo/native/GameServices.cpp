// Leaderboards and achievements of the platform's own game service.
#include "pelmo/native/GameServices.h"

#include "base/Immortal.h"
#include "pelmo/core/Platform.h"
#include "platform/services/NativeExtension.h"

namespace {

// Reaches a store's game service through the native bridge. Where it is not installed, as on a desktop, scores are
// dropped.
class NativeGameService : public GameServiceBase {
public:
    // The context is empty where the extension is missing. The object is still usable then,
    // because each request goes through call, which tests for it.
    explicit NativeGameService(const std::string& extensionID)
        : _context(platform::NativeExtension::createContext(extensionID)) {}

    // Tells only that the bridge exists; whether the player is signed in is a separate question to
    // the service.
    bool isSupported() const override { return static_cast<bool>(_context); }
    bool isAuthenticated() const override { return call("isAuthenticated").asBool(); }
    void authenticate() override { call("authenticate"); }
    void submitAchievement(const std::string& name, double amtComplete) override {
        call("submitAchievement", {name, amtComplete});
    }
    void submitLeaderboardScore(int score, const std::string& leaderboard) override {
        call("submitLeaderboardScore", {score, leaderboard});
    }

private:
    // The one place that tests for a missing bridge, so a new request should go through here too.
    // Without a bridge the answer is an empty Value.
    Value call(const std::string& name, const Value::Array& arguments = {}) const {
        return _context ? _context->call(name, arguments) : Value();
    }

    Ref<platform::ExtensionContext> _context;
};

// Gives the chosen adapter a single slot, which init fills and adapter reads.
struct Chosen {
    Ref<GameServiceBase> adapter;
};

// Chooses on demand, so no caller has to run init first. The dereference holds because every
// branch of init assigns an adapter.
GameServiceBase& adapter() {
    if (!immortal<Chosen>().adapter) GameServices::init();
    return *immortal<Chosen>().adapter;
}

} // namespace

namespace GameServices {

// Platforms are told apart by name, and one that matches neither store gets the base class, whose
// methods do nothing. Another call replaces the adapter and may destroy the old one, so a
// reference from adapter() is to be used at once and not kept.
void init() {
    const std::string& platform = Platform::current().name();
    Ref<GameServiceBase>& chosen = immortal<Chosen>().adapter;
    if (platform == Platform::AndroidGoog.name()) {
        chosen = make<NativeGameService>("GooglePlayGameService");
    } else if (platform == Platform::AndroidAmzn.name()) {
        chosen = make<NativeGameService>("GameCircleGameService");
    } else {
        chosen = make<GameServiceBase>();
    }
}

bool isAuthenticated() {
    return adapter().isAuthenticated();
}

void authenticate() {
    adapter().authenticate();
}

void submitAchievement(const std::string& name, double amtComplete) {
    adapter().submitAchievement(name, amtComplete);
}

void submitLeaderboardScore(int score, const std::string& leaderboard) {
    adapter().submitLeaderboardScore(score, leaderboard);
}

} // namespace GameServices
