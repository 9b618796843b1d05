// A button that offers to post an achievement.
#include "pelmo/ui/widgets/FacebookShareButton.h"

#include "glimmet/GlimUtils.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/ui/dialogs/ClipLayout.h"
#include "platform/clips/MovieClip.h"
#include "zeph/Util.h"
#include "zeph/UtilDisplay.h"

namespace {

// Its atlas goes with the last holder.
Ref<GlimImage> shareArt(std::string_view linkage) {
    // The word is part of the picture, so it is written before the clip is drawn to a texture. The
    // button gets no label of its own.
    const auto clip = ClipLayout::createClip(linkage);
    Util::setText(clip->findField("inst_text"), L["SHARE"]);
    return make<GlimImage>(GlimUtils::displayObjectToTexture(clip));
}

} // namespace

Ref<FacebookShareButton> FacebookShareButton::buildPlayTournamentShareButton(const std::string& playerName,
                                                                             const std::string& tournamentName,
                                                                             int score,
                                                                             const Ref<GlimImage>& buttonImage) {
    // The fields are filled by position: action, object type, title, description, image. All are
    // strings, so two that changed places would still compile.
    Post post{"play", "tournament", L("FB_SHARE_TOURNEY_TITLE", {{"name", tournamentName}, {"player", playerName}}),
              L("FB_SHARE_TOURN_DESCR", {{"score", Util::numberFormat(score)}}),
              GameSettings::AssetsURL + "share/fb_post_tourney.png"};
    // The standard art is drawn only when the caller brings no image. An image passed in is used
    // as it is, without the SHARE text being set on it.
    return make<FacebookShareButton>(std::move(post), buttonImage ? buttonImage : shareArt("link_FB_icon"));
}

Ref<FacebookShareButton> FacebookShareButton::buildBeatDailyChallengeShareButton(const std::string& playerName,
                                                                                 int score) {
    // The score goes into the title here, while a tournament's post carries it in the description.
    Post post{"complete", "daily_challenge",
              L("FB_SHARE_DAILY_TITLE", {{"player", playerName}, {"score", Util::numberFormat(score)}}), "",
              GameSettings::AssetsURL + "share/fb_post_daily.png"};
    return make<FacebookShareButton>(std::move(post), shareArt("link_FBShare"));
}

Ref<FacebookShareButton> FacebookShareButton::buildUnlockCourseShareButton(const std::string& courseName) {
    Post post{"unlock", "fitness.course", L("FB_SHARE_UNLOCK_TITLE", {{"course", courseName}}), "",
              GameSettings::AssetsURL + "share/fb_post_course_unlock.png"};
    return make<FacebookShareButton>(std::move(post), shareArt("link_FB_shareHorn"));
}

// The tap runs an empty callback, so it gives the pulse and leaves the button disabled; the post
// is just kept for whoever asks through post().
FacebookShareButton::FacebookShareButton(Post post, const Ref<GlimImage>& image)
    : ButtonBase(image, [] {}, {.disableOnClick = true})
    , _post(std::move(post)) {
    // Runs each time the button leaves the stage, not just when its owner has finished with it, so
    // build a new button instead of putting this one back.
    keep(addEventListener(REMOVED_FROM_STAGE, {this, &FacebookShareButton::cleanup}));
}
