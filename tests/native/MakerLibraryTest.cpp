// Analytics, placements and push registration, down to the desktop's stand-in.
#include "platform/services/MakerLibrary.h"
#include "base/Json.h"
#include "messages/proto/mail.pb.h"
#include "pelmo/core/ports/AppFlows.h"
#include "pelmo/core/ports/ServerLink.h"
#include "pelmo/native/DOVEruContext.h"
#include "pelmo/native/DOVEruInterface.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/native/PlayHavenInterface.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Files.h"
#include "support/CoreFixture.h"
#include "support/LogCapture.h"
#include "zeph/Util.h"

#include <gmock/gmock.h>

using platform::MakerLibrary::EVENTS_FILE;
using testing::ElementsAre;

namespace {

class MakerLibrary : public CoreFixture {
protected:
    MakerLibrary() {
        platform::MakerLibrary::install();
        DOVEruInterface::init();
    }

    static Value::Array events() {
        Value::Array lines;
        const std::string text = platform::Files::readText(platform::Files::dataDir() / EVENTS_FILE).value_or("");
        for (const std::string& line : Util::split(text, "\n")) lines.push_back(Json::parseOrThrow(line));
        return lines;
    }

    static std::vector<std::string> firstArguments() {
        std::vector<std::string> texts;
        for (const Value& event : events()) texts.push_back(event["arguments"].at(0).asString());
        return texts;
    }
};

} // namespace

TEST_F(MakerLibrary, CleansAnEventAndAddsTheStandardFields) {
    // "yes" is no number, so the value becomes 0. The hole argument "12" wins over the 99 in the
    // extra fields, and only the first slash of the path is replaced.
    EventUtils::customEvent("rate_now", "yes", "12", "a/b/c", "", "",
                            Value::Object{{"hole", 99}, {"buff", Value::Array{3, 4}}, {"sessions", true}});
    const Value event = events().at(0);
    EXPECT_EQ(event["value"], Value(0));
    EXPECT_EQ(event["path"].at(0), Value("a_b/c"));
    EXPECT_EQ(event["fields"]["hole"], Value("12"));
    EXPECT_EQ(event["fields"]["buff"], Value("3,4"));
    EXPECT_EQ(event["fields"]["sessions"], Value("true"));
    EXPECT_EQ(event["fields"]["build_number"], Value("74766"));
}

TEST_F(MakerLibrary, DropsWhatIsTooLongRepeatedOrSwitchedOff) {
    const LogCapture log;
    EventUtils::customEvent("long", 1, 1, "", "", "", Value::Object{{"text", std::string(1600, 'x')}});
    EXPECT_TRUE(log.contains("customEvent exceeds Character Limit at "));
    EventUtils::sendSessionStartEvent();
    EventUtils::sendSessionStartEvent();
    applySettings(R"({"KontagentEventsEnabled": false})");
    EventUtils::customEvent("off", 1, 1);
    DOVEruInterface::showSupport();

    // Five calls leave two events: one session start and the support event. The 1600-character
    // text, the second session start and the event sent after the switch-off are missing. The
    // switch does not hold back the support event.
    ASSERT_EQ(events().size(), 2u);
    EXPECT_EQ(events()[1]["name"], Value("Support"));
    EXPECT_THAT(platform::Device::openedUrls(), ElementsAre(testing::EndsWith("/pages/support.html")));
}

TEST_F(MakerLibrary, NamesPurchasesByTheirSku) {
    // A price is logged in hundredths, so "1.99" gives 199, and a price that is no number gives 0.
    // A token price goes before a money price: 30, not 99. The course number leaves the name and
    // becomes a field.
    const std::tuple<EventUtils::Product, const char*, int> cases[] = {
        {{.sku = "course-unlock-7", .price = "1.99"}, "course_unlock_purchase_attempt", 199},
        {{.sku = "big-tokenpack", .price = "free"}, "big-tokenpack_attempt", 0},
        {{.sku = "xray", .price = "0.99", .tokenPrice = 30}, "x_ray_vision_attempt", 30}};
    for (const auto& [product, name, value] : cases) {
        EventUtils::logPurchaseAttempt(product);
        EXPECT_EQ(events().back()["name"], Value(name));
        EXPECT_EQ(events().back()["value"], Value(value));
    }
    EXPECT_EQ(events().front()["fields"]["course"], Value("7"));
}

