// The dashboard's ladder and flights, and the tournament screens that find their event gone.
#include "glimmet/MouseEvent.h"
#include "glimmet/elements/GlimWindow.h"
#include "messages/JsonRecords.h"
#include "messages/proto/tournaments.pb.h"
#include "model/PlayerFixture.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Platform.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/tournaments/Season.h"
#include "pelmo/model/tournaments/SeasonLeaderboard.h"
#include "pelmo/model/tournaments/Seasons.h"
#include "pelmo/screens/seasons/PrizeRankButton.h"
#include "pelmo/screens/seasons/SeasonDashboard.h"
#include "pelmo/screens/seasons/SeasonTierPanel.h"
#include "pelmo/screens/tournament/NewTournamentDashboard.h"
#include "pelmo/screens/tournament/NewTournamentHoleRewardScreen.h"
#include "pelmo/screens/tournament/NewTournamentLeaderboard.h"
#include "pelmo/screens/tournament/NewTournamentLiveDialog.h"
#include "pelmo/screens/tournament/TournamentScreensPort.h"
#include "pelmo/screens/tournament/dashboard/FallingTile.h"
#include "pelmo/ui/dialogs/ClipLayout.h"
#include "pelmo/ui/dialogs/NewDialogQueue.h"
#include "pelmo/ui/scroll/ScrollContainer.h"
#include "pelmo/ui/widgets/TopBarMessageQueue.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/TextField.h"
#include "support/SeasonRecords.h"
#include "support/SignedInFixture.h"
#include "support/UiFixture.h"
#include "zeph/AppBase.h"
#include "zeph/UtilDisplay.h"

namespace {

class TournamentDashboard : public WithPlayer<WithUi<SignedInFixture>> {
protected:
    static constexpr int EVENT = 1;
    static constexpr int TOURNAMENT = 12;
    static constexpr int LAST_HOLE = TournamentEvent::FIRST_HOLE_ID + 8;

    // The event's first tournament is over, its second is on, and its third is far off.
    TournamentDashboard() {
        TournamentEvent::init(Json::parseOrThrow(R"([{"id": 1, "course_id": 1000005, "strings": {}, "mode": "Tally",
            "mode_thresholds": [1], "prizes": [[{"item": 1, "quantity": 5}]], "ticket_cost": 2, "tournaments": [
                {"id": 11, "start": 1, "end": 1000},
                {"id": 12, "start": 1000, "end": 2000000000},
                {"id": 13, "start": 2000000000, "end": 2100000000}]}])"));
        NewDialogQueue::unsuspendQueue();
    }

    static Ref<NewTournamentDashboard> open(std::optional<TournamentResult> result = {}) {
        const auto dashboard = make<NewTournamentDashboard>(TournamentEvent::getCurrentEvent()->course(), result);
        dashboard->show();
        advanceSeconds(2);
        return dashboard;
    }

    Ref<GlimElement> find(std::string_view name) const { return stage->findChildByName(name); }

    // The tile under the pointer, which lies a little way into the ladder's window.
    std::string currentTile() const {
        const auto ladder = find("ladder").as<GlimElementContainer>();
        std::string label;
        const std::function<void(const Ref<GlimElement>&)> visit = [&](const Ref<GlimElement>& element) {
            if (!element->visible()) return;
            const double x = ladder->globalToLocal(element->localToGlobal()).x;
            if (!element->label().empty() && x > 170 && x < 310) label = element->label();
            if (const auto container = element.as<GlimElementContainer>())
                std::ranges::for_each(container->children(), visit);
        };
        visit(ladder);
        return label;
    }

    static std::string topDialog() { return DialogBase::currentDialog() ? DialogBase::currentDialog()->name() : ""; }
};

TEST_F(TournamentDashboard, AfterAWinTheLadderStepsOnOrStandsItsLastTileUpAgain) {
    struct Case {
        int freeHole, lastHoleScore;
        const char *before, *after;
    };
    for (const Case& each : {Case{LAST_HOLE - 4, 0, "HOLE 4", "HOLE 5"}, Case{LAST_HOLE, 0, "HOLE 8", "HOLE 9"},
                             Case{LAST_HOLE, 500, "HOLE 9", "HOLE 9"}}) {
        SCOPED_TRACE(each.before);
        PlayerItems::setFreeHoleID(each.freeHole);
        if (each.lastHoleScore) PlayerItems::updateHole(LAST_HOLE, each.lastHoleScore, 1, TOURNAMENT);
        const auto dashboard = open(TournamentResult{.event = EVENT, .stars = 2});
        EXPECT_EQ(currentTile(), each.before);
        EXPECT_FALSE(find("inst_playButton")->visible());

        tapElement("inst_submitButton");
        advanceSeconds(4);
        EXPECT_EQ(currentTile(), each.after);
        EXPECT_TRUE(find("inst_playButton")->visible());
        EXPECT_TRUE(dashboard->interactive());
        dashboard->close();
        advanceSeconds(1);
    }
}

