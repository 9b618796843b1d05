// The range of each setting that holds numbers, by what it means.
#include "messages/SettingRanges.h"

#include "base/Text.h"

#include <unordered_map>

namespace Meaning {

namespace {

// An idle hint waits at least half a second and at most ten minutes.
constexpr Range IDLE_MS = {500, 600 * SECOND_MS};
// A life regenerates in a minute at the soonest, and within the 24 days that its countdown can hold.
constexpr Range LIFE_MS = {60 * SECOND_MS, 24 * DAY_MS};
// A purchase waits between a second and ten minutes for the store.
constexpr Range STORE_WAIT_MS = {SECOND_MS, 600 * SECOND_MS};
// Three tries of a request at most, and a wait that grows by up to a minute each.
constexpr Range RETRIES = {0, 10};
constexpr Range RETRY_GROWTH_MS = {0, 60 * SECOND_MS};
// The option of a choice of a few: which dialog, which channel.
constexpr Range CHOICE = {0, 10};
// Mulligans are held in four bits.
constexpr Range MULLIGANS = {0, 15};
// Offline games that wait for the server; the server takes them fifty at a time.
constexpr Range STORED_GAMES = {0, 1000};
// A list position: one of the store's shelves, a rotation of placements.
constexpr Range POSITION = {0, 100};
// Every n-th chance; 0 is never.
constexpr Range EVERY_NTH = {0, 1000};
// The tableaux that every hole is dealt at the least. The game's holes have three at most, and a hole made longer than
// that runs out of cards before its last tableau: from five on, none past the lessons can be won.
constexpr Range LEAST_TABLEAUX = {1, 3};
// The points of a card and of a card that lies on none, by which the holes' star scores were measured in plays at the
// game's own: at none of either, the second hole earns no star, and a new player has no hole to pass.
constexpr Range CARD_POINTS = {50, POINTS.highest};
constexpr Range STACK_POINTS = {100, POINTS.highest};

const std::unordered_map<std::string_view, Range>& ranges() {
    static const std::unordered_map<std::string_view, Range> table = {
        // Lives, friends and gifts
        {"TimeToRegenerateLife", LIFE_MS},
        {"MaxLivesGenerated", LIFE_CAP},
        {"MaxFriends", FEW},
        {"GiftRequestsInGameUseFB", CHOICE},
        {"MinTimeBetweenGifts", MILLISECONDS},
        {"TimeBetweenGiftRefresh", MILLISECONDS},
        {"TimeBetweenProgressRefresh", MILLISECONDS},
        // Start-up, refresh and local data
        {"MinimumStorageRequired", KILOBYTES},
        {"ReloadDataAfter", SECONDS},
        {"MaxOfflineGamesStored", STORED_GAMES},
        {"AutoOpenHoleSummaryAfter", SECONDS},
        {"DefaultBackground", COURSE},
        {"DefaultCardback", FEW},
        // Scoring and stars
        {"MaxDrawCardsLeft", CARDS},
        {"HoleStars", {1, STARS_OF_A_HOLE}},
        {"StarScoreMultipliers", MULTIPLIER},
        // Draw pile, magic deal and idle hints
        {"DrawPileCount", DRAW_PILE},
        {"MinTableausPerHole", LEAST_TABLEAUX},
        {"MaxGuaranteedPlayable", CARDS},
        {"IdleTimeoutMillis", IDLE_MS},
        {"TutorialIdleTimeoutMillis", IDLE_MS},
        // Flawless, vave and Pelmo modes
        {"FlawlessTrigger", STREAK},
        {"SuperFlawlessTrigger", STREAK},
        {"UnlockFlawlessAtHole", HOLE_THRESHOLD},
        {"FlawlessTutorialHole", HOLE_THRESHOLD},
        {"UnlockVaveAtHole", HOLE_THRESHOLD},
        {"VaveTutorialHole", HOLE_THRESHOLD},
        {"VaveTint", COLOUR},
        {"PelmoTint", COLOUR},
        {"VaveBonusUnlocksAtHole", HOLE_THRESHOLD},
        // Helper cards
        {"BonusCardProbs", CHANCE},
        {"BonusCardProbs2", CHANCE},
        {"BonusCardProbs3", CHANCE},
        {"SkyballUnlocksAtHole", HOLE_THRESHOLD},
        {"WormUnlocksAtHole", HOLE_THRESHOLD},
        {"BombUnlocksAtHole", HOLE_THRESHOLD},
        {"LuckyBounceUnlocksAtHole", HOLE_THRESHOLD},
        {"SkyballRadius", DISTANCE},
        {"WormRadius", DISTANCE},
        {"BombRadius", DISTANCE},
        {"LuckyRadius", DISTANCE},
        {"LuckyBounceMin", CARDS},
        {"LuckyBounceMax", CARDS},
        {"LUCKY_STICKY_CARD_CHANCE", CHANCE},
        {"LUCKY_STICKY_CHANCE_1", WEIGHT},
        {"LUCKY_STICKY_CHANCE_2", WEIGHT},
        {"LUCKY_STICKY_CHANCE_3", WEIGHT},
        {"NumHelperCardsGivenChallengeComplete", CARDS},
        {"NumCardsClearedByRampage", CARDS},
        {"NumCardsClearedByCGW", CARDS},
        // Power-ups in the draw pile and the in-hole store
        {"PowerupDropProbs", CHANCE},
        {"PowerupDropOverride", PERCENT},
        {"Plus5PowerupDropProbs", PERCENT},
        {"IntroPowerupInsertRange", CARDS},
        {"DynamicStoreOrderingMinHole", HOLE_THRESHOLD},
        {"ChallengeClearStoreOrdering", ID},
        // Easing for holes that the player keeps failing
        {"ConditionalTuningFailThreshold", FEW},
        {"ConditionalTuningPowerupChanceIncrease", PERCENT},
        {"ConditionalTuningMinCritterCardNumber", CARDS},
        {"ConditionalTuningMaxCritterCardNumber", CARDS},
        {"ConditionalTuningCritterCardChanceIncrease", PERCENT},
        {"ConditionalTuningCritterCardWeighting", {0, 100}},
        // 52-card rules
        {"Setting52Card_MinPlayedCardsToOfferPlusCards", CARDS},
        {"Setting52Card_DisabledPowerupList", ID},
        // Features, by the player's current hole
        {"StoreUnlockHole", HOLE_THRESHOLD},
        {"TokenUnlockHole", HOLE_THRESHOLD},
        {"GuestLoginHoleThreshold", {0, INT_MOST}},
        {"BundleOffersUnlockHole", HOLE_THRESHOLD},
        {"ShowLoginLevelThreshold", {0, INT_MOST}},
        {"DailyUnlockHole", HOLE_THRESHOLD},
        {"AchievementsUnlockHole", HOLE_THRESHOLD},
        {"MinPerkHole", HOLE_THRESHOLD},
        {"WizzleTagTutorialHole", HOLE_THRESHOLD},
        {"CollectionsUnlockHole", HOLE_THRESHOLD},
        {"DailyVideoUnlockHole", HOLE_THRESHOLD},
        {"MaxAvailableCourse", {1, COURSE.highest}},
        // Store, tokens and purchases
        {"MaxSegmentForInHoleTokenOnlyStore", TIER},
        {"IAPTimeoutMillis", STORE_WAIT_MS},
        {"CurrencyTestGroup", TIER},
        // Hole failure, upsell and rating
        {"MaxHoleForUpsellExit", HOLE_THRESHOLD},
        {"MinHoleForUpsellPurchases", HOLE_THRESHOLD},
        {"NumPlusCardsPerUse", CARDS},
        {"MaxNumPlusCardsToShow", CARDS},
        {"FailsForVideo", FEW},
        {"RatingIncentiveBonusItem", ID},
        {"RatingIncentiveBonusQuantity", QUANTITY},
        {"RatingsOptOutCloseThreshold", FEW},
        // Daily challenge, tournaments, videos and messages
        {"MaxEventDataStored", FEW},
        {"SubTournamentSegment", TIER},
        {"DailyVideoSegment", TIER},
        // Local and push notifications
        {"DelayThresholdSmallHours", HOURS},
        {"DelayThresholdMediumHours", HOURS},
        {"DelayThresholdLargeHours", HOURS},
        {"DailyThresholdHours", HOURS},
        {"DailyStreakThreshold", DAYS},
        {"TournamentEndingThresholdMinutes", MINUTES},
        {"PushNotificationHoleFreq", EVERY_NTH},
        {"PushNotificationHoleMinimum", HOLE_THRESHOLD},
        {"PushNotificationSessionThreshold", FEW},
        // Server connection, downloads and devices
        {"ClientCallRetryAutoLimit", RETRIES},
        {"ClientCallRetryManualLimit", RETRIES},
        {"ClientCallRetryTimeout", RETRY_GROWTH_MS},
        {"WaitForDownloadHoleThreshold", {0, INT_MOST}},
        {"ShowHazardTutorialAtHoles", HOLE_THRESHOLD},
        // Social login, profiles and leaderboards
        {"MaxLeaderboardEntries", FEW},
        // Analytics, ads and content placements
        {"ChartboostCrossPromoRotationCount", POSITION},
        {"ChartboostCrossPromoTimeout", SECONDS},
        // Keys that servers may send and that nothing reads
        {"MaxLives", LIFE_CAP},
        {"MaxFriendsLifeRequest", FEW},
        {"RestartSessionAfter", SECONDS},
        {"NewPlayerBundleMaxHole", HOLE_THRESHOLD},
        {"FullScreenBundleStoreSpecialOfferPosition", POSITION},
        {"FullScreenBundleStoreMinHole", HOLE_THRESHOLD},
        {"FullScreenBundleStoreCustomMinHole", HOLE_THRESHOLD},
        {"FullScreenBundleStorePriceCutoff", PRICE},
        {"VaveModeSpeedThreshold", METER},
        {"BuyAllDiscount", CHANCE},
        {"SufficientFundsTextColor", COLOUR},
        {"InsufficientFundsTextColor", COLOUR},
        {"Unlock3rdSlotAtHole", HOLE_THRESHOLD},
        {"MAX_RUDORODA_UNLOCKS", MULLIGANS},
        {"InventoryLimitPerPowerup", QUANTITY},
        {"GetMoreLivesDialog", CHOICE},
        {"MaxSegmentForSmallTokenStore", TIER},

        // ---- The rules
        {"CardPoints", CARD_POINTS},
        {"CardPointsStreakMultiplier", POINTS},
        {"ClearTableauPoints", POINTS},
        {"ClearStackPoints", STACK_POINTS},
        {"LeftoverDrawBonusPoints", POINTS},
        {"Setting52Card_LeftoverDrawBonusPointBase", POINTS},
        {"Setting52Card_LeftoverDrawBonusPointIncrease", POINTS},
        {"FlawlessScoreMultiplier", MULTIPLIER},
        {"SuperFlawlessScoreMultiplier", MULTIPLIER},
        {"VaveScoreMultiplier", MULTIPLIER},
        {"PelmoScoreMultiplier", MULTIPLIER},
        {"MagicDealUnplayableProbs", CHANCE},
        {"MagicDealGuaranteedPlayableProbs", CHANCE},
        {"MagicDealEndProbs", CHANCE},
        {"PowerupInsertRange1", CARDS},
        {"PowerupInsertRange2", CARDS},
        {"PowerupInsertRange3", CARDS},
        {"VaveModeTriggerThreshold", METER},
        {"VaveModeMin", METER},
        {"VaveModeMax", METER},
        {"VaveModeCardPlayValue", METER},
        {"VaveModeBonusCardPlayValue", METER},
        {"VaveModeCardDrawValue", METER},
        {"VaveModeCollectableValue", METER},
        {"VaveModeDecayPerSecond", METER},
        {"VaveModeActiveDecayPerSecond", METER},
        {"VaveModeSoftStartTime", SECONDS},
        {"GreatShotCount", {1, FEW.highest}},
        {"DefaultGreatShotCount", {1, FEW.highest}},
        {"GreatShotPointsPerTier", POINTS},
    };
    return table;
}

// The fields of a hole that the game's settings may set, by the names that it takes them by. Its helper cards are not
// among them: the game works them out and takes no setting of them.
const std::unordered_map<std::string_view, Range>& holeRanges() {
    static const std::unordered_map<std::string_view, Range> table = {
        {"layouts", HOLE_FIELDS.layouts},
        {"challengeParam", HOLE_FIELDS.challengeParam},
        {"unlockStars", HOLE_FIELDS.unlockStars},
        {"starCriteria", HOLE_FIELDS.starCriteria},
        {"drawPileCount", HOLE_FIELDS.drawPileCount},
        {"powerupProbs", HOLE_FIELDS.powerupProbs},
        {"powerupDrop", HOLE_FIELDS.powerupDrop},
        {"powerupDropModifier", HOLE_FIELDS.powerupDropModifier},
    };
    return table;
}

// The settings of numbers that hold a fraction, and those that hold lists, by what their entries hold; every other
// holds one whole number.
const std::unordered_map<std::string_view, SettingKind>& kinds() {
    static const std::unordered_map<std::string_view, SettingKind> table = {
        {"MinTimeBetweenGifts", SettingKind::REAL},
        {"TimeBetweenGiftRefresh", SettingKind::REAL},
        {"TimeBetweenProgressRefresh", SettingKind::REAL},
        {"AutoOpenHoleSummaryAfter", SettingKind::REAL},
        {"StarScoreMultipliers", SettingKind::REALS},
        {"BonusCardProbs", SettingKind::REALS},
        {"BonusCardProbs2", SettingKind::REALS},
        {"BonusCardProbs3", SettingKind::REALS},
        {"LUCKY_STICKY_CARD_CHANCE", SettingKind::REAL},
        {"PowerupDropProbs", SettingKind::REALS},
        {"PowerupDropOverride", SettingKind::REALS},
        {"Plus5PowerupDropProbs", SettingKind::REALS},
        {"ChallengeClearStoreOrdering", SettingKind::WHOLES},
        {"ConditionalTuningPowerupChanceIncrease", SettingKind::REAL},
        {"ConditionalTuningCritterCardChanceIncrease", SettingKind::REAL},
        {"ConditionalTuningCritterCardWeighting", SettingKind::WHOLES},
        {"Setting52Card_DisabledPowerupList", SettingKind::WHOLES},
        {"DelayThresholdSmallHours", SettingKind::REAL},
        {"DelayThresholdMediumHours", SettingKind::REAL},
        {"DelayThresholdLargeHours", SettingKind::REAL},
        {"DailyThresholdHours", SettingKind::REAL},
        {"DailyStreakThreshold", SettingKind::REAL},
        {"TournamentEndingThresholdMinutes", SettingKind::REAL},
        {"ShowHazardTutorialAtHoles", SettingKind::WHOLES},
        {"BuyAllDiscount", SettingKind::REAL},
        {"MagicDealUnplayableProbs", SettingKind::REALS},
        {"MagicDealGuaranteedPlayableProbs", SettingKind::REALS},
        {"MagicDealEndProbs", SettingKind::REALS},
        {"PowerupInsertRange1", SettingKind::WHOLES},
        {"PowerupInsertRange2", SettingKind::WHOLES},
        {"PowerupInsertRange3", SettingKind::WHOLES},
        {"VaveModeTriggerThreshold", SettingKind::REAL},
        {"VaveModeMin", SettingKind::REAL},
        {"VaveModeMax", SettingKind::REAL},
        {"VaveModeCardPlayValue", SettingKind::REAL},
        {"VaveModeBonusCardPlayValue", SettingKind::REAL},
        {"VaveModeCardDrawValue", SettingKind::REAL},
        {"VaveModeCollectableValue", SettingKind::REAL},
        {"VaveModeDecayPerSecond", SettingKind::REAL},
        {"VaveModeActiveDecayPerSecond", SettingKind::REAL},
        {"VaveModeSoftStartTime", SettingKind::REAL},
        {"GreatShotCount", SettingKind::WHOLES},
        {"ChartboostCrossPromoRotationCount", SettingKind::REAL},
        {"ChartboostCrossPromoTimeout", SettingKind::REAL},
        {"FullScreenBundleStorePriceCutoff", SettingKind::REAL},
        {"VaveModeSpeedThreshold", SettingKind::REAL},
    };
    return table;
}

const std::unordered_map<std::string_view, SettingKind>& holeKinds() {
    static const std::unordered_map<std::string_view, SettingKind> table = {
        {"layouts", SettingKind::WHOLES},
        {"starCriteria", SettingKind::WHOLES},
        {"powerupProbs", SettingKind::REALS},
        {"powerupDrop", SettingKind::REALS},
    };
    return table;
}

SettingKind kindIn(const std::unordered_map<std::string_view, SettingKind>& table, std::string_view name) {
    const auto entry = table.find(name);
    return entry == table.end() ? SettingKind::WHOLE : entry->second;
}

std::optional<Range> found(const std::unordered_map<std::string_view, Range>& table, std::string_view name) {
    const auto entry = table.find(name);
    return entry == table.end() ? std::nullopt : std::optional(entry->second);
}

std::vector<std::string_view> namesOf(const std::unordered_map<std::string_view, Range>& table) {
    std::vector<std::string_view> names;
    names.reserve(table.size());
    for (const auto& [name, range] : table) names.push_back(name);
    return names;
}

} // namespace

std::vector<std::string> settingPath(std::string_view key) {
    return Text::split(Text::replaceAll(Text::trimmedView(key), "\\", ""), ".");
}

SettingKind kindOfSetting(std::string_view name) {
    return kindIn(kinds(), name);
}

SettingKind kindOfHoleSetting(std::string_view name) {
    return kindIn(holeKinds(), name);
}

std::optional<Range> ofSetting(std::string_view name) {
    return found(ranges(), name);
}

std::optional<Range> ofHoleSetting(std::string_view name) {
    return found(holeRanges(), name);
}

std::vector<std::string_view> settingsOfNumbers() {
    return namesOf(ranges());
}

std::vector<std::string_view> holeSettingsOfNumbers() {
    return namesOf(holeRanges());
}

} // namespace Meaning