TEST_F(MakerLibrary, SendsAHolesMilestonesInOrder) {
    EventUtils::checkAndLogUACustomEventForHoleCompleted(4);
    EventUtils::checkAndLogUACustomEventForHoleCompleted(5);
    // The store event follows the one for hole 5, so both come from the second call and hole 4
    // sends nothing.
    EXPECT_THAT(firstArguments(), ElementsAre("hole5_completed", "store_unlocked"));
}

TEST_F(MakerLibrary, BoundsTheEventsFile) {
    const platform::Path file = platform::Files::dataDir() / EVENTS_FILE;
    // The file starts exactly at its limit. Ending below 200 bytes shows that the old content was
    // dropped, not added to.
    platform::Files::write(file, Bytes(platform::MakerLibrary::EVENTS_FILE_LIMIT, '\n'));
    DOVEruInterface::logMainMenuShown();
    EXPECT_LT(std::filesystem::file_size(file), 200u);
}

TEST_F(MakerLibrary, SendsOnePlacementAtATimeAndKnowsTheDaysFirstLaunch) {
    bool wentOn = false;
    PlayHavenInterface::showFirstLaunchInterstitial();
    // Asked for while the first placement is still under way, this one is never sent, but its
    // callback runs so that the caller can go on.
    PlayHavenInterface::requestContent("dropped", [&] { wentOn = true; });
    // One hour later it is still the same day and a plain "launch" is sent; 24 hours after that,
    // "first_launch" is due again.
    for (const int hours : {1, 24}) {
        stepFrames(1);
        platform::Clock::advance(hours * 3600e3);
        PlayHavenInterface::showFirstLaunchInterstitial();
    }
    EXPECT_TRUE(wentOn);
    EXPECT_THAT(firstArguments(), ElementsAre("first_launch", "launch", "first_launch"));
}

TEST_F(MakerLibrary, PausesOnceForOverlappingContent) {
    struct : AppFlows {
        void onGamePause(bool) override { calls += "p"; }
        void onGameResume(bool) override { calls += "r"; }
        std::string calls;
    } app;
    AppFlows::plug(app);
    for (const char* name :
         {"CONTENT_CLOSED", "CONTENT_OPENED", "CONTENT_OPENED", "CONTENT_CLOSED", "CONTENT_CLOSED"}) {
        DOVEruContext::Instance().dispatchEvent(DOVeruNativeExtension_Event("CONTENT_EVENT", name));
        // The dot closes each event's turn, so the string shows which event caused a call. The
        // first close has nothing to end; the second open and the first close after it change
        // nothing, and only the last close resumes.
        app.calls += ".";
    }
    EXPECT_EQ(app.calls, ".p...r.");
}

TEST_F(MakerLibrary, RegistersForPushOnceTheDeviceIsKnownAndNeverLogsTheToken) {
    struct : ServerLink {
        void send(const msg::Message& request) override {
            // The cast to a reference throws on any other message, so the test also fails if
            // something else is sent.
            tokens.push_back(dynamic_cast<const msg::RegisterPushToken&>(request).token());
        }
        std::vector<std::string> tokens;
    } server;
    ServerLink::plug(server);
    const LogCapture log;
    // The first request comes before the device is known and sends nothing, the second sends the
    // token, and the third does not repeat it.
    for (const size_t expected : {0, 1, 1}) {
        DOVEruInterface::ph_RegisterForPushNotifications();
        stepFrames(2);
        ASSERT_EQ(server.tokens.size(), expected);
    }
    EXPECT_FALSE(log.contains(server.tokens[0]));
}