TEST_F(TournamentDashboard, OnlyALossThatWasPlayedOutIsAnnounced) {
    open(TournamentResult{.event = EVENT, .quit = true});
    EXPECT_EQ(topDialog(), "tournamentDashboard");
    open(TournamentResult{.event = EVENT});
    EXPECT_EQ(topDialog(), "challengeFail");
}

TEST_F(TournamentDashboard, ClosingHandsOutAWaitingPrizeFirstEvenOneWithoutAPicture) {
    PlayerItems::setFreeHoleID(TournamentEvent::FIRST_HOLE_ID + 2);
    const auto dashboard = open(TournamentResult{.event = EVENT, .stars = 1, .prize = {{1001, 1}}});
    tapElement("inst_submitButton");
    ASSERT_TRUE(runUntil([] { return topDialog() == "tournamentDashboard"; }));
    dashboard->onClickClose();
    advanceSeconds(2);
    ASSERT_EQ(topDialog(), "holePrize");

    tapElement("inst_button");
    advanceSeconds(4);
    EXPECT_EQ(topDialog(), "");
    EXPECT_EQ(PlayerItems::getTournamentPrizeProgress(), 1);
}

TEST_F(TournamentDashboard, ClosingEndsAFlightAndLeavesTheNextDashboardFreeToStartOne) {
    Seasons::syncWithServer();
    ASSERT_TRUE(runUntil(&Seasons::hasCurrentSeason));
    using Fly = std::function<void(const Callback<>&, const Callback<>&)>;
    const std::pair<const char*, Fly> kinds[] = {
        {"medals",
         [](const Callback<>& onStarted, const Callback<>& onCompleted) {
             NewTournamentDashboard::flyMedalsToLeaderboard({}, 5, onStarted, onCompleted);
         }},
        {"season points",
         [](const Callback<>& onStarted, const Callback<>& onCompleted) {
             NewTournamentDashboard::flySeasonPointsToLeaderboard({}, 5, 1, onStarted, onCompleted);
         }},
    };
    for (const auto& [kind, flyWith] : kinds) {
        SCOPED_TRACE(kind);
        int started = 0, completed = 0;
        const auto fly = [&, &flyWith = flyWith] { flyWith([&] { ++started; }, [&] { ++completed; }); };
        const auto first = open();
        fly();
        advanceSeconds(0.2);
        first->close();
        EXPECT_FALSE(find("medalFlight"));

        const auto second = open();
        EXPECT_EQ(started + completed, 0);
        fly();
        EXPECT_FALSE(second->interactive());
        advanceSeconds(0.6);
        EXPECT_EQ(std::pair(started, completed), std::pair(1, 0));
        fly();
        EXPECT_EQ(std::pair(started, completed), std::pair(2, 1)) << "a second flight only calls back";
        advanceSeconds(0.6);
        EXPECT_EQ(std::pair(started, completed), std::pair(2, 2));
        EXPECT_TRUE(second->interactive());
        second->close();
        advanceSeconds(1);
    }
}

TEST_F(TournamentDashboard, AResultOfAnUnknownEventGivesAnErrorAndRunsTheCloseFunction) {
    int closed = 0;
    const auto dashboard = make<NewTournamentDashboard>(nullptr, TournamentResult{.event = 99, .stars = 3});
    dashboard->setOnCloseFunction([&] { ++closed; });
    dashboard->show();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(topDialog(), "tournamentError");
    EXPECT_FALSE(NewTournamentDashboard::instance());
}

