// The objective's meter, in the top-left corner of a hole: an icon, a bar, a counter and the shade behind them.
#pragma once

#include "pelmo/ui/dialogs/ContainerBase.h"

class ChallengeShade;
class GenericEaser;
class GlimTextRendered;
class HoleChallenge;

// Joins the HUD of the board in play when it is made, and goes with it.
class ChallengeUI : public ContainerBase {
public:
    ChallengeUI(const HoleChallenge& challenge, const std::string& description);
    ~ChallengeUI() override;

    // `percent` runs from 0 to 1. An empty text leaves the counter as it is.
    void setProgress(double percent, const std::string& text);
    virtual void challengeFailed() {}
    virtual void resetChallenge() {}
    // Celebrates, and then turns into a reminder to clear all cards.
    void showChallengeMet();

    void showShade();
    void hideShade();
    void shake();

protected:
    // The clips of a bar and its end cap, and the parts of the meter that place them.
    struct BarArt {
        const char* bar;
        const char* barPart;
        const char* end;
        const char* endPart;
    };
    static const BarArt NORMAL_BAR;
    static const BarArt VAVE_BAR;

    struct Bar {
        Ref<GlimImage> fill;
        Ref<GlimImage> end;
        double fullScale = 1;
        WeakRef<GenericEaser> fillEaser;
        WeakRef<GenericEaser> endEaser;

        void easeTo(double percent);
    };

    void afterConstruction() override;
    void create() override;
    void display() override;
    virtual void displayMiddle();

    Ref<clips::MovieClip> meterClip() const;
    // The image of a loose clip or of a part, by itself and at its recorded place.
    Ref<GlimImage> rasterize(const Ref<clips::DisplayObject>& art, std::string_view path) const;
    Bar createBar(const BarArt& art) const;

    const std::string _type;
    Bar _progress;
    Ref<GlimTextRendered> _count;
    Ref<GlimElementContainer> _success;

private:
    const BarArt& barArt() const;
    bool getUsesProgress() const;
    void createElements();
    // Hides the parts that are drawn apart from the face.
    static void hideCommon(const Ref<clips::MovieClip>& clip);
    Ref<GlimImage> createFace(bool success) const;
    void createSuccess();
    void onClick();

    void playFanfare();
    void startParticles();
    void showSuccess();
    void showClearAllCards();
    void returnAsReminder(double restY);

    // The back board, shown from the top of its panel down, as is the shade.
    Ref<GlimElement> _back;
    double _panelTop = 0;
    Ref<GlimImage> _fore;
    Ref<ChallengeShade> _shade;
    Ref<GlimTextRendered> _successText;
    Ref<GlimImage> _successCheck;
};
