// The ids by which sound effects are played.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace SoundEffects {

// The string identifies a sound, not the constant's name, and string_view compares with regard to
// case. The ids mix styles, such as playcard1 and blowAwayCards, so one written out by hand, in a
// binding for instance, must match letter for letter. As inline constants in a header they have
// one definition for the whole program.
inline constexpr char Deal[] = "deal";
inline constexpr char PlayCard1[] = "playcard1";
inline constexpr char PlayCard2[] = "playcard2";
inline constexpr char PlayCard3[] = "playcard3";
inline constexpr char Count[] = "count";
inline constexpr char Button[] = "button";
inline constexpr char GreatShot[] = "greatshot";
inline constexpr char Cheer[] = "cheer";
inline constexpr char Invalid[] = "invalid";
inline constexpr char BlowAwayCards[] = "blowAwayCards";
inline constexpr char AddFiveCardsPopUp[] = "addFiveCardsPopUp";
inline constexpr char UseFiveCards[] = "useFiveCards";
inline constexpr char CantConnect[] = "cantConnect";
// The string says Turn where the constant says Flip. It differs from those of CardFlip and
// PowerupFlipsideCardFlip, so the three can be bound to separate files.
inline constexpr char CardFlip5Cards[] = "cardTurn5Cards";
inline constexpr char GetHeart[] = "getHeart";
inline constexpr char CardbackSelect[] = "cardbackSelect";
inline constexpr char FillUpCards[] = "fillUpCards";
inline constexpr char NotificationStripSlide[] = "notificationStripSlide";
// Stars have three sets of ids: these, HoleScoreStar1 to HoleScoreStar3, and Star1 to Star3. No
// string is shared between the sets, so rebinding one set leaves the other two as they are.
inline constexpr char ScoreUIGetStar1[] = "scoreUIGetStar1";
inline constexpr char ScoreUIGetStar2[] = "scoreUIGetStar2";
inline constexpr char ScoreUIGetStar3[] = "scoreUIGetStar3";
inline constexpr char HoleTutorialDrop[] = "holeTutorialDrop";
inline constexpr char OutOfLivesDialogOpen[] = "outOfLivesDialogOpen";
inline constexpr char OutOfLivesDialogClose[] = "outOfLivesDialogClose";
inline constexpr char HoleChallengeUIOpen[] = "holeChallengeUIOpen";
inline constexpr char HoleChallengeUIClose[] = "holeChallengeUIClose";
inline constexpr char UseRudoroda[] = "useRudoroda";
inline constexpr char PlayNowGrumbald[] = "playNowGrumbald";
inline constexpr char PlayRoughCard[] = "playRoughCard";
inline constexpr char HoleScoreDialogDrop[] = "holeScoreDialogDrop";
inline constexpr char HoleScoreCardBonus[] = "holeScoreCardBonus";
inline constexpr char HoleScoreStar1[] = "holeScoreStar1";
inline constexpr char HoleScoreStar2[] = "holeScoreStar2";
inline constexpr char HoleScoreStar3[] = "holeScoreStar3";
inline constexpr char HoleScoreCountLoop[] = "holeScoreCountLoop";
inline constexpr char HoleScoreCountFinish[] = "holeScoreCountFinish";
// The letters run A, C, D, E, F with NoLives in the second place, so an id cannot be made by
// counting up from A: there is no abandonHoleGrumbaldB.
inline constexpr char AbandonHoleGrumbaldA[] = "abandonHoleGrumbaldA";
inline constexpr char AbandonHoleGrumbaldNoLives[] = "abandonHoleGrumbaldNoLives";
inline constexpr char AbandonHoleGrumbaldC[] = "abandonHoleGrumbaldC";
inline constexpr char AbandonHoleGrumbaldD[] = "abandonHoleGrumbaldD";
inline constexpr char AbandonHoleGrumbaldE[] = "abandonHoleGrumbaldE";
inline constexpr char AbandonHoleGrumbaldF[] = "abandonHoleGrumbaldF";
inline constexpr char AbandonHoleSting[] = "abandonHoleSting";
inline constexpr char FreePowerupReceived[] = "freePowerupReceived";
inline constexpr char FreePowerupLost[] = "freePowerupLost";
inline constexpr char FreePowerupDiscard[] = "freePowerupDiscard";
inline constexpr char PowerupBullseye[] = "powerupBullseye";
inline constexpr char PowerupShuffleSmall[] = "powerupShuffleSmall";
inline constexpr char PowerupShuffleMedium[] = "powerupShuffleMedium";
inline constexpr char PowerupShuffleLarge[] = "powerupShuffleLarge";
inline constexpr char PowerupFlipside[] = "powerupFlipside";
inline constexpr char PowerupFlipsideCardFlip[] = "powerupFlipsideCardFlip";
inline constexpr char PowerupJokerActivated[] = "powerupJokerActivated";
inline constexpr char PowerupJokerLand[] = "powerupJokerLand";
inline constexpr char PowerupJokerUse[] = "powerupJokerUse";
inline constexpr char PowerupAntihazardRough[] = "powerupAntihazardRough";
inline constexpr char PowerupAntihazardSand[] = "powerupAntihazardSand";
inline constexpr char PowerupAntihazardWater[] = "powerupAntihazardWater";
inline constexpr char PowerupDefuser[] = "powerupDefuser";
// The string has the word Hole once, the constant twice.
inline constexpr char HoleProgressHoleComplete[] = "holeProgressComplete";
inline constexpr char Flawless[] = "flawless";
inline constexpr char FlawlessOff[] = "flawlessoff";
inline constexpr char FireMode[] = "firemode";
inline constexpr char Explosion[] = "explosion";
inline constexpr char WormBurnStart[] = "wormburnstart";
inline constexpr char HelperWhoosh[] = "helperwhoosh";
inline constexpr char SkyballRise[] = "skyballrise";
inline constexpr char Rocket[] = "rocket";
inline constexpr char Bounce[] = "bounce";
inline constexpr char Bounce2[] = "bounce2";
inline constexpr char RarezuZereravMusic[] = "rarezuZereravMusic";
// The start, end and idle strings leave out the word Loop, which only wizzleerLoop keeps: a search
// for wizzleerLoopStart finds no id.
inline constexpr char WizzleerLoopStart[] = "wizzleerStart";
inline constexpr char WizzleerLoop[] = "wizzleerLoop";
inline constexpr char WizzleerLoopEnd[] = "wizzleerEnd";
inline constexpr char WizzleerIdleLoop[] = "wizzleerIdle";
inline constexpr char CardFlip[] = "cardflip";
inline constexpr char AddCoins[] = "addcoins";
inline constexpr char AddPoints[] = "addpoints";
inline constexpr char Whoosh[] = "whoosh";
// The string is just boing, without the Score of the constant.
inline constexpr char ScoreBoing[] = "boing";
inline constexpr char Vave[] = "vave";
inline constexpr char ChallengeMet[] = "challengeMet";
inline constexpr char ScoreScreenChallengeMet[] = "scoreScreenChallengeMet";
inline constexpr char DailyReward[] = "dailyReward";
inline constexpr char BackButton[] = "backbutton";
inline constexpr char ShopSelect[] = "shopselect";
inline constexpr char MapAppear[] = "mapappear";
inline constexpr char HoleChallengeComplete[] = "holechallengecomplete";
inline constexpr char IntroAnimSFX[] = "introanimsfx";
// The underscore is in the constant only; the string is introanimsfx2.
inline constexpr char IntroAnimSFX_2[] = "introanimsfx2";
inline constexpr char ChallengeCompleteDropdown[] = "challengeCompleteDropdown";
inline constexpr char HeartSpend[] = "heartSpend";
inline constexpr char CritterCardReveal[] = "critterCardReveal";
inline constexpr char Star1[] = "star1";
inline constexpr char Star2[] = "star2";
inline constexpr char Star3[] = "star3";
inline constexpr char GreatShotFlourish_1to2[] = "greatShotFlourish_1to2";
// The string ends in 3greater, not 3plus, while its neighbour for one to two has the same ending
// in both.
inline constexpr char GreatShotFlourish_3plus[] = "greatShotFlourish_3greater";
inline constexpr char GreatShotStreakEnd[] = "greatShotStreakEnd";
inline constexpr char WheelStop[] = "wheelstop";
// This string and the next are shortened, so neither can be worked out from the constant's name.
inline constexpr char UndergroundTransition[] = "ugroundtr";
inline constexpr char AbovegroundTransition[] = "agroundtr";
inline constexpr char WheelSpin[] = "wheelspin";

// These have no sound.
inline constexpr char ScreenCleared[] = "cleared";
inline constexpr char PlusTime[] = "plustime";
inline constexpr char PowerupClick[] = "powerupclick";
inline constexpr char PowerupClickReverse[] = "powerupclickreverse";
// Only the bare word is silent. Star1 to Star3 have strings that begin with it but are ids in
// their own right, and are not in the list below.
inline constexpr char Star[] = "star";
// The count must be kept equal to the number of entries. One entry too many does not compile, but
// one too few does, and fills the rest with empty views, which would make an empty id count as
// silent. An id moved out of this list needs a sound bound to it, or it is reported as missing.
inline constexpr std::array<std::string_view, 5> SILENT = {ScreenCleared, PlusTime, PowerupClick, PowerupClickReverse,
                                                           Star};

// A sound of those, which plays nothing without a word; any other id that has no sound is missing.
constexpr bool isSilent(std::string_view id) {
    // Compares whole ids by their characters, not by address, so a string built at run time
    // matches as well as the constant. For example star gives true, while star1 and Star give
    // false.
    return std::ranges::find(SILENT, id) != SILENT.end();
}

} // namespace SoundEffects
