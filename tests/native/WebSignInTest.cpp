// Signing in with the maker's account on a web page.
#include "FakeService.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/native/TVLIDInterface.h"
#include "platform/ObjectStore.h"
#include "platform/clips/Stage.h"
#include "platform/services/WebView.h"
#include "support/CoreFixture.h"

// Plays the web page of a sign-in by sending addresses to a fake web view and notes whether the
// sign-in succeeded, failed or is still open. The constructor sets the maker's address, against
// which pages are judged, and the overlay that holds the view. visit() closes an earlier view
// first, because a second start is refused while one is open.
class WebSignIn : public CoreFixture {
protected:
    WebSignIn() {
        GameSettings::AssetsURL = "https://maker.test/";
        TolvanePelmo::ModalOverlay = make<clips::Sprite>();
        clips::Stage::instance().addChild(TolvanePelmo::ModalOverlay);
    }

    // Nothing when the page has given no result.
    std::optional<bool> visit(const std::vector<std::string>& addresses) {
        result.reset();
        TVLIDInterface::close();
        EXPECT_TRUE(TVLIDInterface::startTVLIDLoginWebview([this](bool success) { result = success; }));
        for (const std::string& address : addresses) view->onStatus(platform::WebView::LOCATION_CHANGE, address);
        return result;
    }

    static bool authedAfterRestart() {
        platform::ObjectStore::closeAll();
        // With the token cleared from memory and the stores closed, init() can find a sign-in only
        // in what was saved.
        TVLIDInterface::AccessToken.clear();
        TVLIDInterface::init();
        return TVLIDInterface::isAuthed();
    }

    Ref<FakeService> view = make<FakeService>(platform::WebView::EXTENSION_ID);
    std::optional<bool> result;
};

TEST_F(WebSignIn, TakesATokenOnlyFromTheMakersPage) {
    EXPECT_EQ(visit({"https://maker.test/success"}), false);
    EXPECT_EQ(visit({"https://maker.test/success?success=true&username=ann"}), false);
    // The second host merely begins with the maker's name, so its token is ignored and the sign-in
    // stays open. The two pages above end it with a failure, since they bring no token.
    EXPECT_EQ(visit({"https://other.test/", "https://maker.test.other.test/success?success=true&token=t"}),
              std::nullopt);
    EXPECT_FALSE(TVLIDInterface::isAuthed());

    EXPECT_EQ(visit({"app://success?success=true&username=ann&email=ann%40club.test&token=t"}), true);
    EXPECT_EQ(TVLIDInterface::Email, "ann@club.test");
    EXPECT_EQ(TolvanePelmo::ModalOverlay->numChildren(), 0);
    EXPECT_TRUE(authedAfterRestart());
}

TEST_F(WebSignIn, CancellingForgetsAnEarlierSignIn) {
    visit({"https://maker.test/success?success=true&token=t"});
    // Visits no page, so the view stays open for the cancel press below. The sign-in saved just
    // before must be gone afterwards, even after a restart.
    visit({});
    EXPECT_FALSE(TVLIDInterface::startTVLIDLoginWebview({}));
    clips::Stage::instance().pointerDown({512, 730});
    clips::Stage::instance().pointerUp({512, 730});
    EXPECT_EQ(result, false);
    EXPECT_FALSE(authedAfterRestart());
}
