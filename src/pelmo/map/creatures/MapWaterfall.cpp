/*
 * Looks a fall up by name in a fixed table and installs one child for each of its rows, in table
 * order, so that a later row lies above an earlier one. A row with a cloud start frame becomes a
 * container of looping clouds, and any other row a single looping animation. Both kinds are set by
 * the matrix that the group holds for the row's place, and both play as soon as they are built.
 */
#include "pelmo/map/creatures/MapWaterfall.h"

#include "base/Log.h"
#include "pelmo/map/creatures/MapAnimationGroup.h"
#include "pelmo/map/creatures/MapWaterclouds.h"
#include "platform/clips/Library.h"

#include <algorithm>

namespace {

struct Piece {
    std::string_view clip;
    // Names a spot on the region's map and not the clip, so one clip can serve several spots:
    // "tropical3" shows ma_tropical_ripples2 at both inst_ripples3a and inst_ripples3b, each with
    // an animation of its own.
    std::string_view place;
    // From 1. Any other makes the clip a group of rising clouds, out of step with its neighbours by that much.
    int cloudStartFrame = 0;
};

// The views and names point at string literals, which last as long as the program, so the table
// owns no text.
struct Installation {
    std::string_view name;
    std::vector<Piece> pieces;
};

constexpr const char* CLOUD = "ma_forestWaterCloud";

// Bottom to top.
const Installation INSTALLATIONS[] = {
    {"tropical1",
     {{"ma_tropical_waterfall1", "inst_waterfall1"},
      {"ma_tropical_ripples1", "inst_ripples1"},
      {"ma_tropical_waterclouds", "inst_watercloud1"}}},
    {"tropical2", {{"ma_tropical_waterfall2", "inst_waterfall2"}, {"ma_tropical_waterclouds", "inst_watercloud2"}}},
    {"tropical3",
     {{"ma_tropical_ripples2", "inst_ripples3a"},
      {"ma_tropical_ripples2", "inst_ripples3b"},
      {"ma_tropical_waterclouds", "inst_watercloud3a"},
      {"ma_tropical_waterclouds", "inst_watercloud3b"}}},
    {"tropical4",
     {{"ma_tropical_waterfall3", "inst_waterfall4"},
      {"ma_tropical_ripples3", "inst_ripples4"},
      {"ma_tropical_waterclouds", "inst_watercloud4"}}},
    {"japan1",
     {{"inst_japanRipples1", "inst_ripples1"},
      {"ma_japanWaterflowFalls", "inst_falls1"},
      {"ma_japanPreFalls1", "inst_prefalls1"},
      {"ma_japanWatersprayFalls", "inst_spray1"}}},
    {"japan2",
     {{"inst_japanRipples2", "inst_ripples2"},
      {"ma_japanWaterflowFalls", "inst_falls2"},
      {"ma_japanPreFalls2", "inst_prefalls2"},
      {"ma_japanWatersprayFalls", "inst_spray2"}}},
    {"japan3",
     {{"inst_japanRipples3", "inst_ripples3"},
      {"ma_japanWaterflowFalls", "inst_falls3"},
      {"ma_japanPreFalls3", "inst_prefalls3"},
      {"ma_japanWatersprayFalls", "inst_spray3"}}},
    {"japan4",
     {{"inst_japanRipples4", "inst_ripples4"},
      {"ma_japanWaterflowFalls", "inst_falls4"},
      {"ma_japanPreFalls4", "inst_prefalls4"},
      {"ma_japanWatersprayFalls2", "inst_spray4"}}},
    {"japan5",
     {{"inst_japanRipples5", "inst_ripples5"},
      {"ma_japanWaterflowFalls", "inst_falls5"},
      {"ma_japanWatersprayFalls2", "inst_spray5"}}},
    {"forest1",
     {{"ma_forestWaterSpray", "inst_spray1"},
      {"ma_forestFalls1G1", "inst_falls1group1", 1},
      {"ma_forestFalls1G2", "inst_falls1group2", 9},
      {"ma_forestFalls1G3", "inst_falls1group3", 7},
      {"ma_forestFalls1G4", "inst_falls1group4", 5}}},
    {"forest2",
     {{"ma_forestWaterSpray", "inst_spray2"},
      {"ma_forestFalls2G1", "inst_falls2group1", 1},
      {"ma_forestFalls2G2", "inst_falls2group2", 9},
      {"ma_forestFalls2G3", "inst_falls2group3", 7}}},
};

} // namespace

// The name is matched whole and exactly. An unknown one leaves an element that has its name but no
// children, so numPieces gives 0; the check for the table's end must stay ahead of the first use
// of the pointer.
MapWaterfall::MapWaterfall(const std::string& name, MapAnimationGroup& group) {
    setName(name);
    const Installation* installation = std::ranges::find(INSTALLATIONS, name, &Installation::name);
    if (installation == std::end(INSTALLATIONS)) return;
    for (const Piece& piece : installation->pieces) {
        // Rows that leave the start frame out hold 0 and go to addLoop. In "forest1" the spray is
        // such a loop, while ma_forestFalls1G2 with its 9 becomes a cloud group.
        if (piece.cloudStartFrame > 0)
            addCloudGroup(piece.clip, piece.place, piece.cloudStartFrame, group);
        else
            addLoop(piece.clip, piece.place, group);
    }
}

void MapWaterfall::addLoop(std::string_view clip, std::string_view place, MapAnimationGroup& group) {
    // The cloud sets are made of pieces that each move on their own.
    Ref<Animation> made;
    if (clip == "ma_tropical_waterclouds") {
        // Takes no group, because these sets draw from a cache of their own class and not from the
        // region's.
        made = make<MapWaterclouds>();
    } else if (clip.starts_with("ma_japanWatersprayFalls")) {
        // The prefix takes in both ma_japanWatersprayFalls and ma_japanWatersprayFalls2. The whole
        // clip name is handed on, since the number of clouds depends on which of the two it is.
        made = make<JapanWaterspray>(clip, group);
    } else {
        made = group.getAutoAnimation(clip);
    }
    const auto loop = addAnimation(made);
    group.setElementMatrix(loop, place);
    loop->SetRepeating(true);
    loop->Play();
}

// All the clouds of one group start on the same frame; it is the groups that differ. Those of
// "forest1" start on 1, 9, 7 and 5, so neighbouring groups do not rise together.
void MapWaterfall::addCloudGroup(std::string_view clip, std::string_view place, int startFrame,
                                 MapAnimationGroup& group) {
    const auto clouds = addChild(make<GlimElementContainer>());
    // The parts of the group's clip only mark where its clouds rise; their own drawing is never shown.
    const auto marks = clips::Library::create(clip);
    for (const auto& mark : marks->children()) {
        // The false keeps the cloud from becoming a direct child here, as it belongs in the
        // container. That way the whole group counts as one piece.
        const auto cloud = addAnimation(group.getAutoAnimation(CLOUD), false);
        // Gives the cloud the mark's place within the clip. The container later takes the matrix
        // of the place on the map, and the two together put the cloud on the falls.
        cloud->applyMatrix2D(AnimationFrameInfo(mark));
        cloud->SetRepeating(true);
        // Frames count from 1, so a group that starts on 1 needs no jump.
        if (startFrame != 1) cloud->GoToFrame(startFrame);
        cloud->Play();
        clouds->addChild(cloud);
    }
    group.setElementMatrix(clouds, place);
}