TEST_F(TournamentDashboard, ALiveDialogThatCannotShowSaysSoAndLetsTheQueueGoOn) {
    const std::function<void()> troubles[] = {[] { TolvanePelmo::setNetAvailable(false); },
                                              [] {
                                                  TolvanePelmo::setNetAvailable(true);
                                                  TournamentEvent::init(Value::Array());
                                              }};
    for (const auto& trouble : troubles) {
        trouble();
        make<NewTournamentLiveDialog>()->queue();
        EXPECT_EQ(topDialog(), "tournamentError");
        EXPECT_FALSE(NewTournamentSplashScreen::instance());
        make<NewTournamentHoleRewardScreen>(Reward{1, 1})->queue();
        EXPECT_EQ(topDialog(), "holePrize");
        DialogBase::closeAll();
        advanceSeconds(1);
    }
}

TEST_F(TournamentDashboard, AnEventOnACourseThatTheGameLacksOnlySaysWhoMayPlayIt) {
    TournamentEvent::init(Json::parseOrThrow(R"([{"id": 2, "course_id": 0, "min_holeid": 20, "strings": {},
        "mode_thresholds": [1], "tournaments": [{"id": 21, "start": 1, "end": 2100000000}]}])"));
    make<NewTournamentLiveDialog>()->queue();
    advanceSeconds(2);
    ASSERT_EQ(topDialog(), "tournamentLive");
    // Its one button tells of the hole to reach, and the live dialog goes with that word.
    tapElement("inst_button");
    advanceSeconds(1);
    EXPECT_EQ(topDialog(), "dialog");
    DialogBase::closeCurrent();
    advanceSeconds(1);
    EXPECT_FALSE(NewTournamentSplashScreen::instance());
}

// As the stickers' quest dialog opens it: for the event on now, or the last one, by the course that the event names.
TEST_F(TournamentDashboard, TheDashboardOfAnEventOnACourseThatTheGameLacksSaysItCannotBePlayed) {
    TournamentEvent::init(Json::parseOrThrow(R"([{"id": 2, "course_id": 2147483647, "strings": {},
        "mode_thresholds": [1], "tournaments": [{"id": 21, "start": 1, "end": 2100000000}]}])"));
    int closed = 0;
    const auto event = TournamentEvent::getCurrentEvent();
    ASSERT_TRUE(event);
    const auto dashboard = make<NewTournamentDashboard>(MapCourses::getCourseByID(event->courseID()));
    dashboard->setOnCloseFunction([&] { ++closed; });
    dashboard->show();
    advanceSeconds(2);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(topDialog(), "tournamentError");
    EXPECT_FALSE(NewTournamentDashboard::instance());
}

TEST_F(TournamentDashboard, BannersNameTheTournamentByItsNumberInTheEvent) {
    using Banner = TournamentScreens::Banner;
    TopBarMessageQueue::init();
    TournamentScreensPort screens;
    const std::tuple<Banner, int, const char*> cases[] = {{Banner::STARTED, 2, "Tournee 2 has begun!"},
                                                          {Banner::ENDING, 2, "Tournee 2 is ending soon!"},
                                                          {Banner::ENDED, 1234, "Tournee 1234 has ended!"}};
    for (const auto& [banner, number, text] : cases) {
        screens.queueBanner(banner, number);
        advanceSeconds(0.5);
        const auto& shown = stage->getLayerTop()->children();
        EXPECT_TRUE(std::ranges::any_of(shown, [&](const auto& element) { return element->label() == text; })) << text;
        advanceSeconds(6);
    }
}

TEST_F(TournamentDashboard, TheLeaderboardOpensOnTheCurrentTournamentAndStepsThroughTheOthers) {
    make<NewTournamentLeaderboard>()->show();
    const auto says = [&](const char* note, const char* time) {
        return runUntil([&] {
            return find("inst_buzzText")->label().starts_with(note) && find("inst_timeText")->label().starts_with(time);
        });
    };
    ASSERT_TRUE(says("Rankings are not final", "ENDS IN"));
    tapElement("inst_rightButton");
    ASSERT_TRUE(says("Tournament has not started", "STARTS IN"));
    EXPECT_FALSE(find("inst_rightButton")->visible());
    advanceSeconds(1);
    tapElement("inst_leftButton");
    ASSERT_TRUE(says("Rankings are not final", "ENDS IN"));
    advanceSeconds(1);
    tapElement("inst_leftButton");
    ASSERT_TRUE(says("Final rankings", "ENDED"));
    EXPECT_FALSE(find("inst_leftButton")->visible());
}

