// The bonus modes that are on at one moment.
#pragma once

// Vave and flawless together count as Pelmo mode at once, before the board has announced it.
struct ActiveModes {
    bool vave = false;
    bool flawless = false;
    bool superFlawless = false;
};
