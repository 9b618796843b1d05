// The whole game without a display, with its own server. Stand-ins for the map and the hole screens note what they
// are asked.
#pragma once

#include "pelmo/app/Shell.h"
#include "pelmo/app/Startup.h"
#include "pelmo/app/TitleFlow.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/HoleSettings.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/ports/AccountScreens.h"
#include "pelmo/core/ports/Alerts.h"
#include "pelmo/core/ports/HoleScreens.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/model/player/PlayerItems.h"
#include "support/CoreFixture.h"
#include "support/LogCapture.h"
#include "support/PlatformFixture.h"

#include <gmock/gmock.h>

class GameFixture : public PlatformFixture {
protected:
    // The launch reads the game settings as a new process has them.
    GameFixture() { restoreDefaultSettings(); }

    struct Screens : MapView, HoleScreens, AccountScreens {
        void show(const Callback<>& onShow) override {
            opened.emplace_back("map");
            onShow();
        }
        void showHoleSummary(int holeID) override { opened.push_back("summary " + std::to_string(holeID)); }
        void centerMapToPlayer() override { opened.emplace_back("map at the player"); }
        void portPlayerToHole(int holeID) override { opened.push_back("avatar to " + std::to_string(holeID)); }
        void showOnMap(int holeID, int returnHoleID) override {
            opened.push_back("hole " + std::to_string(holeID) + ", then " + std::to_string(returnHoleID));
        }
        void startFirstHole() override { opened.emplace_back("first hole"); }
        bool moreCardsOffered() override { return offersMoreCards; }
        void takeMoreCards() override { opened.emplace_back("more cards"); }
        void pauseOnSuspend(const Callback<>& onClose) override {
            opened.emplace_back("pause");
            closePauseMenu = onClose.retained();
        }

        std::vector<std::string> opened;
        Callback<> closePauseMenu;
        bool offersMoreCards = false;
    };

    // Runs the launch until a player who has won that many holes is loaded; the sign-in is still to come.
    void launch(int holesWon, Shell::Display display = Shell::Display::None) {
        shell = make<Shell>(display);
        MapView::plug(screens);
        HoleScreens::plug(screens);
        AccountScreens::plug(screens);
        ASSERT_TRUE(runUntil(&Startup::playerLoaded));
        // Two stars a hole, which fall short of the first course's star gate: a player who has come past it has won
        // three.
        constexpr int HOLES_BEFORE_THE_FIRST_GATE = 18;
        const int stars = holesWon > HOLES_BEFORE_THE_FIRST_GATE ? 3 : 2;
        for (int hole = 1; hole <= holesWon; ++hole) {
            // No less than the hole's last star asks for, which the server holds to.
            const auto& criteria = GameSettings::findHole(hole)->starCriteria;
            PlayerItems::updateHole(hole, std::max(1000 * hole, criteria.size() == 3 ? criteria[stars - 1] : 0), stars);
        }
        PlayerItems::updateCurrentHoleID();
        if (holesWon > 0) Settings::setSeen(Settings::TUTORIAL_INTRO);
    }

    static void playIntro() {
        ASSERT_TRUE(runUntil(&TitleFlow::hasStarted));
        advanceSeconds(1);
    }

    void start(int holesWon, Shell::Display display = Shell::Display::None) {
        launch(holesWon, display);
        playIntro();
    }

    LogCapture log;
    Screens screens;
    Ref<Shell> shell;
};
