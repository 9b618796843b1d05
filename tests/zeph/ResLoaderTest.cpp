// The resource loader and its cache.
#include "zeph/res/ResLoader.h"
#include "platform/Clock.h"
#include "platform/Http.h"
#include "platform/Timer.h"
#include "platform/clips/Bitmap.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

TEST(ResLoader, CachesWhatArrivesAndRetriesWhatFailed) {
    const LogCapture log;
    platform::Clock::useVirtual();
    int requests = 0;
    platform::Http::setResponder([&](const platform::HttpRequest&) {
        // The first request fails and the later ones succeed. In the body the plus stands for a
        // space, and "bare" has no value, which must not spoil the reading of "club".
        return platform::HttpResponse{.status = ++requests == 1 ? 404 : 200, .body = toBytes("club=5+iron&bare")};
    });

    std::vector<std::string> answers;
    const auto ask = [&](bool cache) {
        const auto note = [&](const std::optional<Value>& variables) {
            answers.push_back(variables ? (*variables)["club"].asString() : "failed");
        };
        // Nothing arrives by itself: the pump delivers the response, and the due calls then let
        // the answer through to the callback.
        ResLoader::getResource("http://example.test/bag", ResLoader::VARS, note, cache);
        platform::Http::pump();
        platform::runDueCalls();
    };
    // The first answer fails and is not kept. The second is asked for without the cache, so the
    // third must go out again. That one is kept and serves the fourth, which makes three requests
    // for four answers.
    for (const bool cache : {true, false, true, true}) ask(cache);

    EXPECT_THAT(answers, testing::ElementsAre("failed", "5 iron", "5 iron", "5 iron"));
    EXPECT_EQ(requests, 3);
    EXPECT_TRUE(log.contains("Error loading http://example.test/bag: "));
}

// An address comes from outside, a portrait's or a letter's picture's up to 4 KiB: a line of the log names it by its
// start alone, whether it failed to come or came as no picture.
TEST(ResLoader, TheLogNamesALongAddressByItsStart) {
    const LogCapture log;
    platform::Clock::useVirtual();
    platform::Http::setResponder([&](const platform::HttpRequest& request) {
        return platform::HttpResponse{.status = request.url.ends_with("lost") ? 404 : 200, .body = toBytes("GIF89a")};
    });
    // The addresses differ only after 4116 characters, and the responder looks at their ends: one
    // gets a 404, the other a 200 whose body has the start of a GIF and no picture.
    const std::string address = "http://example.test/" + std::string(4096, 'p');
    for (const std::string& url : {address + "/lost", address + "/portrait.png"}) {
        ResLoader::getResource(url, ResLoader::BITMAP, [](const Ref<clips::Bitmap>&) {});
        platform::Http::pump();
        platform::runDueCalls();
    }
    const std::vector<std::string> lines = log.lines(Log::Level::Warning);
    // One warning for each address. Without this count the loop below would also pass on an empty
    // log.
    EXPECT_EQ(lines.size(), 2);
    // On a failure the test prints no more than 200 characters of the line.
    for (const std::string& line : lines) EXPECT_LE(line.size(), 300) << line.substr(0, 200);
}

TEST(ResLoader, ListsWhatIsStillLoadingUntilItArrivesOrFails) {
    const LogCapture log;
    platform::Clock::useVirtual();
    platform::Http::setResponder([&](const platform::HttpRequest& request) {
        return platform::HttpResponse{.status = request.url.ends_with("lost") ? 404 : 200, .body = toBytes("a=1")};
    });
    const auto ignore = [](const std::optional<Value>&) {};
    ResLoader::getResource("http://example.test/bag", ResLoader::VARS, ignore);
    ResLoader::getResource("http://example.test/lost", ResLoader::VARS, ignore);
    // A texture's own reader tells of its load too.
    ResLoader::loadStarted("file:///tees.png");
    // Listed in the order in which the loads began. Nothing has been pumped yet, so no answer can
    // have come.
    EXPECT_THAT(ResLoader::outstanding(),
                testing::ElementsAre("http://example.test/bag", "http://example.test/lost", "file:///tees.png"));

    platform::Http::pump();
    platform::runDueCalls();
    // A failed load leaves the list like one that arrived. The texture stays, since its load ends
    // only with the matching loadEnded, under the same address.
    EXPECT_THAT(ResLoader::outstanding(), testing::ElementsAre("file:///tees.png"));
    ResLoader::loadEnded("file:///tees.png");
    EXPECT_THAT(ResLoader::outstanding(), testing::IsEmpty());

    // A cached content is there at once, and never outstanding.
    ResLoader::getResource("http://example.test/bag", ResLoader::VARS, [](const std::optional<Value>&) {
        EXPECT_THAT(ResLoader::outstanding(), testing::IsEmpty());
    });
}

// A picture cut short on the way is no picture, and is fetched again the next time rather than kept.
TEST(ResLoader, APictureThatCameDamagedIsNotKept) {
    const LogCapture log;
    platform::Clock::useVirtual();
    int requests = 0;
    platform::Http::setResponder([&](const platform::HttpRequest&) {
        ++requests;
        // The status is that of a success and the content starts as a PNG does, but then breaks
        // off. The damage therefore shows in the decoding and not in the request.
        return platform::HttpResponse{.status = 200, .body = toBytes("\x89PNG\r\n")};
    });
    int empty = 0;
    for (int asking = 0; asking < 2; ++asking) {
        ResLoader::getResource("http://example.test/portrait.png", ResLoader::BITMAP,
                               [&](const Ref<clips::Bitmap>& bitmap) { empty += bitmap ? 0 : 1; });
        platform::Http::pump();
        platform::runDueCalls();
    }
    EXPECT_EQ(empty, 2);
    // The second asking goes out again, so the damaged content did not stay in the cache.
    EXPECT_EQ(requests, 2);
    EXPECT_TRUE(
        log.contains("The picture of http://example.test/portrait.png is set aside: the content is not an image"));
    EXPECT_FALSE(log.contains("Exception caught")) << "nothing was thrown";
    EXPECT_TRUE(log.lines(Log::Level::Error).empty()) << "damaged outside, not the game's error";
}