// The leaders' scores and the player's own line beside them stand at a label's size in every language, at the 4:3 and
// the wide screen.
TEST_F(TournamentDashboard, TheLeadersScoresReadAtALabelsSize) {
    // The server's own events, whose tournaments it fills with players.
    TournamentEvent::init(Json::parseOrThrow(ask(msg::GetTournamentData()).reply->event_json())["events"]);
    atEveryScreenInEveryLanguage([&](const std::string& where) {
        const auto board = make<NewTournamentLeaderboard>();
        board->show();
        advanceSeconds(3);
        const auto texts = drawnTexts(board);
        EXPECT_TRUE(std::ranges::any_of(texts, [](const DrawnText& drawn) { return drawn.text == L["NO_SCORE"]; }))
            << where << ": the leaders are loaded, and the player has no score";
        expectTextsAtLeast(texts, LEAST_LABEL_SIZE, where);
        board->close();
        advanceSeconds(1);
    });
}

} // namespace

// The ladder's window shows whole tiles, gift and all, and the poster at the row's end whole or not at all, none cut at
// its edge: as it opens at the tournament's first hole, with its gifts, nearer to its end, with four, three and two
// holes on the row, and once it has stepped on after a win, down to the last hole alone, at the 4:3 and the wide
// screen and in languages of long and short words.
TEST_F(TournamentDashboard, TheLaddersWindowShowsOnlyWholeTiles) {
    const auto tileClip = ClipLayout::createClip("event_ladder");
    // Its board, from its hinge.
    const Rect board = tileClip->getChildAt(1)->getBounds(*tileClip);
    const auto expectWhole = [&](const std::string& when) {
        const auto ladder = find("ladder").as<ScrollContainer>();
        ASSERT_TRUE(ladder);
        const Rect scissor = ladder->scrollScissorRect();
        const Rect window = Rect::fromEdges(ladder->localToGlobal(scissor.topLeft()).x, 0,
                                            ladder->localToGlobal(scissor.bottomRight()).x, 0);
        int whole = 0;
        const std::function<void(const Ref<GlimElement>&)> visit = [&](const Ref<GlimElement>& element) {
            if (!element->visible()) return;
            const auto container = element.as<GlimElementContainer>();
            if (!container) return;
            if (const auto tile = element.as<FallingTile>()) {
                Rect box = Rect::fromEdges(tile->localToGlobal(board.topLeft()).x, 0,
                                           tile->localToGlobal(board.bottomRight()).x, 0);
                for (const auto& mark : tile->parent()->children()) {
                    if (mark->name().starts_with("gift") && mark->visible()) box = box.united(picturesOf(mark));
                }
                const bool inside = box.x >= window.x && box.right() <= window.right();
                const bool outside = box.right() <= window.x || box.x >= window.right();
                EXPECT_TRUE(inside || outside)
                    << when << ": \"" << tile->label() << "\" at " << box.x << " to " << box.right()
                    << " in a window from " << window.x << " to " << window.right();
                whole += inside;
                return;
            }
            if (element->name() == "poster") {
                const Rect box = picturesOf(element);
                const bool inside = box.x >= window.x && box.right() <= window.right();
                const bool outside = box.right() <= window.x || box.x >= window.right();
                EXPECT_TRUE(inside || outside) << when << ": the poster at " << box.x << " to " << box.right()
                                               << " in a window from " << window.x << " to " << window.right();
                return;
            }
            std::ranges::for_each(container->children(), visit);
        };
        visit(ladder);
        EXPECT_GE(whole, 1) << when;
    };
    for (const auto& [width, height] : {std::pair{1024, 768}, {1365, 768}}) {
        TolvanePelmo::StageWidth = width * TolvanePelmo::StageHeight / height;
        AppBase::fitVisibleBand(width, height);
        Platform::init();
        for (const char* locale : {"en-US", "fr-FR", "de-DE"}) {
            LocalizedStrings::init(locale);
            const std::string where =
                std::string(locale) + " at " + std::to_string(width) + "x" + std::to_string(height);
            for (const int free :
                 {TournamentEvent::FIRST_HOLE_ID, LAST_HOLE - 5, LAST_HOLE - 2, LAST_HOLE - 1, LAST_HOLE}) {
                PlayerItems::setFreeHoleID(free);
                const auto dashboard = open(TournamentResult{.event = EVENT, .stars = 2});
                expectWhole(where + ", from hole " + std::to_string(free));
                tapElement("inst_submitButton");
                advanceSeconds(4);
                expectWhole(where + ", a step on from hole " + std::to_string(free));
                dashboard->close();
                advanceSeconds(1);
            }
        }
    }
    LocalizedStrings::init("en-US");
    TolvanePelmo::StageWidth = AppBase::ScreenWidth;
    AppBase::fitVisibleBand(AppBase::ScreenWidth, AppBase::ScreenHeight);
    Platform::init();
}

