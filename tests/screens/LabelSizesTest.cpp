// The small screens of tournaments, seasons, stores and friends, the about box and a hole's dialog, and every list and
// row that names a player, their texts measured as they are drawn.
#include "base/Numbers.h"
#include "base/Text.h"
#include "glimmet/text/GlimTextRendered.h"
#include "glimmet/texture/DisplayObjectTextureSource.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "messages/JsonRecords.h"
#include "messages/proto/gifts.pb.h"
#include "messages/proto/player.pb.h"
#include "messages/proto/settings.pb.h"
#include "messages/proto/store.pb.h"
#include "messages/proto/tournaments.pb.h"
#include "model/PlayerFixture.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TextMeanings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/daily/Daily.h"
#include "pelmo/model/daily/DailyVideoManager.h"
#include "pelmo/model/friends/FriendData.h"
#include "pelmo/model/friends/FriendsList.h"
#include "pelmo/model/inbox/ClientNotifications.h"
#include "pelmo/model/inbox/Inbox.h"
#include "pelmo/model/player/Offers.h"
#include "pelmo/model/player/ServerState.h"
#include "pelmo/model/products/InAppPurchase.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/model/tournaments/Season.h"
#include "pelmo/model/tournaments/SeasonLeaderboard.h"
#include "pelmo/model/tournaments/Seasons.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/model/tournaments/TournamentPrizeMode.h"
#include "pelmo/native/VideoService.h"
#include "pelmo/native/ZezeRerovivad.h"
#include "pelmo/screens/account/SettingsAboutDialog.h"
#include "pelmo/screens/boosts/ItemInfoDialog.h"
#include "pelmo/screens/boosts/NewFeaturePerksBuffs.h"
#include "pelmo/screens/boosts/PerksBuffInfoPopup.h"
#include "pelmo/screens/daily/NewDailyRulesPopup.h"
#include "pelmo/screens/daily/NewDailyScreen.h"
#include "pelmo/screens/daily/NewFeatureDaily.h"
#include "pelmo/screens/hole/NewHoleInNOutDialog.h"
#include "pelmo/screens/mail/AskForLivesDialog.h"
#include "pelmo/screens/mail/FriendScreensPort.h"
#include "pelmo/screens/mail/GiftFriendDialog.h"
#include "pelmo/screens/mail/InboxEntry.h"
#include "pelmo/screens/mail/InviteFriendsDialog.h"
#include "pelmo/screens/mail/MailDialog.h"
#include "pelmo/screens/mail/MessageFriendDialog.h"
#include "pelmo/screens/mail/NewPlayerProfileDialog.h"
#include "pelmo/screens/rewards/RewardScreen_v2.h"
#include "pelmo/screens/rewards/WizzleTagDialog.h"
#include "pelmo/screens/seasons/SeasonInfoDialog.h"
#include "pelmo/screens/seasons/SeasonRewardDialog.h"
#include "pelmo/screens/seasons/SeasonTierPanel.h"
#include "pelmo/screens/store/GetMoreLives.h"
#include "pelmo/screens/store/tokens/GetTokensDialog_v2.h"
#include "pelmo/screens/store/tokens/TokenAnnouncements.h"
#include "pelmo/screens/tournament/NewFeatureTournament.h"
#include "pelmo/screens/tournament/NewTournamentChallengeFailPopup.h"
#include "pelmo/screens/tournament/NewTournamentComingDialog.h"
#include "pelmo/screens/tournament/NewTournamentDashboard.h"
#include "pelmo/screens/tournament/NewTournamentHoleRewardScreen.h"
#include "pelmo/screens/tournament/NewTournamentLeaderboard.h"
#include "pelmo/screens/tournament/NewTournamentLiveDialog.h"
#include "pelmo/screens/tournament/NewTournamentMedalsPopup.h"
#include "pelmo/screens/tournament/NewTournamentPrizes.h"
#include "pelmo/screens/tournament/NewTournamentReplayPopup.h"
#include "pelmo/screens/tournament/NewTournamentRewardScreen.h"
#include "pelmo/screens/tournament/NewTournamentRulesPopup.h"
#include "pelmo/screens/tournament/NewTournamentSubmitPopup.h"
#include "pelmo/screens/video/DailyVideoDashboard.h"
#include "pelmo/screens/video/RewardedVideoInterface.h"
#include "pelmo/table/leaderboard/NewHoleLeaderboard.h"
#include "pelmo/ui/dialogs/DialogBase.h"
#include "pelmo/ui/dialogs/NewDialogQueue.h"
#include "pelmo/ui/notices/PushEnrollDialog.h"
#include "pelmo/ui/widgets/StretchableButton.h"
#include "platform/Locale.h"
#include "platform/clips/Sprite.h"
#include "platform/clips/TextField.h"
#include "platform/services/NativeExtension.h"
#include "platform/services/RewardedVideos.h"
#include "support/MailRecords.h"
#include "support/SignedInFixture.h"
#include "support/UiFixture.h"
#include "zeph/AppBase.h"

#include <cctype>
#include <cmath>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gmock/gmock.h>
#include <map>
#include <set>

namespace {

struct SmallScreen;

class LabelSizes : public WithPlayer<WithUi<SignedInFixture>> {
protected:
    // The server's own events and season, with players in their tournaments.
    LabelSizes() {
        TournamentEvent::init(Json::parseOrThrow(ask(msg::GetTournamentData()).reply->event_json())["events"]);
        Seasons::syncWithServer();
        runUntil(&Seasons::hasCurrentSeason);
        Settings::setSeen(Settings::TUTORIAL_MEGA);
    }

    // The small screens of the tournaments, the seasons, the friends, the stores, the daily hole and the boosts.
    std::vector<SmallScreen> smallScreens();

