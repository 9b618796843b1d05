// One load a URL, whether it succeeds or fails.
#include "glimmet/texture/BitmapDataCache.h"

#include "platform/Http.h"
#include "platform/clips/Bitmap.h"
#include "support/PlatformFixture.h"

using BitmapCache = PlatformFixture;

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

    EXPECT_FALSE(cache.acquire("http://host/face", false));
    ask("face");
    ask("face");
    ASSERT_TRUE(runUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(results[0]->width(), 3);
    EXPECT_EQ(results[1], results[0]);

    ask("missing");
    ASSERT_TRUE(runUntil([&] { return results.size() == 3; }));
    ask("missing");
    EXPECT_FALSE(results.at(3));
    EXPECT_EQ(requests, 2);
}
