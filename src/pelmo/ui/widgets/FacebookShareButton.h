// A button that offers to post an achievement. It answers one tap; no platform has anywhere to post to.
#pragma once

#include "pelmo/ui/widgets/ButtonBase.h"

class FacebookShareButton : public ButtonBase {
public:
    struct Post {
        std::string action;
        std::string objectType;
        std::string title;
        std::string description;
        std::string imageURL;
    };

    static Ref<FacebookShareButton> buildPlayTournamentShareButton(const std::string& playerName,
                                                                   const std::string& tournamentName, int score,
                                                                   const Ref<GlimImage>& buttonImage = {});
    static Ref<FacebookShareButton> buildBeatDailyChallengeShareButton(const std::string& playerName, int score);
    static Ref<FacebookShareButton> buildUnlockCourseShareButton(const std::string& courseName);

    // It cleans itself up when it leaves the stage.
    FacebookShareButton(Post post, const Ref<GlimImage>& image);

    const Post& post() const { return _post; }

private:
    Post _post;
};
