// The dialog that stands around every hole: before it, as its pause menu, and with its result.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

#include <array>

class GlimEmitter;
class HoleDescriptor;
class InstanceNamedAnimation;
class TokenShower;

// It shows and does not decide: a result has been reported before it opens. The top bar does not follow the player's
// data meanwhile, so the dialog moves the shown counts itself. A win that the server refuses, before the dialog opens
// or while it celebrates, is shown as the hole stands: with the stars and best score that the hole holds, nothing
// earned, and the top bar following the player's data. A hole won before offers what a won hole does (REPLAY and
// NEXT); one never won is a result without stars, which offers it again.
class NewHoleInNOutDialog : public NewDialogBase {
public:
    // MODE_OUT becomes MODE_SUCCEED or MODE_FAIL, by the current board.
    enum Mode { MODE_OUT, MODE_BEGIN, MODE_PAUSE, MODE_SUCCEED, MODE_FAIL };

    // From its construction until it begins to close.
    static inline WeakRef<NewHoleInNOutDialog> instance;
    // The hole in play is a new player's first, so there is no map to zoom into for the next.
    static inline bool firstTimeFirstHoleFlag = false;

    // The one road from any screen into a hole.
    static void startGame(const Ref<HoleDescriptor>& hole, bool showInterstitial = false,
                          bool firstTimeFirstHole = false);

    NewHoleInNOutDialog(Mode mode, const Ref<HoleDescriptor>& hole, bool showPauseInterstitial = false);
    ~NewHoleInNOutDialog() override;

    const Ref<HoleDescriptor>& holeData() const { return _holeData; }
    Mode dialogMode() const { return _dialogMode; }
    bool paused() const { return _paused; }
    // A choice has been made, or it is closing.
    bool leaving() const { return _dialogClosing; }

    void show(const Callback<>& onShow = {}) override;
    void handleBack(bool abandonHole = false);
    void onClickClose() override;
    void onGotFocus() override;
    void close(const Callback<>& onClose = {}) override;
    void cleanup() override;

    // Where the avatar goes when the player leaves without playing; empty means this hole.
    Ref<HoleDescriptor> returnHole;

private:
    static constexpr char LAYOUT[] = "link_holeInNOut";
    static constexpr int NUM_STARS = 3;

    struct Objective {
        std::string text;
        // The layout's box, and the ending of the names of its marks' places.
        std::string box;
        std::string markSuffix;
        bool met = false;
        Ref<GlimTextRendered> plainText{};
        Ref<GlimTextRendered> resultText{};
    };

    static Mode resolve(Mode mode, const HoleDescriptor& hole);
    static std::string frameFor(Mode mode, const HoleDescriptor& hole);
    static bool livesAreFree();
    bool isProgressionHole() const;
    // A play that earned no star says so where the stars would stand, and shows none: not those of earlier plays,
    // which are no result of this one. A refused win says that it was not counted.
    bool saysNoStars() const { return _dialogMode == MODE_FAIL && (_refused ? _previousStars : _numStarsEarned) == 0; }
    // The hole won before, or never: the form that a refused win's result takes.
    static bool heldAsWon(const HoleDescriptor& hole);
    // The server refused the win that this dialog celebrates: another shows the hole as it stands in its place.
    void onResultRefused();

    // ---- Building (HoleDialogBuild.cpp)

    void prepareDialogElements() override;
    void createDialogElements() override;
    void readResult();
    void writeLabels(NewDialogModList& mods) const;
    void writeScore(NewDialogModList& mods) const;
    void chooseStars(NewDialogModList& mods) const;
    void hidePlaces(NewDialogModList& mods) const;
    Ref<GlimElementContainer> addBulb(NewLightGroup& group, const std::string& tag);
    void addBorderBulbs();
    void addStarBulbs();
    void addButtons();
    void addObjectiveTexts();
    // The objective's text in that style of its box; from `from` on to the row's end where given, in the dialog's
    // units.
    Ref<GlimTextRendered> addObjectiveText(const clips::MovieClip& layout, const Objective& objective,
                                           const char* style, std::optional<double> from = {});
    void addNewBadge();
    // The rows of the tasks are one list: each stands at the size at which the one that needs most room fits, a task
    // too long for one line taking two.
    void setObjectivesAtOneSize();
    static void balanceLines(GlimTextRendered& text);
    void addCharacters();
    void startBorderBulbs();
    void playCharacters();

    // ---- The result (HoleDialogResult.cpp)

    void playResult();
    Ref<GlimImage> makeStar(int star);
    void animateStar(int star, bool isNew, double delay);
    void onStarLanded(int star, bool isNew);
    void playAllStarAnimation();
    void playStarMarquee();
    void flyStarToStrip(int star);
    void showNewLabel(int star);
    Ref<GlimElement> addMark(const Objective& objective);
    void animateCheck(const Objective& objective, double delay);
    Ref<GlimImage> putHeartInSocket();
    void restoreHeart();
    void shakeBackground();
    void determineOfflineMessage();
    void showOfflineMessage();

    // ---- The buttons (NewHoleInNOutDialog.cpp)

    void onDialogReady() override;
    // A button's callback: only the first choice counts.
    TapCallback choice(void (NewHoleInNOutDialog::*action)());
    void disableDialog();
    // The choice made waits no longer: the buttons take taps again.
    void enableDialog();
    // True when the action has to wait for the tokens in flight.
    bool holdForTokens(void (NewHoleInNOutDialog::*action)());
    void playNow();
    void consumeHeart();
    void startGameAndCleanup();
    void showGetMoreLives();
    void giveBackChoice();
    void retry();
    void replay();
    void onClickNext();
    void closeWithSuccess(bool skipAdvance = false);
    bool unlockedNextCourse() const;
    void abandon();
    void backToMap();
    void logEntryDialog() const;
    void pauseWhenOnTop();
    void pauseGame();
    // What a result closed from outside does after, in place of its own way back.
    Callback<> wayBackFromResult(const Callback<>& onClose);
    void resumeGame();

    Mode _dialogMode;
    Ref<HoleDescriptor> _holeData;
    std::string _clipFrame;
    bool _showPauseInterstitial;
    // The player has chosen, and the buttons are inert.
    bool _dialogClosing = false;
    // The lives store was opened for want of a life, and has not yet said how it ended.
    bool _awaitingStore = false;
    bool _paused = false;
    // Landed in pause mode beneath another dialog.
    bool _pauseWhenOnTop = false;
    bool _showOfflineMessage = false;
    // The result shown is a win that the server refused.
    bool _refused = false;

    int _score = 0;
    int _numStarsEarned = 0;
    int _previousStars = 0;
    bool _clearedAllCards = false;
    std::vector<Objective> _objectives;

    Ref<NewDialogBase> _leaderboard;
    Ref<StretchableButton> _playNowButton;
    Ref<StretchableButton> _extraButton;
    Ref<GlimElement> _newObjectiveText;
    WeakRef<GenericEaser> _newObjectiveAnim;
    std::vector<Ref<GlimEmitter>> _emitters;
    std::vector<Ref<InstanceNamedAnimation>> _characters;
    // Only when the server's reply had granted tokens by the time that the dialog was built.
    Ref<TokenShower> _tokens;
};
