// The reward screens and the star gate in the whole game, since they count on its top bar and its server.
#include "app/GameFixture.h"
#include "base/Numbers.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/text/TextBox.h"
#include "glimmet/texture/DisplayObjectTextureSource.h"
#include "glimmet/texture/GlimTexture.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "messages/proto/common.pb.h"
#include "messages/proto/store.pb.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/ports/AppFlows.h"
#include "pelmo/core/ports/MailScreens.h"
#include "pelmo/map/courses/CoursePickerEntry.h"
#include "pelmo/map/courses/NewCourseLockedScreen.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/products/InAppPurchase.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/screens/rewards/GenericRewardScreen.h"
#include "pelmo/screens/rewards/PrizeItemDialog.h"
#include "pelmo/screens/rewards/RewardFlight.h"
#include "pelmo/screens/rewards/RewardScreen_v2.h"
#include "pelmo/screens/rewards/WizzleTagDialog.h"
#include "pelmo/topbar/NewFeatureDialog.h"
#include "pelmo/topbar/NotificationStrip.h"
#include "pelmo/ui/dialogs/BlurOverlays.h"
#include "platform/clips/Library.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/Sprite.h"
#include "platform/clips/TextField.h"
#include "support/LogCapture.h"
#include "support/UiFixture.h"
#include "zeph/TimeMan.h"

#include <fmt/format.h>

#include <functional>
#include <map>
#include <ranges>
#include <set>

namespace {

using namespace PremiumItems;

// The tests in this fixture compare two things that can differ: the number that the notification
// strip shows and the balance that PlayerItems holds. Prize screens are driven by taps and game
// time, and the static lists of open dialogs and overlays tell when a screen has really ended.
class RewardDialogs : public GameFixture {
protected:
    RewardDialogs() { start(18); }

    // Lets a second of game time go by before the tap, so a screen shown on the line before is not
    // tapped in its first frame. A test that needs a tap at once, such as a second one straight
    // after the first, calls tapElement itself.
    static void press(std::string_view button) {
        advanceSeconds(1);
        tapElement(button);
    }

    // Waits first, because a closing screen and its overlay may need time to go. It also keeps
    // callbacks that capture a test's locals by reference from outliving them, so call it before
    // such locals leave scope.
    static void expectAllGone() {
        advanceSeconds(6);
        EXPECT_TRUE(DialogBase::openDialogs().empty());
        EXPECT_EQ(BlurOverlays::popupCount(), 0);
    }

    // The strip is dereferenced without a check, so it must exist, which holds once the
    // constructor has started the game.
    static NotificationStrip& bar() { return *NotificationStrip::instance(); }

