// The packaged sounds, and which file each effect plays.
#include "pelmo/assets/SoundFiles.h"

#include "pelmo/assets/SoundIds.h"
#include "platform/Audio.h"
#include "zeph/console/Console.h"

#include <fmt/format.h>

namespace SoundFiles {

namespace {

using namespace SoundEffects;

// Binds sound ids to the names of their packaged files, and loads such files by name.
// SoundEffects::init() walks the table through effects(), passes each name to load() and stores
// the result under the id, so an id without a row is unknown to play(). Two ids may name the same
// file, as Rocket and Whoosh do, but an id should have one row only, since a later row would
// replace the earlier one in the map. Files without a row, such as the higher streak tones and the
// voice lines, reach load() under names that init() builds. The order of the rows carries no
// meaning.
constexpr Binding EFFECTS[] = {
    {Deal, "deal"},
    {PlayCard1, "playcard1"},
    {PlayCard2, "playcard2"},
    {PlayCard3, "playcard3"},
    {Count, "count"},
    {Button, "button"},
    {GreatShot, "streak7"},
    {Cheer, "cheer"},
    {Invalid, "invalid"},
    {BlowAwayCards, "abandon_hole_windgust"},
    {AddFiveCardsPopUp, "add_five_cards_pop_up"},
    {UseFiveCards, "add_five_cards_use"},
    {CantConnect, "cant_connect"},
    {CardFlip5Cards, "card_turn_5_cards"},
    {GetHeart, "get_heart"},
    {CardbackSelect, "choose_card_design"},
    {FillUpCards, "fill_up_cards"},
    {NotificationStripSlide, "get_heart_menu_slide_in"},
    {ScoreUIGetStar1, "get_star_gameplay_1st"},
    {ScoreUIGetStar2, "get_star_gameplay_2nd"},
    {ScoreUIGetStar3, "get_star_gameplay_3rd"},
    {HoleTutorialDrop, "short_on_cards"},
    {OutOfLivesDialogOpen, "out_of_lives_down"},
    {OutOfLivesDialogClose, "out_of_lives_up"},
    {HoleChallengeUIOpen, "shade_down"},
    {HoleChallengeUIClose, "shade_up"},
    {UseRudoroda, "use_rudoroda"},
    {PlayNowGrumbald, "play_now_grumbald"},
    {PlayRoughCard, "hazard_rough_card"},
    {HoleScoreDialogDrop, "score_board_dropdown"},
    {HoleScoreCardBonus, "score_bonus"},
    {HoleScoreStar1, "score_star_land_1"},
    {HoleScoreStar2, "score_star_land_2"},
    {HoleScoreStar3, "score_star_land_3"},
    {HoleScoreCountLoop, "score_tabulation_loop"},
    {HoleScoreCountFinish, "score_tabulation_stop"},
    {AbandonHoleGrumbaldA, "abandon_hole_grumbald_A"},
    {AbandonHoleGrumbaldNoLives, "abandon_hole_grumbald_B"},
    {AbandonHoleGrumbaldC, "abandon_hole_grumbald_C"},
    {AbandonHoleGrumbaldD, "abandon_hole_grumbald_D"},
    {AbandonHoleGrumbaldE, "abandon_hole_grumbald_E"},
    {AbandonHoleGrumbaldF, "abandon_hole_grumbald_F"},
    {AbandonHoleSting, "abandon_hole_stinger_C"},
    {FreePowerupReceived, "get_special_card"},
    {FreePowerupLost, "get_special_card_bounce_off"},
    {FreePowerupDiscard, "use_special_card_flyaway"},
    {PowerupBullseye, "use_special_card_bullet"},
    {PowerupShuffleSmall, "use_special_card_shuffle_1_5_cards"},
    {PowerupShuffleMedium, "use_special_card_shuffle_6_20_cards"},
    {PowerupShuffleLarge, "use_special_card_shuffle_21_more_cards"},
    {PowerupFlipside, "use_special_card_flipside"},
    {PowerupFlipsideCardFlip, "use_special_card_flipside_cards_flip"},
    {PowerupJokerActivated, "use_special_card_joker_activated"},
    {PowerupJokerLand, "use_special_card_joker_lands"},
    {PowerupJokerUse, "use_special_card_joker_use"},
    {PowerupAntihazardRough, "use_special_card_anti_hazard_Grass_A"},
    {PowerupAntihazardSand, "use_special_card_anti_hazard_Sand_A"},
    {PowerupAntihazardWater, "use_special_card_anti_hazard_Water_A"},
    {PowerupDefuser, "use_special_card_defuser_C"},
    {HoleProgressHoleComplete, "hole_complete"},
    {Flawless, "flawless_mode"},
    {FlawlessOff, "flawless_off"},
    {FireMode, "powerup_on_vave"},
    {Explosion, "explosive_shot"},
    {WormBurnStart, "Wormburner"},
    {HelperWhoosh, "Skyball_Whoosh"},
    {SkyballRise, "Skyball_Rise"},
    {Rocket, "whoosh"},
    {Bounce, "horseshoe_bounce1"},
    {Bounce2, "horseshoe_bounce2"},
    {RarezuZereravMusic, "Tolvane_HotLineSpecial"},
    {WizzleerLoopStart, "hotline_special_sfxonly_start"},
    {WizzleerLoop, "hotline_special_sfxonly_loop"},
    {WizzleerLoopEnd, "hotline_special_sfxonly_end"},
    {WizzleerIdleLoop, "wizzleer_idle_loop"},
    {CardFlip, "powerup_click_reverse"},
    {AddCoins, "coinsadd_loop"},
    {AddPoints, "addpoints_loop"},
    {Whoosh, "whoosh"},
    {WheelSpin, "wheel_spin"},
    {WheelStop, "wheel_stop"},
    {UndergroundTransition, "burrow_down"},
    {AbovegroundTransition, "burrow_up"},
    {ScoreBoing, "score_boing"},
    {Vave, "vave_loop"},
    {ChallengeMet, "complete_achievement"},
    {ScoreScreenChallengeMet, "score_achievement_stamp"},
    {DailyReward, "levelup_dialog"},
    {BackButton, "backbutton"},
    {ShopSelect, "shopselect"},
    {MapAppear, "mapappear"},
    {HoleChallengeComplete, "holechallengecomplete"},
    {IntroAnimSFX, "Intro_Part1"},
    {IntroAnimSFX_2, "Intro_Part2"},
    {ChallengeCompleteDropdown, "challengeCompleteDropdown"},
    {HeartSpend, "heartSpend"},
    {CritterCardReveal, "critterCardReveal"},
    {Star1, "starOne"},
    {Star2, "starTwo"},
    {Star3, "starThree"},
    {GreatShotFlourish_1to2, "SuperStreak_Flourish_1to2Cards_A"},
    {GreatShotFlourish_3plus, "SuperStreak_Flourish_3plusCards_A"},
    {GreatShotStreakEnd, "superStreakEnd_A"},
};

} // namespace

// Takes the bare name, without folder or extension: "deal" becomes sounds/deal.ogg under the
// packaged directory. The spelling has to match the file's exactly, capitals included, because
// some file systems tell them apart; the table holds names of both kinds, such as "Wormburner" and
// "whoosh". Nothing is remembered here, so a caller that needs the sound again should keep the
// Ref.
Ref<platform::Sound> load(std::string_view file) {
    auto sound = platform::Sound::load(platform::Files::packagedDir() / "sounds" / fmt::format("{}.ogg", file));
    // A failed load is logged and handed back as an empty Ref, so one missing file does not stop
    // the rest from loading. init() stores the empty Ref under its id, and play() then treats that
    // id like one it has never heard of.
    if (!sound) Console::error(fmt::format("Cannot load the sound {}", file));
    return sound;
}

// A view of the table, not a copy. The table has static storage, so the span stays valid for the
// whole run, and its length follows the number of rows, so a new row needs no other change here.
std::span<const Binding> effects() {
    return EFFECTS;
}

} // namespace SoundFiles
