// The player's preferences, and which tutorials they have seen. Every setter saves.
#pragma once

#include "base/Value.h"

namespace Settings {

// Bit numbers, for hasSeen and setSeen.
enum TutorialBit : int {
    TUTORIAL_INTRO = 0,
    TUTORIAL_RUDORODA = 2,
    TUTORIAL_XRAY = 3,
    TUTORIAL_DEFUSER = 4,
    TUTORIAL_SHUFFLE = 5,
    TUTORIAL_ANTIHAZARD = 6,
    TUTORIAL_FLIPSIDE = 7,
    TUTORIAL_MEGA = 8,
    TUTORIAL_JOKER = 9,
    TUTORIAL_BULLSEYE = 10,
    TUTORIAL_MAIL = 11,
    TUTORIAL_COURSE_PICKER = 12,
    TUTORIAL_SAND = 16,
    TUTORIAL_WATER = 17,
    TUTORIAL_ROUGH = 18,
    TUTORIAL_CRABGRASS = 19,
    TUTORIAL_FREE_POWERUP_OVERFLOW = 20,
    TUTORIAL_FLAWLESS = 21,
    TUTORIAL_VAVE = 22,
    TUTORIAL_5CARDS = 23,
    TUTORIAL_GREATSHOT = 24,
    TUTORIAL_STORE = 25,
    TUTORIAL_FREE_POWERUP = 26,
    TUTORIAL_RUDORODA_STORE = 27,
    TUTORIAL_COLLECTABLES = 28,
    TUTORIAL_HARD_CURRENCY = 29,
    TUTORIAL_BUFFS = 30,
    TUTORIAL_WIZZLE_TAGS = 31,
};

// Bit numbers, for hasSeenInfo and setSeenInfo.
enum InfoBit : int {
    INFO_POPUP_COLLECTIONS = 0,
    INFO_POPUP_VEDIVOR = 1,
    INFO_POPUP_EVENTS = 2,
    INFO_POPUP_PERKSBUFFS = 3,
    INFO_EVENT_QUALIFY = 4,
    INFO_POPUP_DAILYVIDEO = 5,
};

// Reads everything from the player's store.
void init();

// ---- Kept on the device only

// From 0 to 1.
double MusicVolume();
void setMusicVolume(double volume);
double EffectsVolume();
void setEffectsVolume(double volume);
bool Mute();
void setMute(bool mute);

// The reminders about lives.
bool LocalNotificationEnabled();
void setLocalNotificationEnabled(bool enabled);
bool DailyChallengeLocalNotificationEnabled();
void setDailyChallengeLocalNotificationEnabled(bool enabled);
bool TournamentLocalNotificationEnabled();
void setTournamentLocalNotificationEnabled(bool enabled);

// The ids of the collections already announced, and "info" once they were explained. Saved with the next write.
Value::Array getQuestablesSeen();
void setQuestablesSeen(Value::Array seen);

// ---- Kept on the server too

int CardBack();
void setCardBack(int index);

bool hasSeen(int bit);
void setSeen(int bit);
int getTutorialSeenBitForPowerup(int itemId);
bool hasSeenPowerupTutorial(int itemId);

bool hasSeenInfo(InfoBit bit);
void setSeenInfo(InfoBit bit);

// By the name of an objective. One that has no tutorial counts as seen.
bool hasSeenChallenge(std::string_view name);
void setSeenChallenge(std::string_view name);

// Whole sets, for the developer console. Follow a change with updateServerSettings.
extern uint32_t& TutorialBits;
extern uint32_t& InfoBits;
extern uint32_t& ChallengeBits;

// Applies a preferences text. Offline, tutorials already seen stay seen; a change that has not reached the server
// yet is kept over the server's older text, and sent.
void initServerSettings(const std::string& text);
// Applies the stored text again, after a change of player.
void updateSettings();
// Stores the preferences, and sends them when they have changed and the server is connected; otherwise notes them as
// not sent.
void updateServerSettings();

} // namespace Settings
