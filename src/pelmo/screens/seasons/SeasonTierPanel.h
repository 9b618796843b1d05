// The panel of one tier of a season: its places, its prize and its rows of the leaderboard.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

class NewDialogModList;
class PlayerPortrait;
class Season;
class SeasonLeaderboard;
namespace clips {
class DisplayObject;
class MovieClip;
} // namespace clips
namespace msg {
class SeasonRank;
class SeasonScore;
} // namespace msg

// The origin is its top-left corner. It is a bare board until a tier is shown.
class SeasonTierPanel : public GlimElementContainer {
public:
    SeasonTierPanel(Ref<Season> season, Ref<SeasonLeaderboard> leaderboard);
    ~SeasonTierPanel() override;

    // Draws it anew, and frees the drawing before.
    void showTier(int tier);
    void cleanup();

private:
    // The frames of the panel's clip.
    enum Variant { OTHER_TIER = 1, OWN_TIER, OWN_TOP_TIER };

    void clear();
    void addPicture(const Ref<clips::MovieClip>& clip, const NewDialogModList& mods, Point place = {});
    void addPrizeTarget(const clips::DisplayObject& part, Point origin, const msg::SeasonRank& tier, const char* name);
    // Its prize takes taps only when the tier below has a prize of its own.
    void addNextTier(const msg::SeasonRank& next, Point place, bool tappable);

    void describeOwnTier(NewDialogModList& mods, const msg::SeasonRank& tier, Variant variant) const;
    void fillOwnRows(NewDialogModList& mods) const;
    void fillTopRows(NewDialogModList& mods, int tier) const;
    void fillRow(NewDialogModList& mods, const std::string& row, const msg::SeasonScore& score, bool highlighted) const;

    Ref<Season> _season;
    Ref<SeasonLeaderboard> _leaderboard;
    Ref<GlimElementContainer> _drawing;
    std::vector<Ref<GlimTexture>> _textures;
    Ref<PlayerPortrait> _playerIcon;
};
