// Every count that the game writes for a player is grouped as the player's language groups numbers, in every language
// that the game speaks: the texts of the tables, the reminders, the links, the top bar, the boosts, the tournaments.
#include "app/GameFixture.h"
#include "base/Json.h"
#include "glimmet/text/GlimTextRendered.h"
#include "messages/proto/common.pb.h"
#include "messages/proto/perks.pb.h"
#include "messages/proto/prizes.pb.h"
#include "pelmo/app/DeepLinks.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/daily/Daily.h"
#include "pelmo/model/inbox/ClientNotifications.h"
#include "pelmo/model/player/Inventory.h"
#include "pelmo/model/player/ServerState.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/model/products/InAppPurchase.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/model/tournaments/Tournament.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/model/tournaments/TournamentPrizeMode.h"
#include "pelmo/native/LocalNotification.h"
#include "pelmo/screens/boosts/BoostLook.h"
#include "pelmo/screens/boosts/ItemInfoDialog.h"
#include "pelmo/screens/boosts/PerkBuffDialog.h"
#include "pelmo/screens/mail/MailRows.h"
#include "pelmo/screens/tournament/NewTournamentMedalsPopup.h"
#include "pelmo/screens/tournament/NewTournamentPrizeArray.h"
#include "pelmo/screens/tournament/NewTournamentRewardScreen.h"
#include "pelmo/topbar/NotificationStrip.h"
#include "pelmo/topbar/footer/StripIcon.h"
#include "pelmo/ui/dialogs/ClipLayout.h"
#include "pelmo/ui/widgets/NewDialogElementInfo.h"
#include "pelmo/ui/widgets/StretchableButton.h"
#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/clips/MovieClip.h"
#include "platform/services/Notifications.h"
#include "support/UiFixture.h"

#include <functional>
#include <regex>

namespace {

using namespace PremiumItems;
using Texts = std::vector<std::string>;

// Above a million, so that a count written without its groups shows a run of seven digits.
constexpr int COUNT = 1'234'567;
constexpr int BUFF = 10001;
// The languages that the game has tables for.
const char* const LANGUAGES[] = {"en-US", "de-DE", "fr-FR", "it-IT", "es-ES"};

// What the player is asked.
struct Question : Alerts {
    void confirm(const std::string&, const std::string& text, const Callback<>&, const Callback<>&) override {
        asked.push_back(text);
    }
    Texts asked;
};

Texts textsOf(const Ref<GlimElement>& element) {
    Texts texts;
    for (const DrawnText& drawn : drawnTexts(element)) texts.push_back(drawn.text);
    return texts;
}

// The live texts of an element, also those of a group that the bar has hidden for now.
Texts liveTexts(const Ref<GlimElement>& element) {
    Texts texts;
    if (const auto text = element.as<GlimTextRendered>(); text && !text->text().empty()) texts.push_back(text->text());
    if (const auto container = element.as<GlimElementContainer>()) {
        for (const auto& child : container->children()) std::ranges::move(liveTexts(child), std::back_inserter(texts));
    }
    return texts;
}

// Every placeholder of a text: "%num%", "%num0%".
Texts placeholdersIn(const std::string& text) {
    static const std::regex placeholder("%([A-Za-z_][A-Za-z_0-9]*)%");
    Texts names;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), placeholder); match != std::sregex_iterator();
         ++match)
        names.push_back((*match)[1]);
    return names;
}

// The first run of four digits or more, which no language shows in a count of a million once it is grouped; empty
// when there is none.
std::string ungroupedRun(const std::string& text) {
    static const std::regex run("[0-9]{4,}");
    std::smatch found;
    return std::regex_search(text, found, run) ? found.str() : "";
}

class CountsShown : public GameFixture {
protected:
    CountsShown() {
        start(40);
        Alerts::plug(question);
        platform::Notifications::install();
        LocalStorage::GameData().set("pushNotificationsRegistered", true);
    }

    ~CountsShown() override { LocalizedStrings::init("en-US"); }

