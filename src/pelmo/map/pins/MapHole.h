// The pin of one hole on the world map: its base, its stars and its flag.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

#include <optional>

class AvatarHolder;
class GenericEaser;
class HoleDescriptor;
class MouseEvent;
class PinArt;

// The origin is the middle of the base. Scripted runs tap it as "hole" and its id.
class MapHole : public GlimElementContainer {
public:
    // Of the flag, without and with the avatar.
    static constexpr double SMALL_PIN_SCALE = 1;
    static constexpr double LARGE_PIN_SCALE = 1.5;

    explicit MapHole(Ref<HoleDescriptor> holeData);
    ~MapHole() override;

    // From a pin's origin.
    static Point getPlayerAvatarPosition();
    static Point getFriendsAvatarPosition();

    int id() const;
    const Ref<HoleDescriptor>& holeData() const { return _hole; }
    int starsShown() const { return _stars; }
    bool playerHere() const { return _playerHere; }
    // It refuses the avatar until the unlock animation has played.
    bool holeLocked() const { return _holeLocked; }
    // Around flag, base and stars, without the flag's tilt.
    Rect getFlagBounds() const;
    // Around all that the pin draws but its glow, its flag grown and tilted as at the height of a press's bounce.
    Rect getShownBounds() const;
    // Of its pedestal and stars alone.
    Rect getPedestalBounds() const;

    // A tap on a pin that is not enabled is refused; one on a pin whose UI is locked is ignored.
    bool shouldEnable() const;
    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    void lockHoleUI() { _uiLocked = true; }
    void unlockHoleUI() { _uiLocked = false; }

    void setPlayerAtHole(bool playerIsAtThisHole, bool fadeIn = false, bool dontRotate = false);
    // Shows new stars, or the open look, at once.
    void updateHole();
    // Rebuilds the pin with the open look.
    void unlockHole(bool fadeIn = false, bool dontRotate = false);
    void updateFriends();
    void removeFriends();
    void startGlow();
    void stopGlow();
    void cleanup();

    // ---- After a won hole (MapHoleAnimations.cpp). With nothing to show, both call back at once.

    void playHoleUnlockAnimation(const Callback<>& onDone = {});
    // Stars are numbered from 1.
    void playEarnedStarAnimations(int startingStar, int numStarsEarned, const Callback<>& onDone);

private:
    void rebuild(bool locked, bool fadeIn, bool dontRotate);
    Ref<GlimTexture> drawFlag() const;
    void showStars(int count);
    Ref<GlimElement> addTapTarget(const Rect& area);
    void onMouseDown(const MouseEvent& event);
    void onMouseUp(const MouseEvent& event);
    void openHole();
    void onFriendsTap();
    void onQuestablesTap();
    void showQuestable(size_t index);

    void playEarnedStarAnim(int star, int lastStar, const Callback<>& onDone);
    void raiseGoldFlag(const Callback<>& onDone);

    Ref<HoleDescriptor> _hole;
    Ref<PinArt> _art;
    int _stars;
    bool _holeLocked;
    bool _enabled = false;
    bool _uiLocked = false;
    bool _playerHere = false;
    // Degrees.
    double _flagTilt;
    std::optional<double> _pressY;
    // Collection ids.
    std::vector<int> _questables;

    // All that is drawn; taps land on the invisible targets beside it.
    Ref<GlimElementContainer> _pinLayer;
    Ref<GlimElementContainer> _flagLayer;
    Ref<GlimImage> _baseImage;
    Ref<GlimImage> _starsImage;
    Ref<GlimImage> _flagImage;
    Ref<GlimElement> _glow;
    Ref<GlimElement> _flagGlow;
    Ref<GlimElement> _bigFlagTarget;
    Ref<AvatarHolder> _friends;
    Ref<GlimElement> _friendsTarget;
    Ref<GenericEaser> _flagBounce;
};
