// The dashboard's row of tiles, one for each hole still to play, with a billboard at its end.
#pragma once

#include "pelmo/screens/tournament/dashboard/FallingTile.h"
#include "pelmo/ui/scroll/ScrollContainer.h"

class CourseDescriptor;
class DialogComponents;
class HoleDescriptor;

class HoleLadder : public ScrollContainer {
public:
    // The dialog owns the textures. With `prizeJustWon` the first prize still shows its gift, though it is claimed.
    HoleLadder(DialogComponents& dialog, Point windowSize, const CourseDescriptor& course, int firstHole,
               bool prizeJustWon);
    ~HoleLadder() override;

    const Ref<FallingTile>& currentTile() const { return _fallingTiles.at(_fallingTilesIndex); }
    // The current tile falls, and the next one takes its place; the last one stands up again.
    void animateScrollerToNextHole(const Callback<>& onComplete);
    void cleanup() override;

private:
    struct Art;

    void addTile(DialogComponents& dialog, const Art& art, int index, const Ref<HoleDescriptor>& hole, bool claimed,
                 bool showGift);
    void replayLastHole(const Callback<>& onComplete);
    // How far right of its place in the row the poster stands while the ladder rests on that tile, so that the
    // window shows it whole or not at all.
    double posterShiftAt(size_t tile) const;

    std::vector<Ref<FallingTile>> _fallingTiles;
    // The billboard at the row's end, and its item in the list.
    Ref<GlimElementContainer> _poster;
    Ref<GlimElement> _posterItem;
    // Its picture, from the poster's origin.
    Rect _posterPicture;
    double _windowWidth;
    size_t _fallingTilesIndex = 0;
};
