// The virtual screen in which everything is laid out.
#pragma once

// The screen is scaled to the window's height and centred, so a wide window shows more to both sides of it.
class AppBase {
public:
    static constexpr int ScreenWidth = 1024;
    static constexpr int ScreenHeight = 768;

    // The band that can be seen, in virtual units. Its left edge is negative on screens wider than 4:3.
    static int& VisibleWidth;
    static int& VisibleOffset;

    // From the stage's size in pixels.
    static void fitVisibleBand(int stageWidth, int stageHeight) {
        VisibleWidth = stageWidth * ScreenHeight / stageHeight;
        VisibleOffset = (VisibleWidth - ScreenWidth) / -2;
    }

    // The band about the middle in which a hole's HUD stands by its cards: the visible band, up to 21:9. Beyond that
    // the table's art fills the width alone, so that the eye need not cross the sides to read the score.
    static constexpr int TableBandMaxWidth = ScreenHeight * 21 / 9;
    static int tableBandWidth() { return VisibleWidth < TableBandMaxWidth ? VisibleWidth : TableBandMaxWidth; }
    static int tableBandOffset() { return (tableBandWidth() - ScreenWidth) / -2; }
};
