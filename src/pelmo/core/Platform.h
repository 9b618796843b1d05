// Describes the device: its platform name, how much the layout grows on it, and the model lists that it is on.
#pragma once

#include <string>
#include <vector>

namespace platform {
class KeyEvent;
}

class Platform {
public:
    static Platform Default;
    static Platform AndroidGoog;
    static Platform AndroidAmzn;
    static Platform Iphone;
    static Platform Ipad;
    static Platform Canvas;

    // Chooses the platform of this run and measures the stage and the screen.
    static const Platform& init();
    // Measures the stage again after it took another size: the map and the table take their new scales. The cards' art
    // keeps the scale of the launch, at which it was loaded.
    static void refit();
    // Default until init has run.
    static const Platform& current();
    static bool isSmallDevice();
    static bool isLowEndDevice() { return false; }

    // What the game server and analytics call it.
    const std::string& name() const { return _name; }
    double layoutScale() const { return _layoutScale; }
    double mapScale() const { return _mapScale; }
    // The layout scale of the launch, at which the cards' art was loaded and is drawn at its own size.
    double cardArtScale() const { return _cardArtScale; }
    // Undoes the growth of the cards' art, for those shown off the table.
    double cardPDAdjust() const { return 1 / _cardArtScale; }
    // In inches; not a number when the screen's density is unknown.
    double physicalScreenWidth() const { return _physicalScreenWidth; }
    double physicalScreenHeight() const { return _physicalScreenHeight; }
    bool isFacebookShareSupported() const { return false; }
    bool isPushSupported() const { return true; }

    bool useReverseOrientation() const;
    bool useLowFrameRate() const;
    // Whether the device's model holds one of the texts, in any letter case.
    bool isDeviceInList(const std::vector<std::string>& list) const;

    // Only the Back key does anything.
    void onKeyDown(platform::KeyEvent& event) const;

private:
    explicit Platform(std::string name);

    std::string _name;
    double _layoutScale = 1;
    double _cardArtScale = 1;
    double _mapScale = 1;
    double _physicalScreenWidth = 0;
    double _physicalScreenHeight = 0;
};
