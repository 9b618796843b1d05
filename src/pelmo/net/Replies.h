// Which reply answers which request, and the type of a request's continuation.
#pragma once

#include "base/Callback.h"
#include "messages/Message.h"
#include "pelmo/net/ServerError.h"

// A request that is not listed below has no fixed answer.
template <class Request>
struct ReplyOf {
    using Type = msg::Message;
};

// (error, reply, request); a function may take only the leading ones. Exactly one of error and reply is set, except
// that a request without a fixed answer may succeed with neither. All three are valid only during the call.
template <class Request>
using ReplyContinuation =
    std::type_identity_t<Callback<const ServerError*, const typename ReplyOf<Request>::Type*, const Request&>>;

// What the gate holds of a continuation until it answers. One passed as `retained()` keeps its owner alive and runs
// whatever becomes of it. Any other holds its owner weakly, and runs only while the owner exists and takes answers,
// so that a dialog that has begun to close hears nothing.
template <class... Args>
Callback<Args...> heldForAnswer(const Callback<Args...>& continuation) {
    if (!continuation || continuation.keepsOwner()) return continuation;
    return [weak = continuation](Args... args) {
        const RefCounted* owner = weak.owner();
        if (owner && !owner->takesAnswers()) return;
        weak(args...);
    };
}

// The arguments are the names that the macro declares, which parentheses would break.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define PELMO_ANSWERED_BY(Request, Reply)                                                                              \
    namespace msg {                                                                                                    \
    class Request;                                                                                                     \
    class Reply;                                                                                                       \
    }                                                                                                                  \
    template <>                                                                                                        \
    struct ReplyOf<msg::Request> {                                                                                     \
        using Type = msg::Reply;                                                                                       \
    }
// NOLINTEND(bugprone-macro-parentheses)

PELMO_ANSWERED_BY(AcceptGift, AcceptGiftReply);
PELMO_ANSWERED_BY(ActivateBuff, ActivateBuffReply);
PELMO_ANSWERED_BY(BatchRequest, BatchReply);
PELMO_ANSWERED_BY(CheckDailyVideoComplete, CheckDailyVideoCompleteReply);
PELMO_ANSWERED_BY(ClaimPrize, ClaimPrizeReply);
PELMO_ANSWERED_BY(ClaimSpin, ClaimSpinReply);
PELMO_ANSWERED_BY(GameEnd, GameEndReply);
PELMO_ANSWERED_BY(GameStart, GameStartReply);
PELMO_ANSWERED_BY(GetAchievements, GetAchievementsReply);
PELMO_ANSWERED_BY(GetActivePerks, GetActivePerksReply);
PELMO_ANSWERED_BY(GetAuthenticationIncentive, GetAuthenticationIncentiveReply);
PELMO_ANSWERED_BY(GetBuffData, GetBuffDataReply);
PELMO_ANSWERED_BY(GetCollections, GetCollectionsReply);
PELMO_ANSWERED_BY(GetCurrencyTutorial, GetCurrencyTutorialReply);
PELMO_ANSWERED_BY(GetCurrentSeasonData, GetCurrentSeasonDataReply);
PELMO_ANSWERED_BY(GetDailyVideoInfo, DailyVideoInfo);
PELMO_ANSWERED_BY(GetFriendProgress, GetFriendProgressReply);
PELMO_ANSWERED_BY(GetFriendTournamentScores, GetFriendTournamentScoresReply);
PELMO_ANSWERED_BY(GetGameData, GetGameDataReply);
PELMO_ANSWERED_BY(GetGameSettings, GetGameSettingsReply);
PELMO_ANSWERED_BY(GetGiftRequests, GetGiftRequestsReply);
PELMO_ANSWERED_BY(GetHighScores, GetHighScoresReply);
PELMO_ANSWERED_BY(GetNetCheck, GetNetCheckReply);
PELMO_ANSWERED_BY(GetNotifications, GetNotificationsReply);
PELMO_ANSWERED_BY(GetPlayerInfo, GetPlayerInfoReply);
PELMO_ANSWERED_BY(GetRewardVideos, GetRewardVideosReply);
PELMO_ANSWERED_BY(GetSeasonPlayerData, GetSeasonPlayerDataReply);
PELMO_ANSWERED_BY(GetSeasonScores, GetSeasonScoresReply);
PELMO_ANSWERED_BY(GetStoreProducts, GetStoreProductsReply);
PELMO_ANSWERED_BY(GetTournamentData, GetTournamentDataReply);
PELMO_ANSWERED_BY(GetTournamentScores, GetTournamentScoresReply);
PELMO_ANSWERED_BY(GetVideoReward, GetVideoRewardReply);
PELMO_ANSWERED_BY(GiveCollectionItem, GiveCollectionItemReply);
PELMO_ANSWERED_BY(GoogleProductPurchased, GetPlayerInfoReply);
PELMO_ANSWERED_BY(RequestGift, RequestGiftReply);
PELMO_ANSWERED_BY(SendGift, SendGiftReply);
PELMO_ANSWERED_BY(SendPlayerMessage, SendPlayerMessageReply);
PELMO_ANSWERED_BY(SetSubTournamentSegment, SetSubTournamentSegmentReply);
PELMO_ANSWERED_BY(SyncOfflinePlay, SyncOfflinePlayReply);
PELMO_ANSWERED_BY(UpdateAchievement, GetAchievementsReply);

#undef PELMO_ANSWERED_BY