// A tile's gift sits beside its bonus, not over the digits nor under the next tile; the standings' buttons are as tall
// as a finger needs.
TEST_F(TournamentDashboard, TilesAndButtonsLeaveRoomForEachOther) {
    const auto tile = ClipLayout::createClip("event_ladder");
    const auto count = tile->field("inst_medalCount");
    count->setText("2");
    const double digitsRight = count->x() + (count->boxWidth() + count->textWidth() * count->scaleX()) / 2;
    const auto gift = ClipLayout::createClip("link_tourneyPrizeIcon");
    const Rect box = gift->getChildAt(1)->getBounds(*gift).translated(tile->find("inst_prizeIcon")->position());
    EXPECT_GE(box.x, digitsRight + 2) << "the gift covers the bonus";
    // The next tile stands a room further on, and is drawn over this one.
    tile->find("inst_prizeIcon")->setVisible(false);
    tile->find("inst_greenCheck")->setVisible(false);
    const double room = ClipLayout::readElementBounds(tile->find("inst_room")).width;
    EXPECT_LE(box.right(), room + tile->getChildAt(1)->getBounds(*tile).x - 2) << "the next tile covers the gift";

    open();
    for (const char* name : {"inst_leadersButton", "inst_prizesButton", "seasonButton"}) {
        const auto button = find(name);
        ASSERT_TRUE(button) << name;
        button->setVisible(true);
        // The face is 63 of the button's 72 units.
        EXPECT_GE(picturesOf(button).height * 63 / 72, 56) << name;
    }
}

// The season's ribbon stands below the top bar's counters, which reach 70 down the screen, and the frame stays on it.
TEST_F(TournamentDashboard, TheSeasonsRibbonClearsTheTopBar) {
    msg::SeasonData data;
    data.set_season_id(1);
    data.set_name("L[SEASON_GOLDEN_BURROW]");
    const auto dashboard = make<SeasonDashboard>(make<Season>(data));
    dashboard->setNoOpeningAnimation(true);
    dashboard->show();
    advanceSeconds(1);
    // The ribbon is the top of the dialog's own picture.
    const auto art = dashboard->getChildByName("link_dialogMegaTournee");
    ASSERT_TRUE(art);
    EXPECT_GE(picturesOf(art).y, 70);
    EXPECT_LE(picturesOf(art).bottom(), 768);
}

// The card scraps round the next tier's inset show in a border of their own, clear of the rows and the board's rim.
TEST_F(TournamentDashboard, TheDebrisOfTheNextTierKeepsOffTheRows) {
    Seasons::syncWithServer();
    ASSERT_TRUE(runUntil(&Seasons::hasCurrentSeason));
    auto reply = msg::fromJson<msg::GetSeasonScoresReply>(R"({"rank_scores": [{"rank": 3}],
        "player_score": {"place": 4, "score": 900, "accountid": 7, "name": "Zoe", "name_type": 6},
        "neighbor_scores": [{"score": 1000, "name": "Nibbles", "name_type": 6},
                            {"score": 800, "name": "Divot", "name_type": 6}]})");
    const auto leaderboard = make<SeasonLeaderboard>();
    leaderboard->onScoreDataReceived(reply);
    const auto panel = stage->getLayerTop()->addChild(make<SeasonTierPanel>(Seasons::getCurrentSeason(), leaderboard));
    panel->showTier(3);
    advanceSeconds(1);

    const auto window = panel->findChildByName("debris").as<GlimWindow>();
    ASSERT_TRUE(window) << "the scraps fly over the whole screen";
    const Rect area = window->area();
    const auto clip = ClipLayout::createClip("link_megaTourneeLeaderboardPanel", 2);
    for (const char* row : {"inst_rowA", "inst_rowB", "inst_rowC"}) {
        const Rect box = clip->find(row)->getBounds(*clip);
        EXPECT_LE(area.bottom(), box.y) << row;
    }
    // The board is 516 x 390, with a rim of 10.
    EXPECT_TRUE(Rect(0, 0, 516, 390).inflated(-6, -6).contains(area.topLeft()));
    EXPECT_TRUE(Rect(0, 0, 516, 390).inflated(-6, -6).contains(area.bottomRight()));
    panel->cleanup();
    panel->removeFromParent();
}

