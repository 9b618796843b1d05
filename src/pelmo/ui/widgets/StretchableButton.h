// The action button of dialogs: link_short_btn at the size of a placeholder, with a fitted label.
#pragma once

#include "pelmo/ui/widgets/ButtonBase.h"

#include <string>
#include <vector>

class GenericEaser;
class NewDialogElementInfo;

struct StretchableButtonOptions {
    // Hops every few seconds.
    bool jiggly = false;
    // Keeps the curls at either end.
    bool scrolls = false;
    // A cost above 0 shows in a socket; lives win over tickets.
    int lives = 0;
    int tickets = 0;
    bool clickOnRelease = false;
    bool showTokenIcon = false;
    // A socket with a back arrow.
    bool backButton = false;
    bool showVideoIcon = false;
    // A frame label of the clip's body: "green", "blue", "gold", "red" or "purple".
    const char* color = "green";
    // The letters grow no larger, so that buttons side by side read alike; 0 lets them fill the room.
    double largestTextSize = 0;
};

// The pivot is the centre. A tap during a hop waits for the landing.
class StretchableButton : public ButtonBase {
public:
    using Options = StretchableButtonOptions;

    // Labels for a dialog's only button: a cheerful one and a rueful one, different from call to call.
    static std::string getRandomButtonString();
    static std::string getRandomBummerButtonString();
    // The size of the letters of the caption on such a button, shrunk as far as it needs to fit.
    static double fittedTextSize(const NewDialogElementInfo& info, const std::string& labelText,
                                 const Options& options = {});

    StretchableButton(const NewDialogElementInfo& info, const std::string& labelText, const TapCallback& onClick = {},
                      const Options& options = {});

    // Buttons of one height side by side read alike: those whose letters came out larger than the smallest among them
    // are drawn again at that size, as the screen shows them.
    static void matchLetters(const std::vector<Ref<StretchableButton>>& buttons);
    // Words longer than the English ones, which shrank below the size that the English take on this button, get the
    // room instead: the button grows as far as it needs to set them at that size, within that span of its parent
    // (its middle kept where the span allows), and where the span is too narrow it takes the whole span, so that they
    // shrink the least.
    void stretchWithin(double left, double right);
    // Grows as wide as that, its right end kept where it is; a wider button keeps its width.
    void widenTo(double across);

    // With `animate` the button hops at once, and goes on hopping.
    void enable(bool animate = true) override;
    void disable() override;
    void cleanup() override;
    void onClickButtonUp(MouseEvent& event) override;

    // Fills the socket with its heart or ticket, and empties it.
    void showIcon() { setSocketFilled(true); }
    void hideIcon() { setSocketFilled(false); }
    // Of the caption's letters, in the units of the button's clip.
    double textSize() const { return _textSize; }
    // As the screen shows them, in the dialog's units.
    double drawnTextSize() const { return _textSize * _scale.y; }
    // What the English words of the caption take on the button as it was laid out, in the dialog's units.
    double englishTextSize() const { return _englishTextSize; }
    // The middle of the socket, in viewport pixels.
    Point getIconCenter() const;
    // Where a heart that flies in should land, in the button's own space.
    Point getTarget() const { return _target; }

    void setStartLocation() { _startLocation = position(); }
    Point startLocation() const { return _startLocation; }

private:
    StretchableButton(const struct ButtonFace& face, Point corner, const TapCallback& onClick, const Options& options,
                      Point scale, std::string labelText);

    void setSocketFilled(bool filled);
    // Draws the face again that wide, in its parent's units, its middle kept.
    void redrawAcross(double across);
    // Draws the caption again with letters no larger than that, in the dialog's units.
    void limitDrawnTextSize(double size);
    // Puts a part drawn anew where the old one stood, tinted as it was, and lets the old one go.
    void swapPart(Ref<GlimImage>& old, const Ref<GlimImage>& fresh);
    void scheduleHop();
    void hop();
    void onHopEnded();
    void stopHopping();

    // What the face is drawn from, to draw its caption again.
    Point _scale;
    std::string _labelText;
    Options _options;
    Ref<GlimImage> _caption;
    Ref<GlimImage> _icon;
    Ref<GlimImage> _emptySocket;
    Ref<GlimImage> _filledSocket;
    Point _target;
    double _textSize;
    double _englishTextSize;
    Point _startLocation;
    WeakRef<GenericEaser> _hop;
    // Set during a hop.
    std::optional<double> _restingY;
    std::optional<MouseEvent> _heldTap;
};
