// The score of a hole as a number and as a bar, with a star or medal for each threshold and a badge for each mode.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

#include <deque>

class HoleDescriptor;
class ModeBadge;
namespace clips {
class Bitmap;
class MovieClip;
} // namespace clips
namespace msg {
class GetCustomStarsReply;
}

class HudStarMeter : public GlimElementContainer {
public:
    // The badges.
    static constexpr int VAVE = 0;
    static constexpr int FLAWLESS = 1;
    static constexpr int PELMO = 2;

    // Fetches the server's icons, for the meters that are built after they have arrived.
    static void loadCustomStars(const msg::GetCustomStarsReply& data);

    explicit HudStarMeter(const Ref<HoleDescriptor>& hole);
    ~HudStarMeter() override;

    void setScore(int score);
    // An icon counts from the moment that it is won.
    int getEarned() const { return _earned; }
    bool getAnimating() const { return _animating; }

    void setBonus(bool vave, bool flawless, bool pelmo);
    void enableVave(bool enabled);
    void enableFlawless(bool enabled);
    void enablePelmo(bool enabled);

    // The middles of a badge and of the score, on the virtual screen.
    Point getBonusPosition(int bonus) const;
    Point getScorePosition() const;
    double getWidth() const { return _width; }
    bool usingCustomStars() const { return static_cast<bool>(_customIcon); }

private:
    enum Bar : size_t { BASIC_BAR, GOLD_BAR, FLAWLESS_BAR, VAVE_BAR, PELMO_BAR, BAR_COUNT };

    Ref<clips::Bitmap> getCustomStarIcon() const;
    std::string slotName(int index) const;
    Ref<clips::MovieClip> createClip() const;
    Ref<GlimImage> drawBoard(const char* hiddenPart, bool withSilhouettes) const;
    void buildBars(clips::MovieClip& clip);
    void buildIcons(clips::MovieClip& clip);
    Ref<GlimImage> buildLargeIcon() const;
    Point onScreen(Point point) const;

    void awardIcon();
    void animateIcon(int index);
    void placeIcon(int index);

    Ref<HoleDescriptor> _hole;
    Ref<clips::Bitmap> _customIcon;
    int _frame = 1;
    int _slotCount = 0;
    double _width = 0;
    Ref<class GlimTextRendered> _scoreText;
    std::array<Ref<GlimImage>, BAR_COUNT> _bars;
    double _barWidth = 0;
    Ref<GlimImage> _endCap;
    std::array<Ref<ModeBadge>, 3> _badges;

    std::vector<int> _thresholds;
    std::vector<Ref<GlimImage>> _icons;
    // Each icon's place along the bar, 0..1.
    std::vector<double> _targets;
    int _earned = 0;
    bool _animating = false;
    std::deque<int> _waitingIcons;
};
