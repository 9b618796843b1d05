// The player's preferences, on the device and on the server.
#include "pelmo/core/Settings.h"

#include "messages/proto/player.pb.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/CardArt.h"
#include "pelmo/core/ports/ServerLink.h"
#include "support/CoreFixture.h"

#include <gmock/gmock.h>

using namespace Settings;
using testing::ElementsAre;

namespace {

// Records the text of every request and leaves its answer to the test. The tests compare whole
// texts, so the order of the keys and the form of the numbers count too.
struct FakeServer : ServerLink {
    FakeServer() { plug(*this); }
    bool isConnected() override { return connected; }
    void send(const msg::Message& request) override {
        // The cast to a reference throws std::bad_cast for any other message, so a test that sends
        // one fails here.
        sent.push_back(dynamic_cast<const msg::SetPrefs&>(request).prefs());
    }
    void deliver(const msg::Message& request, const Callback<bool>& onDone) override {
        send(request);
        // Held uncalled: a change stays unanswered until a test calls this with true or false.
        answers.push_back(onDone.retained());
    }

    bool connected = true;
    std::vector<std::string> sent;
    std::vector<Callback<bool>> answers;
};

class PreferencesTest : public CoreFixture {
protected:
    static std::string stored() { return LocalStorage::Data()["settings"].asString(); }

    FakeServer server;
};

TEST_F(PreferencesTest, DeviceValuesAreClampedAndSurviveARestart) {
    setEffectsVolume(-0.2);
    // Text in place of a number reads as full volume, 1, whereas the -0.2 above is clamped to 0.
    LocalStorage::Data().set("mvolume", "loud");
    setMute(true);
    setTournamentLocalNotificationEnabled(false);
    restartCore();
    EXPECT_EQ(EffectsVolume(), 0);
    EXPECT_EQ(MusicVolume(), 1);
    EXPECT_TRUE(Mute());
    EXPECT_FALSE(TournamentLocalNotificationEnabled());
    EXPECT_TRUE(LocalNotificationEnabled());
}

TEST_F(PreferencesTest, OnlyChangesAreSentAndOfflineOnesGoWithTheNext) {
    server.connected = false;
    setSeenChallenge("drawLimit");
    server.connected = true;
    // Both challenges share bit 22 (4194304), already set offline, so this changes nothing and
    // sends nothing. The next call sets bit 31, which a signed 32-bit number writes as
    // -2147483648, and its message carries the offline bit along. The repeated call is no change
    // either.
    setSeenChallenge("clearTab");
    setSeen(TUTORIAL_WIZZLE_TAGS);
    setSeen(TUTORIAL_WIZZLE_TAGS);
    EXPECT_THAT(server.sent, ElementsAre(R"({"cb":0,"tu":-2147483648,"inf":0,"chal":4194304})"));

    // Emptied by hand, so that the bits found after the restart can only come from the device.
    TutorialBits = ChallengeBits = 0;
    restartCore();
    EXPECT_TRUE(hasSeen(TUTORIAL_WIZZLE_TAGS));
    EXPECT_TRUE(hasSeenChallenge("drawLimit"));
    EXPECT_TRUE(hasSeenChallenge("clearTab"));
    EXPECT_FALSE(hasSeenChallenge("streak"));
}

TEST_F(PreferencesTest, TheServersTutorialsReplaceOursOnlyOnline) {
    setSeen(TUTORIAL_XRAY);
    initServerSettings(R"({"cb":2,"tu":5})");
    // Without the net the bits are merged: 5 | 8 = 13. With it, below, the server's 5 replaces
    // them.
    EXPECT_EQ(stored(), R"({"cb":2,"tu":13})");
    TolvanePelmo::setNetAvailable(true);
    initServerSettings(R"({"cb":2,"tu":5,"inf":1.5})");
    // Text that doesn't parse leaves the stored settings as they were.
    initServerSettings("{broken");
    EXPECT_EQ(stored(), R"({"cb":2,"tu":5,"inf":0})");
    initServerSettings("");
    EXPECT_EQ(CardBack(), 0);
    EXPECT_FALSE(hasSeen(TUTORIAL_INTRO));
}

TEST_F(PreferencesTest, AChangeThatCouldNotBeSentOutlivesTheServersOlderCopy) {
    server.connected = false;
    setCardBack(2);
    setSeen(TUTORIAL_XRAY);
    restartCore();
    server.connected = true;
    TolvanePelmo::setNetAvailable(true);

    const std::string older = R"({"cb":0,"tu":5,"inf":0,"chal":0})";
    // The unsent card back wins over the server's 0, the tutorial bits are joined to 13, and the
    // result goes out once.
    initServerSettings(older);
    EXPECT_EQ(CardBack(), 2);
    EXPECT_TRUE(hasSeen(TUTORIAL_XRAY));
    EXPECT_TRUE(hasSeen(TUTORIAL_INTRO));
    EXPECT_THAT(server.sent, ElementsAre(R"({"cb":2,"tu":13,"inf":0,"chal":0})"));

    // Once the server has it, its text counts again.
    initServerSettings(older);
    EXPECT_EQ(CardBack(), 0);
    EXPECT_EQ(server.sent.size(), 1u);
}

TEST_F(PreferencesTest, AChangeLostOnTheWayIsKeptLikeOneNeverSent) {
    // The delivered round comes first: it ends with card back 0, so setting 3 is a change again in
    // the second.
    for (const auto& [delivered, cardBackAfter] : {std::pair{true, 0}, std::pair{false, 3}}) {
        setCardBack(3);
        server.answers.back()(delivered);
        initServerSettings(R"({"cb":0,"tu":0,"inf":0,"chal":0})");
        EXPECT_EQ(CardBack(), cardBackAfter) << delivered;
    }
    EXPECT_EQ(server.sent.back(), R"({"cb":3,"tu":0,"inf":0,"chal":0})");
}

TEST_F(PreferencesTest, ANewAccountTakesOverWhatItsGuestHasSeen) {
    server.connected = false;
    setSeen(TUTORIAL_XRAY);
    server.connected = true;
    initServerSettings("{}");
    EXPECT_THAT(server.sent, ElementsAre(R"({"cb":0,"tu":8,"inf":0,"chal":0})"));

    TutorialBits = 0;
    restartCore();
    EXPECT_TRUE(hasSeen(TUTORIAL_XRAY));
}

TEST_F(PreferencesTest, ResettingABadCardBackKeepsTheServersBits) {
    struct : CardArt {
        // Runs inside initServerSettings and sends at once, so the server's other values must be
        // taken over before this call, or the message would carry zeros for them.
        void updateCardback() override { setCardBack(0); }
    } art;
    CardArt::plug(art);
    initServerSettings(R"({"cb":99,"tu":5,"inf":2,"chal":1})");
    EXPECT_THAT(server.sent, ElementsAre(R"({"cb":0,"tu":5,"inf":2,"chal":1})"));
}

} // namespace