// Every text of the dashboard, the prize's bracket among them, stands at a label's size as drawn, and the weekly
// score's strip speaks at a body text's, in every language, at the 4:3 and the wide screen.
TEST_F(TournamentDashboard, ItsLabelsReadAtALabelsSize) {
    Seasons::syncWithServer();
    ASSERT_TRUE(runUntil(&Seasons::hasCurrentSeason));
    atEveryScreenInEveryLanguage([&](const std::string& where) {
        const auto dashboard = open();
        advanceSeconds(2);
        const auto texts = drawnTexts(dashboard);
        const auto strip = std::ranges::find(texts, L["MEGA_SCORE"], &DrawnText::text);
        ASSERT_NE(strip, texts.end()) << where << ": the weekly score's strip shows";
        EXPECT_GE(strip->size, LEAST_BODY_SIZE) << where;
        expectTextsAtLeast(texts, LEAST_LABEL_SIZE, where);
        dashboard->close();
        advanceSeconds(1);
    });
}

// Every text of the season's dashboard, its countdown, its tiers' numbers, each tier's board with its prize and its
// rows of players (and the board of a tier that holds the player, with the player's place and neighbours), stands at a
// label's size as drawn, and the line under the board at a body text's, in every language, at the 4:3 and the wide
// screen.
TEST_F(TournamentDashboard, TheSeasonsLabelsReadAtALabelsSize) {
    Seasons::syncWithServer();
    ASSERT_TRUE(runUntil(&Seasons::hasCurrentSeason));
    Settings::setSeen(Settings::TUTORIAL_MEGA);
    const int tiers = static_cast<int>(Seasons::getCurrentSeason()->GetRanks().size());
    ASSERT_GE(tiers, 3);
    // The tiers' buttons hear the press, as on a touch screen.
    const std::string clicks = std::exchange(Util::TouchClickEvent, MouseEvent::MOUSE_DOWN);
    atEveryScreenInEveryLanguage([&](const std::string& where) {
        const auto dashboard = make<SeasonDashboard>(Seasons::getCurrentSeason());
        dashboard->show();
        advanceSeconds(3);
        for (int tier = 1; tier <= tiers; ++tier) {
            if (tier > 1) {
                const auto button = find("tier" + std::to_string(tier));
                ASSERT_TRUE(button) << where;
                const Point middle = button->localToGlobal(PrizeRankButton::SIZE / 2);
                tap(middle.x, middle.y);
                advanceSeconds(1);
            }
            const auto texts = drawnTexts(dashboard);
            EXPECT_TRUE(
                std::ranges::any_of(texts, [&](const DrawnText& drawn) { return drawn.text == std::to_string(tier); }))
                << where << ": the tier's number is drawn";
            expectTextsAtLeast(texts, LEAST_LABEL_SIZE, where + ", tier " + std::to_string(tier));
            const auto footer = std::ranges::find(texts, L["MEGA_INFO_1"], &DrawnText::text);
            ASSERT_NE(footer, texts.end()) << where << ": the line under the board shows";
            EXPECT_GE(footer->size, LEAST_BODY_SIZE) << where;
        }
        dashboard->close();
        advanceSeconds(1);
        // The board of a tier that holds the player, at the top and further down.
        for (const int tier : {1, 3}) {
            const auto leaderboard = make<SeasonLeaderboard>();
            leaderboard->onScoreDataReceived(season_records::ownTier(tier));
            const auto panel =
                stage->getLayerTop()->addChild(make<SeasonTierPanel>(Seasons::getCurrentSeason(), leaderboard));
            panel->showTier(tier);
            advanceSeconds(1);
            const auto texts = drawnTexts(panel);
            EXPECT_TRUE(std::ranges::any_of(texts, [](const DrawnText& drawn) { return drawn.text == "Divot"; }))
                << where << ": the player's neighbours are drawn";
            expectTextsAtLeast(texts, LEAST_LABEL_SIZE, where + ", the player's own tier " + std::to_string(tier));
            panel->cleanup();
            panel->removeFromParent();
        }
    });
    Util::TouchClickEvent = clicks;
}
