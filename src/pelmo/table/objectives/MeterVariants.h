// The meters that add a part or two to the plain one.
#pragma once

#include "pelmo/table/objectives/ChallengeUI.h"

// For alternating colours: a swatch of the colour that must come next.
class ChallengeUIAlt : public ChallengeUI {
public:
    using ChallengeUI::ChallengeUI;

    // The suit of the card to be played on.
    void setCardSuit(int suit);

private:
    void create() override;
    void display() override;
    Ref<GlimImage> createSwatch(int frame, const std::string& name) const;

    Ref<GlimImage> _next;
    Ref<GlimImage> _black;
    Ref<GlimImage> _red;
};

// For Pelmo mode: a vave bar beneath the flawless one.
class ChallengeUIPelmo : public ChallengeUI {
public:
    using ChallengeUI::ChallengeUI;

    void setFlawlessProgress(double fraction) { setProgress(fraction, {}); }
    void setVaveProgress(double fraction) { _vave.easeTo(fraction); }

private:
    void create() override;
    void displayMiddle() override;

    Bar _vave;
};

// For no mistakes: a full bar that turns red.
class ChallengeUINoMistake : public ChallengeUI {
public:
    using ChallengeUI::ChallengeUI;

    void challengeFailed() override;
    void resetChallenge() override { showFailed(false); }

private:
    void create() override;
    void displayMiddle() override;
    void showFailed(bool failed);

    Ref<GlimImage> _progressFail;
};
