// One load a URL, whether it succeeds or fails.
#include "glimmet/texture/BitmapDataCache.h"

#include "platform/Http.h"
#include "platform/clips/Bitmap.h"
#include "support/PlatformFixture.h"
#include "zeph/res/ResLoader.h"

#include <gmock/gmock.h>

using BitmapCache = PlatformFixture;

// The responder counts the requests that really go out, so the total at the end shows which calls
// were answered from the cache.
TEST_F(BitmapCache, LoadsEachUrlOnceAndRemembersAFailure) {
    int requests = 0;
    platform::Http::setResponder([&](const platform::HttpRequest& request) {
        ++requests;
        if (request.url.ends_with("missing")) return platform::HttpResponse{.status = 404};
        return platform::HttpResponse{.status = 200, .body = make<clips::Bitmap>(3, 2)->encodePng()};
    });
    BitmapDataCache& cache = BitmapDataCache::getInstance();
    std::vector<Ref<clips::Bitmap>> results;
    const auto ask = [&](const std::string& name) {
        cache.acquire("http://host/" + name, true, [&](const Ref<clips::Bitmap>& got) { results.push_back(got); });
    };

    // With false as its second argument, acquire returns nothing for a picture that has not been
    // loaded.
    EXPECT_FALSE(cache.acquire("http://host/face", false));
    ask("face");
    // Asked again before runUntil has run, so both callbacks must be served by one request and get
    // the same bitmap.
    ask("face");
    ASSERT_TRUE(runUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(results[0]->width(), 3);
    EXPECT_EQ(results[1], results[0]);

    ask("missing");
    ASSERT_TRUE(runUntil([&] { return results.size() == 3; }));
    ask("missing");
    // Nothing runs between the second ask and this line, so a remembered failure must reach its
    // callback within acquire itself; at(3) throws if it did not.
    EXPECT_FALSE(results.at(3));
    // One request for the face and one for the missing picture.
    EXPECT_EQ(requests, 2);
}

// What the splash's end is measured by: a picture being read is outstanding until it has arrived or failed.
TEST_F(BitmapCache, APictureIsOutstandingUntilItsReadEnds) {
    platform::Http::setResponder([](const platform::HttpRequest& request) {
        if (request.url.ends_with("missing")) return platform::HttpResponse{.status = 404};
        return platform::HttpResponse{.status = 200, .body = make<clips::Bitmap>(3, 2)->encodePng()};
    });
    int arrived = 0;
    // One picture that loads, one refused with a 404 and one file that cannot be read; the
    // callback counts failures too.
    for (const char* url : {"http://host/flag", "http://host/missing", "file:///no/such/file.png"})
        BitmapDataCache::getInstance().acquire(url, true, [&](const Ref<clips::Bitmap>&) { ++arrived; });
    EXPECT_EQ(ResLoader::outstanding().size(), 3U);
    ASSERT_TRUE(runUntil([&] { return arrived == 3; }));
    EXPECT_THAT(ResLoader::outstanding(), testing::IsEmpty());
}