    // The server's products, priced in dollars as the billing service writes them in the language of the moment.
    void priceTheStore() {
        InAppPurchase::init(ask(msg::GetStoreProducts()).reply->store_products());
        for (const auto& product : InAppPurchase::getAllProducts()) {
            product->currency = "USD";
            product->setLocalizedPrice(platform::Locale::formatPrice(parseNumber(product->price).value_or(0), "USD",
                                                                     LocalizedStrings::Locale()));
        }
    }
};

Ref<FriendData> someone(const std::string& name) {
    return make<FriendData>(Value::Object{{"zezeId", "!" + name}, {"displayName", name}});
}

// A small screen, and which of the texts on it are labels, in the language of the moment.
struct SmallScreen {
    const char* name;
    std::function<void()> open;
    std::function<bool(const std::string& text)> isLabel = [](const std::string&) { return false; };
};

bool isOneOf(const std::vector<std::string>& texts, const std::string& text) {
    return std::ranges::find(texts, text) != texts.end();
}

// The words of a tag over a pack in the store: what it is, or the cards that its bonus adds.
bool isStoreTag(const std::string& text) {
    constexpr int MOST_CARDS = 9;
    std::vector<std::string> tags{L["BONUS"], L["SPECIAL_BUNDLE_TAG"], L["ON_SALE_TAG"], L["BEST_VALUE_TAG"],
                                  L["MOST_POPULAR_TAG"]};
    for (int cards = 1; cards <= MOST_CARDS; ++cards)
        tags.push_back(L(cards == 1 ? "BONUS_EXTRA_CARD" : "BONUS_EXTRA_CARDS", {{"num", cards}}));
    return isOneOf(tags, text);
}

// A rewarded-video service with a video for every placement.
struct AVideoService : platform::ExtensionContext {
    Value call(const std::string& name, const Value::Array&) override {
        if (name == "init") postStatus(platform::RewardedVideos::AVAILABILITY_CHANGED, "true");
        if (name == "getPlacementInfo") return "{}";
        return name == "isRewardedVideoAvailable";
    }
};

std::vector<SmallScreen> LabelSizes::smallScreens() {
    return {
        {"the prizes", [] { make<NewTournamentPrizes>(TournamentEvent::getCurrentEvent())->show(); },
         // Each bracket's share of the players, over its prizes.
         [](const std::string& text) {
             return isOneOf(getBracketDescriptions(*TournamentEvent::getCurrentEvent()), text);
         }},
        {"a prize's bracket",
         [] {
             const auto event = TournamentEvent::getCurrentEvent();
             make<NewTournamentPrizeInfoPopUp>(*event, 0, getBracketTitles(*event)[0],
                                               getBracketDescriptions(*event)[0])
                 ->show();
         }},
        {"a claimed prize",
         [] {
             make<NewTournamentRewardScreen>(msg::fromJson<msg::ClaimPrizeReply>(R"({"reason": 2,
                "prize": [{"type": 1, "quantity": 300}, {"type": 5, "item_id": 1008, "quantity": 1}],
                "season_point_info": {"season_points_earned": 300, "season_icon_index": 1, "sanctioned": true}})"))
                 ->show();
         }},
        {"the rules", [] { make<NewTournamentRulesPopup>()->show(); }},
        {"a replay", [] { make<NewTournamentReplayPopup>([](bool) {}, 2)->show(); }},
        {"a failed challenge", [] { make<NewTournamentChallengeFailPopup>()->show(); }},
        {"the introduction", [] { make<NewFeatureTournament>(Callback<>())->show(); }},
        {"the next event", [] { make<NewTournamentComingDialog>()->show(); }},
        {"the live event", [] { make<NewTournamentLiveDialog>()->show(); }},
        {"a hole's prize",
         [] {
             make<NewTournamentHoleRewardScreen>(Reward{1, 25})->show();
         }},
        {"a medal", [] { make<NewTournamentMedalsPopup>(1, 0, 1)->show(); }},
        {"a submitted score", [] { make<NewTournamentSubmitPopup>(7, 84'200, true)->show(); }},
        {"the season's rules", [] { make<SeasonInfoDialog>(Seasons::getCurrentSeason())->show(); },
         // The tiers' numerals on their medals.
         [](const std::string& text) {
             return isOneOf({"1", "2", "3", "4", "5"}, text);
         }},
        {"the season's reward",
         [] { make<SeasonRewardDialog>(Seasons::getCurrentSeason()->GetRank(1)->prize(), 1)->show(); }},
        {"a gift of lives",
         [] {
             msg::Gift request;
             request.set_type(msg::Gift::LIVES);
             request.set_quantity(1);
             GiftFriendDialog::show(false, someone("Chip"), request);
         }},
        {"a message",
         [] { MessageFriendDialog::show(MessageFriendDialog::FRIEND_MESSAGE_BEHIND, someone("Chip"), 0); }},
        {"a profile",
         [] {
             NewPlayerProfileDialog::Show({someone("Birdie Malone"), someone("Chip")},
                                          NewPlayerProfileDialog::Mode::FromMap);
         }},
        {"the invitation", [] { InviteFriendsDialog::showUnique("invite_mail"); }},
        {"the mailbox's help", [] { MailInfoPopup::showInfo(); }},
        {"the token store",
         [this] {
             priceTheStore();
             PlayerItems::setPowerupStoreOffers(2);
             make<GetTokensDialog_v2>(TokenStoreRequest{})->show();
             PlayerItems::setPowerupStoreOffers(-1);
             InAppPurchase::init({});
         },
         // The tags over its packs, badges as the badge of something new is.
         [](const std::string& text) { return isStoreTag(text); }},
        {"the tokens' introduction", [] { make<NewFeatureTokens>()->show(); }},
        {"tokens earned offline", [] { make<OfflineTokensDialog>(250)->show(); }},
        {"the lives store",
         [] {
             PlayerItems::removeLives(3);
             make<GetMoreLives>()->show();
         }},
        {"the videos' dashboard",
         [] {
             Settings::setSeenInfo(Settings::INFO_POPUP_DAILYVIDEO);
             make<DailyVideoDashboard>()->show();
         }},
        // Two rows still to watch, beside one watched: their buttons' words, different on each, stand at one size.
        {"the videos' dashboard with videos to watch",
         [] {
             if (!VideoService::isInitialized()) {
                 platform::NativeExtension::install(platform::RewardedVideos::EXTENSION_ID,
                                                    [](const std::string&) { return make<AVideoService>(); });
                 RewardedVideoInterface::initializeForUser("sizes");
             }
             advanceSeconds(0.1);
             msg::DailyVideoInfo info;
             info.set_daily_completion_bonus_itemid(PremiumItems::ITEMID_TOKENS);
             info.set_daily_completion_bonus_quantity(15);
             const int items[] = {PremiumItems::ITEMID_RANDOM_ITEM, PremiumItems::ITEMID_STICKEM_PACK,
                                  PremiumItems::ITEMID_TOKENS};
             for (int row = 0; row < 3; ++row) {
                 msg::DailyVideo& video = *info.add_video();
                 video.set_type(row + 1);
                 video.set_views_total(row + 1);
                 video.set_daily_views_required(row + 1);
                 video.set_views_completed(1);
                 video.set_reward_itemid(items[row]);
                 video.set_reward_quantity(items[row] == PremiumItems::ITEMID_TOKENS ? 5 : 1);
                 video.add_placements("hub" + std::to_string(row));
             }
             DailyVideoManager::onReloadDailyVideo(info);
             Settings::setSeenInfo(Settings::INFO_POPUP_DAILYVIDEO);
             make<DailyVideoDashboard>()->show();
             // The other screens, as the dashboard without videos, are as they were.
             advanceSeconds(1);
             DailyVideoManager::onReloadDailyVideo({});
         }},
        {"the daily hole's ladder",
         [this] {
             // The day's hole as the server's settings describe it, in the game's catalogue of courses, and the
             // player's ladder.
             if (!MapCourses::getCourseByID(Daily::COURSE_ID)) MapCourses::init();
             const auto reply = ask(msg::GetGameSettings()).reply;
             ASSERT_TRUE(reply && reply->has_daily());
             Daily::setDaily(reply->daily(), TolvanePelmo::ServerTime().currentTime() + reply->daily_time_remaining());
             ASSERT_TRUE(Daily::dailyHole());
             bool refreshed = false;
             PlayerItems::refresh([&refreshed] { refreshed = true; });
             ASSERT_TRUE(runUntil([&refreshed] { return refreshed; }));
             ASSERT_FALSE(PlayerItems::DailyReward.empty());
             Daily::startRun();
             make<NewDailyScreen>()->show();
         },
         // The day's countdown on its tile, and the poster's caption before the days, which keeps its margins.
         [](const std::string& text) {
             return text == L["COME_BACK_DAILY"] || (!text.empty() && std::ranges::all_of(text, [](char letter) {
                        return letter == ':' || std::isdigit(static_cast<unsigned char>(letter));
                    }));
         }},
        {"the daily hole's rules", [] { make<NewDailyRulesPopup>()->show(); }},
        {"the daily hole's introduction", [] { make<NewFeatureDaily>()->show(); }},
        {"the boosts' help", [] { PerksBuffInfoPopup::open(); }},
        {"the boosts' introduction", [] { make<NewFeaturePerksBuffs>()->show(); }},
        {"a boost's card", [] { ItemInfoDialog::open(10007, 2); }},
        {"the tokens' card", [] { ItemInfoDialog::open(PremiumItems::ITEMID_TOKENS, 500); }},
        {"the community's tag", [] { make<WizzleTagDialog>()->show(); }},
    };
}

// Every text of each of these screens stands at a body text's size at least, and those that are labels at a label's,
// in every language, at the 4:3 and the wide screen.
TEST_F(LabelSizes, EverySmallScreenReadsAtALabelsSize) {
    ASSERT_TRUE(Seasons::hasCurrentSeason());
    ASSERT_TRUE(TournamentEvent::getCurrentEvent());
    const std::vector<SmallScreen> screens = smallScreens();
    atEveryScreenInEveryLanguage([&](const std::string& where) {
        for (const auto& [screen, open, isLabel] : screens) {
            open();
            advanceSeconds(3);
            const auto dialog = DialogBase::currentDialog();
            ASSERT_TRUE(dialog) << screen << ", " << where;
            const auto texts = drawnTexts(dialog);
            EXPECT_FALSE(texts.empty()) << screen << ", " << where;
            std::vector<DrawnText> body;
            std::vector<DrawnText> labelled;
            for (const DrawnText& drawn : texts) (isLabel(drawn.text) ? labelled : body).push_back(drawn);
            expectTextsAtLeast(body, LEAST_BODY_SIZE, std::string(screen) + ", " + where);
            expectTextsAtLeast(labelled, LEAST_LABEL_SIZE, std::string(screen) + ", " + where);
            DialogBase::closeAll();
            PlayerItems::addLives(3);
            advanceSeconds(1);
        }
    });
}

// The lines of a list read in one case: in every list of bullets on these screens, in every language, no line is in
// capitals beside one that is not.
TEST_F(LabelSizes, EveryListOfTheSmallScreensReadsInOneCase) {
    const auto capitals = [](const std::string& line) { return line == LocalizedStrings::toUpperCase(line); };
    const auto hasLetters = [](const std::string& line) {
        return platform::Locale::toLower(line) != LocalizedStrings::toUpperCase(line);
    };
    int lists = 0;
    for (const char* locale : {"en-US", "de-DE", "fr-FR", "it-IT", "es-ES"}) {
        LocalizedStrings::init(locale);
        for (const auto& [screen, open, isLabel] : smallScreens()) {
            open();
            advanceSeconds(3);
            const auto dialog = DialogBase::currentDialog().as<DialogComponents>();
            ASSERT_TRUE(dialog) << screen << ", " << locale;
            for (const auto& box : dialog->bulletTextBoxes()) {
                std::vector<std::string> worded;
                std::ranges::copy_if(box->lines(), std::back_inserter(worded), hasLetters);
                if (worded.size() < 2) continue;
                ++lists;
                const auto inCapitals = std::ranges::count_if(worded, capitals);
                EXPECT_TRUE(inCapitals == 0 || inCapitals == static_cast<long>(worded.size()))
                    << screen << ", " << locale << ": " << fmt::format("{}", fmt::join(worded, " / "));
            }
            DialogBase::closeAll();
            PlayerItems::addLives(3);
            advanceSeconds(1);
        }
    }
    // The rules of the tournament, the season, the daily hole and the boosts, the mailbox's help and more.
    EXPECT_GE(lists, 5 * 5);
    LocalizedStrings::init("en-US");
}

// The season's reward is titled as every other dialog is, in capitals, though its title is not the dialog's own but the
// banner's: "MEGA Reward" is drawn as "MEGA REWARD", in every language.
TEST_F(LabelSizes, TheSeasonsRewardIsTitledInCapitals) {
    for (const char* locale : {"en-US", "de-DE", "fr-FR", "it-IT", "es-ES"}) {
        LocalizedStrings::init(locale);
        make<SeasonRewardDialog>(Seasons::getCurrentSeason()->GetRank(1)->prize(), 1)->show();
        advanceSeconds(3);
        const auto dialog = DialogBase::currentDialog();
        ASSERT_TRUE(dialog) << locale;
        std::vector<std::string> titles;
        for (const DrawnText& drawn : drawnTexts(dialog)) {
            if (LocalizedStrings::toUpperCase(drawn.text) == LocalizedStrings::toUpperCase(L["MEGA_REWARD"]))
                titles.push_back(drawn.text);
        }
        EXPECT_THAT(titles, testing::ElementsAre(LocalizedStrings::toUpperCase(L["MEGA_REWARD"]))) << locale;
        DialogBase::closeAll();
        advanceSeconds(1);
    }
    LocalizedStrings::init("en-US");
}

// The texts of a dialog by their kind: the captions of its buttons of one height, the badges that mark something new,
// the tags over a store's packs, and the rows of a hole's tasks.
std::map<std::string, std::vector<DrawnText>> textsByKind(const Ref<GlimElement>& dialog) {
    std::map<std::string, std::vector<DrawnText>> kinds;
    const std::function<void(const Ref<GlimElement>&)> visit = [&](const Ref<GlimElement>& part) {
        if (!part->visible()) return;
        if (part.as<StretchableButton>()) {
            // Heights a few pixels apart, as a button's hop squashes it, are one.
            constexpr double HEIGHTS = 8;
            const long height = std::lround(picturesOf(part).height / HEIGHTS) * std::lround(HEIGHTS);
            // Its caption, not the cost in its socket.
            for (const DrawnText& drawn : drawnTexts(part)) {
                if (drawn.text == part->label()) kinds[fmt::format("buttons about {} high", height)].push_back(drawn);
            }
            return;
        }
        if (part->name().starts_with("inst_objective")) {
            for (const DrawnText& drawn : drawnTexts(part)) kinds["the tasks"].push_back(drawn);
            return;
        }
        if (const auto container = part.as<GlimElementContainer>()) {
            for (const auto& child : container->children()) visit(child);
            return;
        }
        for (const DrawnText& drawn : drawnTexts(part)) {
            if (drawn.text == L["NEW_STR"]) kinds["the badge"].push_back(drawn);
            if (isStoreTag(drawn.text)) kinds["the tags"].push_back(drawn);
        }
    };
    visit(dialog);
    return kinds;
}

// How far below the largest of its kind, in English on the same screen, a text may stand and still read as one of them.
constexpr double OF_A_KIND = 0.85;

// Texts of one kind on one screen stand at about one size, in every language, at the 4:3 and the wide screen: the
// buttons of a row, or a button alone, whatever their labels say, the badge of something new whatever its word, the
// tags over the store's packs, the rows of a hole's tasks whatever their lengths, each near the largest of its kind in
// English there.
TEST_F(LabelSizes, TextsOfOneKindStandAtAboutOneSizeInEveryLanguage) {
    std::vector<SmallScreen> screens = smallScreens();
    screens.push_back({"the about box", [] { make<SettingsAboutDialog>()->show(); }});
    screens.push_back({"the token store of five packs", [this] {
                           priceTheStore();
                           PlayerItems::setPowerupStoreOffers(2);
                           make<GetTokensDialog_v2>(TokenStoreRequest{})->show();
                           PlayerItems::setPowerupStoreOffers(-1);
                           // The other screens, as the store without its packs, are as they were.
                           InAppPurchase::init({});
                       }});
    // Its button comes once the list of friends has flown in, after the dialog was laid out.
    screens.push_back({"asking friends for lives", [] {
                           Value::Array users;
                           for (const std::string name : {"Birdie Malone", "Chip"})
                               users.emplace_back(Value::Object{{"zezeId", "!" + name}, {"displayName", name}});
                           FriendsList::initFriends(users);
                           AskForLivesDialog::showUnique();
                       }});
    screens.push_back(
        {"a hole with a new task", [] {
             if (!MapCourses::getHoleByID(12)) MapCourses::init();
             make<NewHoleInNOutDialog>(NewHoleInNOutDialog::MODE_BEGIN, MapCourses::getHoleByID(12))->show();
         }});
    // The largest of each kind on each screen in English, at the screen's size.
    std::map<std::string, double> largest;
    std::set<std::string> kindsSeen;
    atEveryScreenInEveryLanguage([&](const std::string& where) {
        const bool english = where.starts_with("en-");
        const std::string size = where.substr(where.find(" at "));
        for (const auto& [screen, open, isLabel] : screens) {
            open();
            advanceSeconds(3);
            const auto dialog = DialogBase::currentDialog();
            ASSERT_TRUE(dialog) << screen << ", " << where;
            for (const auto& [kind, texts] : textsByKind(dialog)) {
                const std::string place = fmt::format("{}, {}{}", screen, kind, size);
                kindsSeen.insert(kind);
                if (english) {
                    for (const DrawnText& drawn : texts) largest[place] = std::max(largest[place], drawn.size);
                }
                EXPECT_TRUE(largest.contains(place)) << place << " has no English kin, " << where;
                for (const auto& [text, drawnSize] : texts) {
                    EXPECT_GE(drawnSize, OF_A_KIND * largest[place])
                        << screen << ", " << where << ": \"" << text << "\" among " << kind << " at " << largest[place]
                        << " in English";
                }
            }
            DialogBase::closeAll();
            PlayerItems::addLives(3);
            advanceSeconds(1);
        }
    });
    EXPECT_TRUE(std::ranges::any_of(largest, [](const auto& place) {
        return place.first.starts_with("the token store of five packs, buttons");
    })) << "no price was read";
    EXPECT_TRUE(kindsSeen.contains("the badge"));
    EXPECT_TRUE(kindsSeen.contains("the tasks"));
    EXPECT_TRUE(kindsSeen.contains("the tags"));
    EXPECT_TRUE(std::ranges::any_of(largest, [](const auto& place) {
        return place.first.starts_with("asking friends for lives, buttons");
    })) << "no friend was asked";
    EXPECT_TRUE(std::ranges::any_of(largest, [](const auto& place) {
        return place.first.starts_with("the videos' dashboard with videos to watch, buttons");
    })) << "no video could be watched";
}

// Whether the row's text, at that size, breaks into no more than two lines across its row's width, no word broken:
// however tall the row.
bool twoLinesHold(const GlimTextRendered& row, double size) {
    constexpr int TALL = 1000;
    TextBox box = row.box();
    box.height = TALL;
    box.format.size = size;
    const auto field = box.layOut(row.text());
    return field->textFormat().size >= size && field->numLines() <= 2;
}

// A hole's task rows stand at one height, and at a body text's size at least wherever each of them holds its text in
// two lines at that size: a long task beside the badge of something new takes two lines rather than shrinking the
// list, in every language, at the 4:3 and the wide screen.
TEST_F(LabelSizes, TaskRowsStandAtOneHeightAndTakeTwoLinesRatherThanShrinkBelowABodyTextsSize) {
    if (!MapCourses::getHoleByID(12)) MapCourses::init();
    int held = 0;
    atEveryScreenInEveryLanguage([&](const std::string& where) {
        make<NewHoleInNOutDialog>(NewHoleInNOutDialog::MODE_BEGIN, MapCourses::getHoleByID(12))->show();
        advanceSeconds(3);
        const auto dialog = DialogBase::currentDialog();
        ASSERT_TRUE(dialog) << where;
        std::vector<Ref<GlimTextRendered>> rows;
        const std::function<void(const Ref<GlimElement>&)> visit = [&](const Ref<GlimElement>& part) {
            if (const auto text = part.as<GlimTextRendered>();
                text && text->visible() && part->name().starts_with("inst_objective"))
                rows.push_back(text);
            if (const auto container = part.as<GlimElementContainer>()) {
                for (const auto& child : container->children()) visit(child);
            }
        };
        visit(dialog);
        ASSERT_EQ(rows.size(), 2U) << where;
        EXPECT_EQ(rows[0]->height(), rows[1]->height()) << where;
        if (std::ranges::all_of(rows, [](const auto& row) { return twoLinesHold(*row, LEAST_BODY_SIZE); })) {
            ++held;
            auto kinds = textsByKind(dialog);
            for (const DrawnText& drawn : kinds["the tasks"]) {
                EXPECT_GE(drawn.size, LEAST_BODY_SIZE) << where << ": \"" << drawn.text << "\"";
            }
        }
        DialogBase::closeAll();
        advanceSeconds(1);
    });
    // English at least, at both screens.
    EXPECT_GE(held, 2 * 2);
}

// As long as a name may be, in the widest letters.
const std::string LONGEST = "WMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWM";
const std::string SHORT = "Chip";
constexpr char FRIEND[] = "gopher.named";
// How much smaller than a short name in its place a long one may be drawn, and still read as its neighbours do.
constexpr double FAR_BELOW = 0.8;

class PlayerNames : public LabelSizes {
protected:
    PlayerNames() {
        Settings::setSeen(Settings::TUTORIAL_MAIL);
        MailScreens::plug(screens);
        Inbox::listenToServer();
        ClientNotifications::initClientNotifications();
        PlayerItems::setLives(PlayerItems::getNumLivesCanEarn());
        NewDialogQueue::unsuspendQueue();
    }

    // A friend, and the player, both of that name.
    static void nameEveryone(const std::string& name) {
        FriendsList::clearFriends();
        FriendsList::initFriends(Value::Array{Value::Object{{"zezeId", FRIEND}, {"displayName", name}}});
        for (const auto& [id, person] : FriendsList::getFriends()) {
            msg::PlayerProgress progress;
            progress.set_time_since_played(3 * 3600e3);
            person->updateProgress(progress);
        }
        FriendsList::getSelfData()->setName(name);
    }

    FriendScreensPort screens;
};

// The drawn text that shows the name, whole or cut short before an ellipsis, alone or among other words and stops.
std::optional<DrawnText> shownName(const Ref<GlimElement>& element, const std::string& name) {
    const auto folded = [](std::string text) {
        std::ranges::transform(text, text.begin(), [](unsigned char letter) { return std::tolower(letter); });
        return text;
    };
    constexpr std::string_view ELLIPSIS = "\u2026";
    const std::string sought = folded(name);
    for (const DrawnText& drawn : drawnTexts(element)) {
        std::string text = folded(drawn.text);
        if (const size_t cut = text.find(ELLIPSIS); cut != std::string::npos) {
            text.resize(cut);
            for (size_t word = 0; word < text.size(); word = text.find(' ', word) + 1) {
                if (sought.starts_with(std::string_view(text).substr(word))) return drawn;
                if (text.find(' ', word) == std::string::npos) break;
            }
        } else {
            // A word of its own, as in "to Chip, you need".
            for (size_t at = text.find(sought); at != std::string::npos; at = text.find(sought, at + 1)) {
                const size_t end = at + sought.size();
                if ((at == 0 || text[at - 1] == ' ') &&
                    (end == text.size() || !std::isalnum(static_cast<unsigned char>(text[end]))))
                    return drawn;
            }
        }
    }
    return {};
}

// A name too long for its row is cut short, its end an ellipsis, and stands about as large as a short name in its
// place, at a label's size at least: in each list and row that names a player, in every language, at the 4:3 and the
// wide screen.
TEST_F(PlayerNames, ALongNameIsCutShortRatherThanShrunkFarBelowItsNeighbours) {
    // Each opens the screen, and hands back what draws the name and a way to close it.
    using Open = std::function<std::pair<Ref<GlimElement>, std::function<void()>>()>;
    const auto dialog = [](const std::function<void()>& show) {
        return [show] {
            show();
            advanceSeconds(3);
            return std::pair<Ref<GlimElement>, std::function<void()>>(DialogBase::currentDialog(),
                                                                      &DialogBase::closeAll);
        };
    };
    const std::pair<const char*, Open> rows[] = {
        {"asking for lives", dialog([] { AskForLivesDialog::showUnique(); })},
        {"the hole's leaderboard", dialog([] {
             const auto strip = make<NewHoleLeaderboard>(
                 MapCourses::getHoleByID(3), NewHoleLeaderboard::Players{FriendsList::getFriendByZezeID(FRIEND)});
             strip->show();
         })},
        {"the tournament's leaderboard", dialog([] { make<NewTournamentLeaderboard>()->show(); })},
        {"the tournament's standings",
         dialog([] { make<NewTournamentDashboard>(TournamentEvent::getCurrentEvent()->course())->show(); })},
        {"the mailbox",
         [&dialog] {
             PlayerItems::setGifts({mail_records::gift(1, FRIEND, ZezeRerovivad::getZezeID(), msg::Gift::SENT)});
             auto [mailbox, close] = dialog([] { MailDialog::show(Callback<bool>()); })();
             return std::pair<Ref<GlimElement>, std::function<void()>>(mailbox, [close = close] {
                 close();
                 PlayerItems::setGifts({});
             });
         }},
        {"a friend's request for a life", dialog([] {
             msg::Gift request;
             request.set_type(msg::Gift::LIVES);
             request.set_quantity(1);
             GiftFriendDialog::show(false, FriendsList::getFriendByZezeID(FRIEND), request);
         })},
        {"a friend's gift of a life", dialog([] {
             const auto person = FriendsList::getFriendByZezeID(FRIEND);
             make<RewardScreen_v2>(RewardClaim{RewardClaim::FRIEND_GIFT, 0, 1, person->name(), L["HAS_SENT_LIFE"]})
                 ->show();
         })},
        {"a friend's profile", dialog([] {
             NewPlayerProfileDialog::Show({FriendsList::getFriendByZezeID(FRIEND)},
                                          NewPlayerProfileDialog::Mode::FromMap);
         })},
        {"a message to a friend", dialog([] {
             MessageFriendDialog::show(MessageFriendDialog::FRIEND_MESSAGE_BEHIND,
                                       FriendsList::getFriendByZezeID(FRIEND), 0);
         })},
        {"the notifications asked for before a message", dialog([] {
             make<PushEnrollDialog>(PushEnrollDialog::PUSH_DIALOG_MESSAGE_4,
                                    FriendsList::getFriendByZezeID(FRIEND)->name())
                 ->show();
         })},
        {"a season's tier",
         [this] {
             auto reply = msg::fromJson<msg::GetSeasonScoresReply>(R"({"rank_scores": [{"rank": 3}],
                "player_score": {"place": 15, "score": 900, "accountid": 7, "name": "-", "name_type": 6},
                "neighbor_scores": [{"score": 1000, "name": "Nibbles", "name_type": 6}]})");
             const auto leaderboard = make<SeasonLeaderboard>();
             leaderboard->onScoreDataReceived(reply);
             const auto panel =
                 stage->getLayerTop()->addChild(make<SeasonTierPanel>(Seasons::getCurrentSeason(), leaderboard));
             panel->showTier(3);
             advanceSeconds(1);
             return std::pair<Ref<GlimElement>, std::function<void()>>(panel, [panel] {
                 panel->cleanup();
                 panel->removeFromParent();
             });
         }},
    };
    atEveryScreenInEveryLanguage([&](const std::string& where) {
        for (const auto& [row, open] : rows) {
            SCOPED_TRACE(std::string(row) + ", " + where);
            std::map<std::string, DrawnText> shown;
            for (const std::string& name : {SHORT, LONGEST}) {
                nameEveryone(name);
                const auto [drawing, close] = open();
                ASSERT_TRUE(drawing);
                const auto found = shownName(drawing, name);
                close();
                advanceSeconds(1);
                ASSERT_TRUE(found) << name;
                shown[name] = *found;
            }
            const DrawnText& longName = shown[LONGEST];
            EXPECT_GE(longName.size, FAR_BELOW * shown[SHORT].size) << longName.text;
            EXPECT_GE(longName.size, LEAST_LABEL_SIZE) << longName.text;
            EXPECT_TRUE(longName.text.find("\u2026") != std::string::npos ||
                        longName.text.find(LONGEST) != std::string::npos)
                << longName.text;
            // The words after the name stay, as in "SEND ... A MESSAGE".
            const std::string& shortText = shown[SHORT].text;
            const size_t end = Text::asciiUpper(shortText).find(Text::asciiUpper(SHORT)) + SHORT.size();
            EXPECT_TRUE(longName.text.ends_with(shortText.substr(std::min(end, shortText.size()))))
                << longName.text << " beside " << shortText;
        }
    });
}

// The headers of the mailbox's rows are lines of one kind: a friend's short name, a long header from the clubhouse (as
// it writes to a German player) and the game's own messages stand at one size, in every language, at the 4:3 and the
// wide screen. A header far too long for its row shrinks alone, the others standing at a label's size.
TEST_F(PlayerNames, TheMailboxsHeadersStandAtOneSize) {
    constexpr double ALIKE = 0.5;
    nameEveryone(SHORT);
    PlayerItems::setGifts({mail_records::gift(1, FRIEND, ZezeRerovivad::getZezeID(), msg::Gift::SENT)});
    Inbox::setNotifications(
        {mail_records::notification(901, R"({"header":"Ein Geschenk vom Clubhaus","body":"Zehn Jetons."})"),
         mail_records::notification(902, R"({"header":"A gift from the clubhouse, for every round of the week"})")});
    atEveryScreenInEveryLanguage([&](const std::string& where) {
        ClientNotifications::addMailboxIntroMessage();
        MailDialog::show(Callback<bool>());
        advanceSeconds(3);
        const auto mailbox = MailDialog::instance();
        ASSERT_TRUE(mailbox) << where;
        std::vector<DrawnText> headers;
        for (const auto& row : mailbox->rows()) {
            if (row->headerText().ends_with("week")) continue;
            for (const DrawnText& drawn : drawnTexts(Ref<GlimElement>(row))) {
                if (drawn.text == LocalizedStrings::toUpperCase(row->headerText())) headers.push_back(drawn);
            }
        }
        EXPECT_GE(headers.size(), 3U) << where;
        EXPECT_GE(std::ranges::min(headers, {}, &DrawnText::size).size, LEAST_LABEL_SIZE) << where;
        const auto [least, most] = std::ranges::minmax(headers, {}, &DrawnText::size);
        EXPECT_LT(most.size - least.size, ALIKE) << where << ": \"" << least.text << "\" at " << least.size
                                                 << " beside \"" << most.text << "\" at " << most.size;
        DialogBase::closeAll();
        advanceSeconds(1);
    });
    PlayerItems::setGifts({});
    Inbox::setNotifications({});
}

// ---- Texts cut to their bound, inside their frames

// A text that an element draws: its box, and its letters as drawn (a rendered text's) or as laid out (a field's of a
// picture), in viewport pixels.
struct PlacedText {
    std::string text;
    Rect box;
    Rect letters;
};

// As the gallery's check counts a letter, its outline included.
constexpr int LETTER_OPACITY = 128;

// Around the pixels of a rendered text's letters, in its own units; empty when it draws none.
Rect lettersOf(GlimTextRendered& text) {
    text.drawLetters();
    const Rect pixels = text.getPixelBounds();
    Rect letters;
    for (int y = static_cast<int>(pixels.y); y < pixels.y + pixels.height; ++y) {
        for (int x = static_cast<int>(pixels.x); x < pixels.x + pixels.width; ++x) {
            if (text.opacityAt(x, y) >= LETTER_OPACITY) letters = letters.united({double(x), double(y), 1, 1});
        }
    }
    const double density = GlimUtils::ScreenPixelDensity;
    return {letters.x / density, letters.y / density, letters.width / density, letters.height / density};
}

std::vector<PlacedText> placedTexts(const Ref<GlimElement>& element) {
    std::vector<PlacedText> texts;
    const std::function<void(const Ref<GlimElement>&)> visit = [&](const Ref<GlimElement>& part) {
        if (!part->visible()) return;
        const Matrix toViewport = part->localToGlobalTransform();
        if (const auto text = part.as<GlimTextRendered>(); text && !text->text().empty()) {
            texts.push_back({text->box().layOut(text->text())->text(),
                             toViewport.transformBounds({0, 0, text->width(), text->height()}),
                             toViewport.transformBounds(lettersOf(*text))});
        }
        // The fields of a clip drawn into a picture, as a dialog's texts and a button's caption are: the clip's
        // bounds, scaled as it was drawn, span the picture.
        const auto image = part.as<GlimImage>();
        const auto* source =
            image && image->texture()
                ? dynamic_cast<const DisplayObjectTextureSource*>(image->texture()->atlas()->textureSource().get())
                : nullptr;
        if (source && source->object() && !part.as<GlimTextRendered>()) {
            const clips::DisplayObject& clip = *source->object();
            const Rect area = Matrix::scaling(clip.scaleX(), clip.scaleY()).transformBounds(clip.bounds());
            const Rect picture = image->getBounds();
            const Matrix toPicture = Matrix::translation(picture.x, picture.y) *
                                     Matrix::scaling(picture.width / area.width, picture.height / area.height) *
                                     Matrix::translation(-area.x, -area.y) *
                                     Matrix::scaling(clip.scaleX(), clip.scaleY());
            const std::function<void(const clips::DisplayObject&)> fields = [&](const clips::DisplayObject& object) {
                if (!object.visible()) return;
                if (const auto* field = dynamic_cast<const clips::TextField*>(&object);
                    field && !field->text().empty()) {
                    Matrix toClip;
                    for (const clips::DisplayObject* step = field; step && step != &clip;
                         step = static_cast<const clips::DisplayObject*>(step->parent().get()))
                        toClip = step->matrix() * toClip;
                    Rect letters;
                    for (int index = 0; index < field->length(); ++index) {
                        if (const auto character = field->getCharBoundaries(index))
                            letters = letters.united(*character);
                    }
                    const Matrix toViewport = toPicture * toClip;
                    texts.push_back({field->text(),
                                     toViewport.transformBounds({0, 0, field->boxWidth(), field->boxHeight()}),
                                     toViewport.transformBounds(letters)});
                }
                if (const auto* sprite = dynamic_cast<const clips::Sprite*>(&object)) {
                    for (const auto& child : sprite->children()) fields(*child);
                }
            };
            fields(clip);
        }
        if (const auto container = part.as<GlimElementContainer>()) {
            for (const auto& child : container->children()) visit(child);
        }
    };
    visit(element);
    return texts;
}

// Letters may reach past their box by their outline and a pixel's rounding.
constexpr double OUTLINE = 4;

bool holds(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x - OUTLINE && inner.y >= outer.y - OUTLINE && inner.right() <= outer.right() + OUTLINE &&
           inner.bottom() <= outer.bottom() + OUTLINE;
}

std::string shownRect(const Rect& rect) {
    return fmt::format("{:.0f},{:.0f} {:.0f}x{:.0f}", rect.x, rect.y, rect.width, rect.height);
}

// Every text that begins with `head` draws its letters inside its box, its box inside the frame, and stands at a
// label's size at least, cut short with an ellipsis where it is too long; the texts found are counted.
int expectLongTextsInside(const Ref<GlimElement>& element, const Rect& frame, const std::string& head,
                          const std::string& where) {
    int found = 0;
    const auto sizes = drawnTexts(element);
    for (const PlacedText& placed : placedTexts(element)) {
        if (placed.text.find(head) == std::string::npos) continue;
        ++found;
        const std::string shown = fmt::format("{}: \"{}\"", where, placed.text.substr(0, 60));
        EXPECT_TRUE(holds(placed.box, placed.letters)) << shown << " draws its letters at " << shownRect(placed.letters)
                                                       << ", past its box at " << shownRect(placed.box);
        EXPECT_TRUE(holds(frame, placed.letters)) << shown << " draws its letters at " << shownRect(placed.letters)
                                                  << ", past its frame at " << shownRect(frame);
        EXPECT_TRUE(placed.text.ends_with("\u2026")) << shown << " is not cut short";
        const auto drawn = std::ranges::find(sizes, placed.text, &DrawnText::text);
        if (drawn != sizes.end()) {
            EXPECT_GE(drawn->size, LEAST_LABEL_SIZE) << shown;
        }
    }
    return found;
}

// The screen as the player sees it, in viewport pixels.
Rect visibleScreen() {
    const auto layer = GlimStage::current()->getDefaultUILayer();
    const Point corner = layer->localToGlobal({double(AppBase::VisibleOffset), 0});
    const Point end =
        layer->localToGlobal({double(AppBase::VisibleOffset + AppBase::VisibleWidth), double(AppBase::ScreenHeight)});
    return {corner.x, corner.y, end.x - corner.x, end.y - corner.y};
}

// A dialog's frame: its background's pictures, within the screen.
Rect frameOf(const Ref<DialogBase>& dialog) {
    const auto background = dialog->findChildByName("background");
    return (background ? picturesOf(background) : picturesOf(dialog)).intersection(visibleScreen());
}

// Up to a mebibyte of words, or of one word without a space.
std::string mebibyteOf(const std::string& head, bool words) {
    std::string text = head;
    while (text.size() < (1 << 20)) text += words ? " WMWMW" : "WMWMW";
    return text;
}

// A tournament's title and tagline of a mebibyte, cut to their bound as they are read, stand inside their frames on
// every screen that shows them, at a label's size and cut with an ellipsis: the live event's dialog, the next event's
// and the dashboard, in every language, at the 4:3 and the wide screen.
TEST_F(LabelSizes, ATournamentsTitleAndTaglineOfAMebibyteStandInsideTheirFrames) {
    Value events = Json::parseOrThrow(ask(msg::GetTournamentData()).reply->event_json())["events"];
    for (Value& event : events.editItems()) {
        for (auto& [language, strings] : event.edit("strings").editMembers()) {
            strings.set("TOURNAMENT_TITLE", mebibyteOf("TITLE", false));
            strings.set("TOURNAMENT_TAGLINE", mebibyteOf("TAGLINE", true));
        }
    }
    TournamentEvent::init(events);
    ASSERT_TRUE(TournamentEvent::getCurrentEvent());
    ASSERT_LE(TournamentEvent::getCurrentEvent()->name().size(), TextMeaning::TITLE);
    const std::pair<const char*, std::function<void()>> screens[] = {
        {"the live event", [] { make<NewTournamentLiveDialog>()->show(); }},
        {"the next event", [] { make<NewTournamentComingDialog>()->show(); }},
        {"the dashboard",
         [] { make<NewTournamentDashboard>(TournamentEvent::getCurrentEvent()->course(), std::nullopt)->show(); }},
    };
    std::map<std::string, int> found;
    atEveryScreenInEveryLanguage([&](const std::string& where) {
        for (const auto& [screen, open] : screens) {
            open();
            advanceSeconds(3);
            const auto dialog = DialogBase::currentDialog();
            ASSERT_TRUE(dialog) << screen << ", " << where;
            const std::string place = std::string(screen) + ", " + where;
            for (const char* head : {"TITLEWMWMW", "TAGLINE WMWMW"}) {
                found[std::string(screen) + " " + head] += expectLongTextsInside(dialog, frameOf(dialog), head, place);
            }
            DialogBase::closeAll();
            advanceSeconds(1);
        }
    });
    // Each of the three shows both, and the two dialogs the title of the last event too, in 5 languages at 2 sizes.
    for (const auto& [screen, count] : found) {
        EXPECT_EQ(count, (screen.ends_with("TITLEWMWMW") && !screen.starts_with("the dashboard") ? 2 : 1) * 2 * 5)
            << screen;
    }
    EXPECT_EQ(found.size(), 3U * 2);
}

// A downloaded strings file whose texts are each a mebibyte long, cut to their bound as they are read: the caption of
// a hole's PLAY NOW! button stays inside the button, at a label's size and cut with an ellipsis, in every language, at
// the 4:3 and the wide screen.
TEST_F(LabelSizes, ACaptionOfAStringsFileOfLongTextsStaysInsideItsButton) {
    if (!MapCourses::getHoleByID(30)) MapCourses::init();
    // As the game's own tables have it, before any file is downloaded.
    std::map<std::string, std::string> captions;
    for (const char* locale : EVERY_LOCALE) {
        LocalizedStrings::init(locale);
        captions[locale] = L["PLAY_NOW"];
    }
    int found = 0;
    atEveryScreenInEveryLanguage([&](const std::string& where) {
        const std::string& own = captions[LocalizedStrings::Locale()];
        const std::string caption = LocalizedStrings::toUpperCase(own);
        Value file = Value::Object{};
        Value strings = Value::Object{{"PLAY_NOW", mebibyteOf(own, true)}};
        file.set(LocalizedStrings::Locale(), strings);
        LocalizedStrings::addStringsFromData(Json::write(file));
        make<NewHoleInNOutDialog>(NewHoleInNOutDialog::MODE_BEGIN, MapCourses::getHoleByID(30))->show();
        advanceSeconds(3);
        const auto dialog = DialogBase::currentDialog();
        ASSERT_TRUE(dialog) << where;
        const std::function<void(const Ref<GlimElement>&)> visit = [&](const Ref<GlimElement>& part) {
            if (part.as<StretchableButton>() && part->label().starts_with(caption)) {
                // Cut short, the caption keeps its first word at least.
                found += expectLongTextsInside(part, picturesOf(part), caption.substr(0, caption.find(' ')),
                                               "the PLAY NOW! button, " + where);
                return;
            }
            if (const auto container = part.as<GlimElementContainer>()) {
                for (const auto& child : container->children()) visit(child);
            }
        };
        visit(dialog);
        DialogBase::closeAll();
        advanceSeconds(1);
    });
    EXPECT_EQ(found, 2 * 5);
    // The tables outlive the test.
    Value own = Value::Object{};
    for (const auto& [locale, caption] : captions) own.set(locale, Value::Object{{"PLAY_NOW", caption}});
    LocalizedStrings::addStringsFromData(Json::write(own));
}

} // namespace