    // GoogleTest builds a new fixture for each test, so this starts at 0 every time and a test may
    // compare it with an exact total.
    int calls = 0;
    const Callback<> count = [this] { ++calls; };
};

TEST_F(RewardDialogs, APrizeIsCountedIntoItsCounterOnceHoweverOftenItIsTapped) {
    for (const int quantity : {1, 4}) {
        msg::Prize prize;
        prize.set_item_id(ITEMID_LIFE);
        prize.set_quantity(quantity);
        std::vector<int> shownAtClose;
        // The callback adds an entry to a vector instead of setting a variable, so a second call
        // would leave two entries and fail ElementsAre.
        make<PrizeItemDialog>(prize, "", "", [&] { shownAtClose.push_back(bar().getLives()); })->show();
        press("inst_button");
        // Read between the two taps, while the strip must still show the old number. With quantity
        // 4 and a strip at 20, the close must find 24; a prize counted twice would show 28.
        const int before = bar().getLives();
        tapElement("inst_button");
        expectAllGone();
        EXPECT_THAT(shownAtClose, testing::ElementsAre(before + quantity));
    }
}

// The prize array has no frame of placeholders for the counters' items.
TEST_F(RewardDialogs, APrizeOfACounterShowsThatCountersIcon) {
    // The using-declarations make itemFrame callable from the test and take over the dialog's
    // constructors, so the frame can be asked for without showing the dialog.
    struct Shown : PrizeItemDialog {
        using PrizeItemDialog::itemFrame;
        using PrizeItemDialog::PrizeItemDialog;
    };
    const std::map<int, std::string> icons{
        {ITEMID_LIFE, "link_lifeIcon"}, {ITEMID_TOKENS, "link_silverToken"}, {ITEMID_STAR, "link_starFull_thinBorder"}};
    for (const auto& [item, icon] : icons) {
        msg::Prize prize;
        prize.set_item_id(item);
        prize.set_quantity(1);
        // The frame that the dialog picks for the item is built straight from the art library, so
        // the check is on the art itself and not on a running screen.
        const auto frame = clips::Library::create("link_prizeArray_ClaimPrize", make<Shown>(prize)->itemFrame());
        std::set<std::string> kinds;
        // Children that are not movie clips are passed over. The set must hold the one expected
        // class, so a frame that also carried another counter's icon would fail.
        for (const auto& part : frame->children()) {
            if (const auto clip = part.as<clips::MovieClip>()) kinds.insert(clip->className());
        }
        EXPECT_THAT(kinds, testing::ElementsAre(icon)) << item;
    }
}

TEST_F(RewardDialogs, APresentOfTokensCountsUpToTheBalance) {
    // The balance already includes the 7 tokens of the present, so the strip has to begin at 100 -
    // 7 = 93 and catch up.
    PlayerItems::setBucks(100);
    const auto screen = make<GenericRewardScreen>(Reward{ITEMID_TOKENS, 7}, "", "", "OK", count);
    screen->show();
    press("inst_button");
    std::set<int> shown;
    ASSERT_TRUE(runUntil([&] {
        // Sampled before the closing check, so the number standing at the moment of closing is in
        // the set too. The set sorts and drops repeats: it proves which numbers were shown, not
        // their order.
        shown.insert(bar().getTokenValue());
        return screen->isClosing();
    }));
    // Five steps for 7 tokens: 7 / 5 rounds down to 1, so four steps give 94 to 97, and the last
    // one jumps to 100 and makes up the remainder.
    EXPECT_THAT(shown, testing::ElementsAre(93, 94, 95, 96, 97, 100));
    expectAllGone();
    EXPECT_EQ(calls, 1);
}

// Each icon but the last adds its share of the prize; the last shows the balance.
TEST_F(RewardDialogs, AFlightOfLivesCountsUpByShares) {
    // Rises above the starting number. A prize of 3 lands in three steps of 1. A prize of 12 lands
    // in five: four of 12 / 5 = 2 reach 8, and the last goes straight to 12.
    const std::map<int, std::vector<int>> risesByQuantity{{3, {0, 1, 2, 3}}, {12, {0, 2, 4, 6, 8, 12}}};
    for (const auto& [quantity, rises] : risesByQuantity) {
        PlayerItems::setLives(20);
        bool landed = false;
        // The callback sets a local by reference, and the loop below runs until it has fired, so
        // the flight is over before the local goes out of scope.
        make<RewardFlight>(Reward{ITEMID_LIFE, quantity}, Callback<>([&] { landed = true; }))->start({500, 400});
        std::set<int> shown;
        ASSERT_TRUE(runUntil([&] {
            shown.insert(bar().getLives());
            return landed;
        }));
        std::set<int> expected;
        // The 20 lives set above are the balance after the prize, so the strip starts lower by the
        // quantity. For 12 lives it starts at 8 and shows 8, 10, 12, 14, 16 and 20.
        for (const int rise : rises) expected.insert(20 - quantity + rise);
        EXPECT_EQ(shown, expected) << quantity;
    }
}

// A prize's amount is grouped as every other amount is, on each screen that gives one.
TEST_F(RewardDialogs, APrizesAmountIsGroupedAsOtherAmountsAre) {
    msg::Prize prize;
    prize.set_item_id(ITEMID_TOKENS);
    prize.set_quantity(12500);
    // Both kinds of screen are held as DialogBase, so one loop can show, read and close them
    // alike.
    const std::vector<Ref<DialogBase>> screens{make<GenericRewardScreen>(Reward{ITEMID_TOKENS, 12500}, "", "", "OK"),
                                               make<PrizeItemDialog>(prize)};
    for (const Ref<DialogBase>& screen : screens) {
        screen->show();
        advanceSeconds(2);
        std::vector<std::string> texts;
        // The texts are gathered from what the screen draws, and one of them must be exactly
        // "x12,500"; "x12500" would not do.
        for (const DrawnText& drawn : drawnTexts(screen)) texts.push_back(drawn.text);
        EXPECT_THAT(texts, testing::Contains("x12,500"));
        // The prize is not claimed here. The first screen has to be gone before the second is
        // shown, or its texts and overlay would still be about.
        DialogBase::closeAll();
        expectAllGone();
    }
}

TEST_F(RewardDialogs, APresentWithNothingToFlyStillCloses) {
    // Two of these are items with no flight to a counter, and the third is a token prize of zero.
    // In each case the screen must not wait for a landing that never comes.
    for (const Reward reward : {Reward{ITEMID_STAR, 2}, Reward{ITEMID_PLUS5, 1}, Reward{ITEMID_TOKENS, 0}}) {
        make<GenericRewardScreen>(reward, "", "", "OK", count)->show();
        press("inst_button");
        expectAllGone();
    }
    // The counter runs on over the three rounds, so one callback for each reward makes 3.
    EXPECT_EQ(calls, 3);
}

TEST_F(RewardDialogs, TheDailyRewardCallsBackOnceWhileItIsStillTheCurrentScreen) {
    // Folds two checks into one number: 1 means one call made while the dialog was current, 2
    // means two such calls, and 100 or more means that a call came after the dialog had gone.
    const auto onClaim = [this] { calls += RewardScreen_v2::dialog() ? 1 : 100; };
    RewardScreen_v2::show({.itemID = ITEMID_TOKENS, .quantity = 30, .onClaimPrize = onClaim});
    press("inst_button");
    expectAllGone();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(RewardScreen_v2::dialog());
}

TEST_F(RewardDialogs, ARefusedClaimMayBeTriedAgainAndClosingClaimsNothing) {
    const auto screen = RewardScreen_v2::show({.notificationId = 999, .onClaimPrize = [this] { ++calls; }});
    // The second round passes only if the button works again after the first claim was refused.
    // Waiting for calls to equal the attempt keeps the second tap from overtaking the first
    // answer.
    for (const int attempt : {1, 2}) {
        press("inst_button");
        ASSERT_TRUE(runUntil([&] { return calls == attempt; }));
    }
    // The reference keeps the screen alive after closing, so prizeDistributed can still be read.
    // The count must stay at 2, since closing is not a claim.
    screen->close();
    expectAllGone();
    EXPECT_FALSE(screen->prizeDistributed);
    EXPECT_EQ(calls, 2);
}

TEST_F(RewardDialogs, AMailArrowSlidesTheNextMessageInOverTheSameBackdrop) {
    // Static, so the plugged mailbox is still there if anything asks for it after the test's own
    // locals are gone.
    static struct : MailScreens {
        bool nextMessageAvailable() override { return true; }
        // The chaining flag is set before the next screen is shown, so that screen can tell that
        // it takes over from another and does not open afresh.
        void gotoNextMessage() override {
            ChainableDialog::setChainingNext();
            RewardScreen_v2::showChainable({.notificationId = 6}, true);
        }
    } mailbox;
    MailScreens::plug(mailbox);

    const auto first = RewardScreen_v2::showChainable({.notificationId = 5}, false);
    EXPECT_FALSE(first->getChildByName("inst_previous_button"));
    press("inst_next_button");
    // Two frames catch the change halfway: the old message has moved left of 512 while the new one
    // is still to the right of it. A longer wait would find the slide finished.
    stepFrames(2);
    EXPECT_LT(first->x(), 512);
    EXPECT_GT(RewardScreen_v2::dialog()->x(), 512);
    // Two messages are on their way across, yet one overlay is counted, so the backdrop was handed
    // on and not laid a second time.
    EXPECT_EQ(BlurOverlays::popupCount(), 1);
    press("close");
    expectAllGone();
    // The flag is static and must be down again at the end, or the next dialog would be taken for
    // part of a chain.
    EXPECT_FALSE(ChainableDialog::isChaining());
}

TEST_F(RewardDialogs, ATokenShowerEndsOnTheRealBalanceEvenWithoutTokens) {
    struct Shower : NewFeatureDialog {
        using NewFeatureDialog::NewFeatureDialog;
        using NewFeatureDialog::spawnTokensAt;
        using NewFeatureDialog::startCollectingTokens;
    };
    for (const int tokens : {12, 0}) {
        const auto dialog = make<Shower>(NewDialogStyle::Popup_1);
        // Adds 1 only if the strip and the balance agree when the dialog closes, so the final 2
        // means that both rounds closed and both agreed.
        dialog->setOnCloseFunction([&] { calls += bar().getTokenValue() == PlayerItems::getTokens(); });
        dialog->show();
        // No PlayerItems call goes with this, so the agreement checked at closing has to come from
        // the end of the shower.
        bar().incrementTokens(3);
        dialog->spawnTokensAt({300, 300}, 70, tokens, 5, 0.2);
        advanceSeconds(1);
        // With 0 tokens there is nothing to collect and the answer is false. Nothing in the test
        // closes the dialog by hand, so it must go away by itself in that case as well.
        EXPECT_EQ(dialog->startCollectingTokens(), tokens > 0);
        expectAllGone();
    }
    EXPECT_EQ(calls, 2);
}

TEST_F(RewardDialogs, AHundredShowingsOfEachLeaveNothingBehind) {
    msg::Prize lives;
    lives.set_item_id(ITEMID_LIFE);
    lives.set_quantity(2);
    // The button has a default, so an entry names one only if its screen is claimed by another
    // button, as the tag dialog is.
    struct Screen {
        std::string name;
        std::function<void()> show;
        std::string button = "inst_button";
    };
    const std::vector<Screen> screens{
        {"prize", [&] { make<PrizeItemDialog>(lives)->show(); }},
        {"claim", [] { RewardScreen_v2::show({.notificationId = 999, .itemID = ITEMID_TOKENS, .quantity = 30}); }},
        {"claimed", [] { RewardScreen_v2::showChainable({.notificationId = 7, .itemID = ITEMID_SHUFFLE}, true); }},
        {"present",
         [] {
             make<GenericRewardScreen>(Reward{ITEMID_LIFE, 3}, "", "", "OK")->show();
         }},
        {"tag", [] { make<WizzleTagDialog>()->show(); }, "inst_tryAgainBtn"},
    };
    for (const auto& [name, show, button] : screens) {
        // Every third is claimed, and some are closed on their way in.
        const auto census = [&](int showings) {
            // Showing 0 is tapped after 3 frames, 10 is closed after 4 without a tap, 3 is tapped
            // after 40, and 1 is closed after 41. In a hundred showings 34 are tapped and 10 are
            // cut short.
            for (int i = 0; i < showings; ++i) {
                show();
                stepFrames(i % 10 == 0 ? 3 : 40);
                if (i % 3 == 0) tapElement(button);
                stepFrames(i % 3 == 0 ? 200 : 1);
                DialogBase::closeAll();
                stepFrames(40);
            }
            // Leaves time for delayed calls and fades to run out, so that the counts below hold
            // what stays for good.
            advanceSeconds(6);
            EXPECT_TRUE(DialogBase::openDialogs().empty()) << name;
            return std::tuple(RefCounted::liveCount(), TimeMan::pendingCount(),
                              GlimTextureAtlas::boundAtlases().size());
        };
        // The first round also loads what all of them share.
        const auto before = census(20);
        // Five times as many showings must end on the same three counts. One object left behind at
        // each showing would put the second count 100 above the first.
        EXPECT_EQ(census(100), before) << name;
    }
}

TEST_F(RewardDialogs, BuyingACourseMakesUpOnlyTheMissingStars) {
    // A refresh would replace the bonus stars with the server's.
    static AppFlows withoutRefresh;
    AppFlows::plug(withoutRefresh);
    const auto gate = MapCourses::getHoleByID(109);
    // The gap must be wide enough that the purchase really has to add stars; otherwise the
    // equality below would say little.
    ASSERT_GT(gate->unlockStars(), PlayerItems::getTotalStars() + 30);
    msg::StoreProducts products;
    auto& unlock = *products.add_other_products();
    // The product is tied to the course by this name, so it is built from the gate's own course
    // ID.
    unlock.set_sku("course-unlock-" + std::to_string(gate->courseID()));
    unlock.set_token_price(1);

    // The second time no star is missing.
    for (int purchase = 0; purchase < 2; ++purchase) {
        InAppPurchase::init(products);
        PlayerItems::addBucks(1);
        make<NewCourseLockedScreen>(gate)->show();
        press("inst_buyButton");
        // Equality shows that only the difference is given: with a gate at 50 and 10 stars in
        // hand, 40 are added, and in the second round none.
        EXPECT_EQ(PlayerItems::getTotalStars(), gate->unlockStars());
        expectAllGone();
    }

    // Shown to a player who is past it, it asks for no stars and takes none away.
    PlayerItems::addBonusStars(7);
    InAppPurchase::init(products);
    PlayerItems::addBucks(1);
    // Set up before the screen is made, so that what the screen logs while it opens is caught.
    const LogCapture log;
    make<NewCourseLockedScreen>(gate)->show();
    // The player now stands 7 above the gate, and the number must stop at 0 and not turn into -7.
    EXPECT_TRUE(log.contains("stars_needed:0"));
    press("inst_buyButton");
    EXPECT_EQ(PlayerItems::getTotalStars(), gate->unlockStars() + 7);
    expectAllGone();
}

TEST_F(RewardDialogs, ACourseTileShowsHowFarThePlayerHasGot) {
    using Entry = CoursePickerEntry;
    const auto art = make<Entry::Art>();
    // Builds a new tile at each call, so the look comes from the player's progress at that moment
    // and not from an earlier tile.
    const auto lookOf = [&](int course) {
        return make<Entry>(MapCourses::getCourseByID(course), art, nullptr)->frameType();
    };
    EXPECT_EQ(lookOf(1), Entry::COURSE_IN_PROGRESS);
    EXPECT_EQ(lookOf(2), Entry::COURSE_CURRENT);
    EXPECT_EQ(lookOf(3), Entry::COURSE_LOCKED);
    // Moves the player through the whole first course, after which the same lookup must give
    // another answer.
    for (int hole = 1; hole <= 18; ++hole) PlayerItems::updateHole(hole, 1, 3);
    EXPECT_EQ(lookOf(1), Entry::COURSE_COMPLETED);
}

// A course's name takes one line of its tile where it fits there at the size of two, and two where it would shrink to
// stay on one: in French, "Île de Pelmo" on a line, "Pins murmurants" and "Links d'émeraude" on two, on every kind of
// tile.
TEST_F(RewardDialogs, ACourseTilesNameWrapsOnlyWhereItWouldNotFitALine) {
    // The language is global state, so it is set back to en-US once the checks are done.
    LocalizedStrings::init("fr-FR");
    const std::map<int, bool> ONE_LINE_IN_FRENCH{{2, false}, {3, true}, {4, false}};
    for (const auto look :
         {CoursePickerEntry::COURSE_LOCKED, CoursePickerEntry::COURSE_IN_PROGRESS, CoursePickerEntry::COURSE_CURRENT}) {
        SCOPED_TRACE(static_cast<int>(look));
        // The look serves as the frame number too, so each kind of tile is tested with its own
        // text field.
        const auto tile = clips::Library::create("link_courseMap_tile", static_cast<int>(look));
        const auto field = tile->field("inst_courseName");
        ASSERT_TRUE(field && field->multiline());
        for (const auto& [course, takesALine] : ONE_LINE_IN_FRENCH) {
            const std::string name = MapCourses::getCourseByID(course)->name();
            EXPECT_EQ(CoursePickerEntry::nameTakesALine(*field, name), takesALine) << name;
        }
        EXPECT_FALSE(CoursePickerEntry::nameTakesALine(*field, "Pointe de l'iceberg des neiges éternelles"));
    }
    // And the tile that the picker draws, the current course's or a locked one, lays each of them out so.
    const auto art = make<CoursePickerEntry::Art>();
    for (const auto& [course, takesALine] : ONE_LINE_IN_FRENCH) {
        const auto entry = make<CoursePickerEntry>(MapCourses::getCourseByID(course), art, nullptr);
        entry->createImage();
        // The name's field as the tile's texture was drawn from it.
        Ref<clips::TextField> drawn;
        // Held in a std::function because a plain lambda cannot call itself by name. It goes down
        // through nested sprites and keeps the matching field.
        const std::function<void(const Ref<clips::DisplayObject>&)> find = [&](const Ref<clips::DisplayObject>& part) {
            if (const auto field = part.as<clips::TextField>(); field && field->name() == "inst_courseName")
                drawn = field;
            if (const auto sprite = part.as<clips::Sprite>()) {
                for (const auto& child : sprite->children()) find(child);
            }
        };
        for (const auto& child : entry->children()) {
            const auto image = child.as<GlimImage>();
            if (!image || !image->texture()) continue;
            // The cast gives null for a texture that was not drawn from a display object, and such
            // an image is skipped.
            const auto* source =
                dynamic_cast<const DisplayObjectTextureSource*>(image->texture()->atlas()->textureSource().get());
            if (source && source->object()) find(source->object());
        }
        ASSERT_TRUE(drawn) << "course " << course << " draws its name on its tile";
        EXPECT_EQ(drawn->multiline(), !takesALine) << drawn->text();
    }
    LocalizedStrings::init("en-US");
}

// The picker's names stand side by side, so each stands at the size of the others: one that would shrink to stay on
// a line wraps as a longer one does ("Pointe de l'iceberg" as "Arches poussiéreuses"), in every language.
TEST_F(RewardDialogs, TheCourseTilesNamesStandAtOneSize) {
    const auto art = make<CoursePickerEntry::Art>();
    for (const char* locale : EVERY_LOCALE) {
        LocalizedStrings::init(locale);
        // Ordered by size, so the last key is the largest size in use, which the check below takes
        // as the common one.
        std::map<double, std::vector<std::string>> bySize;
        for (const auto& course : MapCourses::getSortedCourses()) {
            const auto entry = make<CoursePickerEntry>(course, art, nullptr);
            entry->createImage();
            for (const DrawnText& drawn : drawnTexts(entry)) {
                // Sizes are rounded to the nearest half, so tiny differences share a group: 17.9
                // goes to 18 and 17.7 to 17.5.
                if (drawn.text == course->name()) bySize[std::round(drawn.size * 2) / 2].push_back(drawn.text);
            }
        }
        // Must hold before the last key is read, since an empty map has none.
        ASSERT_FALSE(bySize.empty()) << locale;
        // Only a name with a word too long for a line at that size stands smaller ("Vorgebirgsfestung").
        const double common = bySize.rbegin()->first;
        // Supplies the box, format and filters of the real tile, so single words are measured
        // under the conditions that the names are drawn in.
        const auto field = clips::Library::create("link_courseMap_tile", 1)->field("inst_courseName");
        ASSERT_TRUE(field);
        TextBox line{toInt(field->boxWidth()), toInt(field->boxHeight()), field->textFormat(),
                     field->filters(),         field->verticalAlign(),    false};
        for (const auto& [size, names] : bySize) {
            if (size == common) continue;
            for (const std::string& name : names) {
                double wordSize = common;
                // Splitting on the space byte is sound for accented names, because UTF-8 never
                // uses that byte inside a longer character.
                for (const auto word : std::views::split(name, ' ')) {
                    wordSize =
                        std::min(wordSize, line.layOut(std::string(word.begin(), word.end()))->textFormat().size);
                }
                // A smaller name is excused only by a word that shrinks on its own. With a common
                // size of 18, some word must come out below 17.5; if every word fits at 18, the
                // name should have wrapped and the check fails.
                EXPECT_LT(wordSize, common - 0.5)
                    << locale << ": \"" << name << "\" at " << size << " beside " << common;
            }
        }
    }
    LocalizedStrings::init("en-US");
}

} // namespace