    // Every text of the table with a placeholder, each placeholder in turn given the count.
    static Texts everyTableText() {
        Texts texts;
        const Value table = Json::parseOrThrow(*GameAssets::readPackagedText("strings/en-US.json"));
        for (const auto& [key, words] : table.members()) {
            // The year of the copyright is no count.
            if (!words.isString() || !ungroupedRun(words.asString()).empty()) continue;
            for (const std::string& name : placeholdersIn(words.asString())) {
                texts.push_back(L(key, {{name, COUNT}}));
            }
        }
        return texts;
    }

    // The reminder of the daily prize to come, once today's is won: a pack of jokers a day away after a long streak.
    static Texts dailyReminder() {
        msg::Prize today;
        today.set_type(msg::Prize::COINS);
        today.set_quantity(COUNT);
        msg::Prize next;
        next.set_type(msg::Prize::ITEM);
        next.set_item_id(ITEMID_JOKER);
        next.set_quantity(COUNT);
        PlayerItems::DailyReward = {today, next};
        PlayerItems::DailyRewardIndex = 0;
        PlayerItems::DailyRewardConsecutiveTally = COUNT;
        Daily::setDailyRewardAvailable(false);
        Daily::updateLocalNotification();
        LocalNotification::setNotificationDaily();
        platform::setActive(false);
        const auto before = std::ssize(platform::Notifications::shown());
        skipSeconds(3 * 24 * 3600);
        platform::setActive(true);
        const Texts& shown = platform::Notifications::shown();
        return {shown.begin() + before, shown.end()};
    }

    // A link to a pack of power-ups on sale, a pack as large as the count.
    Texts saleLink() {
        const Ref<InAppProduct> pack = InAppPurchase::getProductBySKU("rudoroda_f");
        const int quantity = pack->quantity;
        pack->quantity = COUNT;
        PlayerItems::setBucks(COUNT * 10);
        question.asked.clear();
        DeepLinks::deeplink("pelmo://purchase?tvsku=rudoroda_f", "test");
        pack->quantity = quantity;
        return question.asked;
    }

    static Texts topBar() {
        PlayerItems::setLives(COUNT);
        PlayerItems::setTickets(COUNT);
        PlayerItems::setBucks(COUNT);
        NotificationStrip& bar = *NotificationStrip::instance();
        bar.updateLives(true);
        bar.updateTickets(true);
        bar.updateTokens(true, true);
        bar.setStars(COUNT);
        return liveTexts(NotificationStrip::instance());
    }

    static Texts boosts() {
        msg::PerkBuff def;
        def.set_type(msg::PerkBuff::STARTING_DRAW_TOTAL);
        def.set_value(COUNT);
        def.set_duration(COUNT);
        Texts texts{BoostLook::duration(def)};
        PlayerItems::addItemToInventory(BUFF, COUNT);
        PlayerItems::addItemToInventory(ITEMID_JOKER, COUNT);
        PerkBuffDialog::open({}, {});
        advanceSeconds(1);
        for (const Ref<DialogBase>& dialog : DialogBase::openDialogs())
            std::ranges::move(textsOf(dialog), std::back_inserter(texts));
        closeAll();
        const auto item = ItemInfoDialog::open(ITEMID_JOKER, COUNT);
        advanceSeconds(1);
        std::ranges::move(textsOf(item), std::back_inserter(texts));
        closeAll();
        return texts;
    }

    // The mail's report of a day's challenge, after a streak of more than a year; one a day, so a day passes first.
    static Texts dailyMail() {
        skipSeconds(24 * 3600);
        PlayerItems::DailyRewardConsecutiveTally = COUNT;
        ClientNotifications::addDailyChallengeMessage();
        Texts texts;
        for (const std::string& id : ClientNotifications::getClientNotifications()) {
            const ClientNotification* note = ClientNotifications::getDefinition(id);
            if (note && id.starts_with("daily_rollup_"))
                texts.insert(texts.end(), {note->subHeaderText, note->bodyText});
        }
        return texts;
    }

