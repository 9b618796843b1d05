// Answers the lower floors' questions about the player.
#pragma once

#include "pelmo/core/ports/PlayerData.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/player/PlayerItems.h"

class PlayerDataPort : public PlayerData {
public:
    void save() override { PlayerItems::save(); }
    void load(ByteView record) override { PlayerItems::load(record); }

    std::map<int, HoleResult> holesPlayed() override {
        std::map<int, HoleResult> results;
        const auto records = PlayerItems::HolesPlayed();
        for (const auto& [holeid, record] : *records) results[holeid] = {record.score, record.stars};
        return results;
    }
    int maxHoleID() override { return MapCourses::MaxHoleID; }
    int currentHoleID() override { return PlayerItems::getCurrentHoleID(); }
    void updateCurrentHoleID() override { PlayerItems::updateCurrentHoleID(); }

    int lives() override { return PlayerItems::getLives(); }
    void removeLives(int count) override { PlayerItems::removeLives(count); }
};
