// A fresh player on a catalogue of three courses and a tournament's, with the analytics and the event bus in view.
#pragma once

#include "base/Json.h"
#include "base/Text.h"
#include "messages/JsonRecords.h"
#include "messages/proto/player.pb.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/player/PlayerDataPort.h"
#include "pelmo/native/DOVEruInterface.h"
#include "platform/services/MakerLibrary.h"
#include "support/ClientFixture.h"
#include "zeph/TimeSync.h"

#include <gmock/gmock.h>

#include <utility>

// Gives a test a player with a known catalogue: three map courses of 18 holes each and one
// tournament course. The constructor builds the catalogue, plugs in the player's data and starts
// PlayerItems; the static helpers then move the player along or read back what was announced and
// recorded.
inline constexpr int MINUTE = 60'000;
inline constexpr int TOURNAMENT_HOLE = 1000011;

// Takes its base as a parameter, so the same player can be set up on top of another fixture, whose
// constructor arguments are passed through.
template <class Base>
class WithPlayer : public Base {
protected:
    template <class... BaseArguments>
    explicit WithPlayer(BaseArguments&&... arguments)
        : Base(std::forward<BaseArguments>(arguments)...) {
        // First holes are 1, 19 and 37, so the map ends at hole 54.
        for (int course = 1; course <= 3; ++course) addCourse(course, 18 * (course - 1) + 1, false);
        addCourse(100001, TOURNAMENT_HOLE, true);
        platform::MakerLibrary::install();
        DOVEruInterface::init();
        PlayerData::plug(_playerData);
        PlayerItems::init();
    }

    // Counts from the server's time. The delay is 64 bits wide because some tests ask for decades
    // in milliseconds.
    static Date inMilliseconds(int64_t delay) {
        return {TolvanePelmo::ServerTime().getCurrentDate().milliseconds + delay};
    }

    // Replaces all results with one star on the hole before, so it can also move the player back.
    // After reachHole(19) the holes give one star in total.
    static void reachHole(int holeid) {
        msg::HoleStats previous;
        previous.set_hole_id(holeid - 1);
        previous.set_stars(1);
        PlayerItems::setHolesPlayed({previous});
    }

    static void serverSays(std::string_view playerInfo) {
        PlayerItems::updateFromPlayerInfo(msg::fromJson<msg::PlayerInfo>(playerInfo));
    }

    // As the next launch finds the player.
    static void restart() {
        restartCore();
        PlayerItems::init();
    }

    // Counts the announcements from now on.
    static std::shared_ptr<int> count(const char* event) {
        // Shared by the listener and the test, so the count lives as long as either holds it.
        const auto heard = std::make_shared<int>(0);
        TolvanePelmo::Singleton().keep(TolvanePelmo::Singleton().addEventListener(event, [heard] { ++*heard; }));
        return heard;
    }

    // "name value category/path" of each event so far.
    static std::vector<std::string> analytics() {
        const auto file = platform::Files::readText(platform::Files::dataDir() / platform::MakerLibrary::EVENTS_FILE);
        std::vector<std::string> events;
        for (const std::string& line : Text::split(file.value_or(""), "\n")) {
            // A line that does not parse becomes an empty value, has no path and is skipped below.
            const Value event = Json::parse(line).value_or(Value());
            std::vector<std::string> path;
            for (const Value& step : event["path"].items()) {
                // Empty steps are dropped, so a path shows just the levels that were filled in.
                if (step.asBool()) path.push_back(step.asString());
            }
            if (path.empty()) continue;
            events.push_back(event["name"].asString() + " " + event["value"].asString() + " " + Text::join(path, "/"));
        }
        return events;
    }

private:
    static void addCourse(int id, int firstHole, bool tournament) {
        CourseDescriptor::buildFromJSON(Value::Object{{"id", id}, {"name", "Course"}, {"tournament", tournament}});
        for (int index = 0; index < 18; ++index) make<HoleDescriptor>(id, firstHole + index, index + 1, 0, 0);
    }

    PlayerDataPort _playerData;
};

using PlayerFixture = WithPlayer<ClientFixture>;