    // A gift that keeps for thousands of years, the footer's count of unread mail, a button that costs lives.
    static Texts mailAndButtons() {
        Texts texts{NotificationEntry::expiryText("9999-01-01 00:00:00", platform::Clock::epochMilliseconds())};
        const auto mail = make<StripIcon>(StripIcon::Look{"mail", StripIcon::LOCATION_RIGHT}, Callback<>{});
        mail->setCount(COUNT);
        std::ranges::move(liveTexts(mail), std::back_inserter(texts));
        const auto layout = ClipLayout::createClip("link_abandonRestart");
        for (const StretchableButton::Options options :
             {StretchableButton::Options{.lives = COUNT}, StretchableButton::Options{.tickets = COUNT}}) {
            const auto button = make<StretchableButton>(NewDialogElementInfo(*layout->part("inst_retryButton")),
                                                        L["RESTART"], TapCallback{}, options);
            std::ranges::move(textsOf(button), std::back_inserter(texts));
        }
        return texts;
    }

    static Texts tournaments() {
        const auto event = make<TournamentEvent>(Json::parseOrThrow(R"({"id": 1, "strings": {}, "mode": "Points",
            "mode_thresholds": [12345678, 23456789, 34567890], "prizes": [[{"item": 1, "quantity": 5}]]})"));
        Texts texts = getBracketTitles(*event);
        std::ranges::move(getBracketDescriptions(*event), std::back_inserter(texts));
        for (const int item : {ITEMID_LIFE, ITEMID_TOKENS, ITEMID_JOKER, BUFF}) {
            texts.push_back(NewTournamentPrizeArray::getPrizeName(item, COUNT));
        }
        texts.push_back(tournamentEndMail());
        make<NewTournamentMedalsPopup>(
            COUNT, COUNT, 3,
            NewTournamentMedalsPopup::SeasonPoints{.earned = COUNT, .iconIndex = 1, .sanctioned = true})
            ->show();
        msg::ClaimPrizeReply claimed;
        claimed.set_reason(0);
        msg::Prize& tokens = *claimed.add_prize();
        tokens.set_type(msg::Prize::COINS);
        tokens.set_quantity(COUNT);
        claimed.mutable_season_point_info()->set_season_points_earned(COUNT);
        claimed.mutable_season_point_info()->set_season_icon_index(1);
        claimed.mutable_season_point_info()->set_sanctioned(true);
        make<NewTournamentRewardScreen>(claimed)->show();
        advanceSeconds(1);
        for (const Ref<DialogBase>& dialog : DialogBase::openDialogs())
            std::ranges::move(textsOf(dialog), std::back_inserter(texts));
        closeAll();
        return texts;
    }

    // The mail of a tournament that has ended, which names the player's place in it.
    static std::string tournamentEndMail() {
        const Ref<Tournament> last = TournamentEvent::getCurrentEvent()->getLastTournament();
        ClientNotifications::makeTourneeEndedDefinition(last->id(), COUNT);
        return ClientNotifications::getDefinition(ClientNotifications::TOURNAMENT_END_PREFIX +
                                                  std::to_string(last->id()))
            ->subHeaderText;
    }

    static void closeAll() {
        for (const Ref<DialogBase>& dialog : std::vector(DialogBase::openDialogs())) dialog->close();
        advanceSeconds(2);
    }

    Question question;
};

TEST_F(CountsShown, EveryCountIsGroupedInEveryLanguage) {
    const std::pair<const char*, std::function<Texts()>> sites[] = {
        {"the tables' texts", &everyTableText},
        {"the daily reminder", &dailyReminder},
        {"a link to a sale", [this] { return saleLink(); }},
        {"the top bar", &topBar},
        {"the boosts", &boosts},
        {"the mail", &dailyMail},
        {"the mail's gifts, the footer, the buttons", &mailAndButtons},
        {"the tournaments", &tournaments},
    };
    for (const char* language : LANGUAGES) {
        LocalizedStrings::init(language);
        for (const auto& [site, texts] : sites) {
            SCOPED_TRACE(std::string(language) + ", " + site);
            const Texts shown = texts();
            EXPECT_FALSE(shown.empty());
            for (const std::string& text : shown) EXPECT_EQ(ungroupedRun(text), "") << text;
        }
    }
}

} // namespace
