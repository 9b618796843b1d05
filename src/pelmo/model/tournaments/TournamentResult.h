// How a tournament hole ended, as the table hands it to the dashboard.
#pragma once

#include <optional>

struct TournamentResult {
    struct Prize {
        int item = 0;
        int quantity = 0;
    };

    // The id of the event.
    int event = -1;
    // 0 unless the hole succeeded.
    int stars = 0;
    // The medal bonus and the prize come only from a progressive event.
    int bonus = 0;
    bool quit = false;
    std::optional<Prize> prize{};
};
