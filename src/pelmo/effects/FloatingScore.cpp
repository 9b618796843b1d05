// Points, or a word of praise, that rise from a card and fade.
#include "pelmo/effects/FloatingScore.h"

#include "base/Numbers.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/text/GlimText.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/assets/TextStyles.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/core/LocalizedStrings.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

#include <algorithm>

namespace {

constexpr int X_MARGIN = 5;
constexpr double LABEL_LIFT = 40;
constexpr double RISE_TIME = 0.75;
// Counted from the start of the rise, so the fade overlaps its last 0.3 seconds. With a
// fadeOutTime of 0.3 both end together at 0.75; a cleared board's 1.5 goes on long after the rise.
constexpr double FADE_OUT_DELAY = 0.45;

// Times are in seconds; the rise is a distance upwards, and so is taken off y.
struct Motion {
    double fadeInTime;
    double rise;
    double fadeOutTime;
};

Motion motionOf(int scoreType) {
    return scoreType == FloatingScore::FLOATING_SCORE_CLEAR_BOARD ? Motion{0.5, 40, 1.5} : Motion{0.1, 80, 0.3};
}

struct Lettering {
    TextStyles::Style style;
    double size;
    Point box;
    bool multiline;
};

// Gold, at a score's size, in a box that the longest word of praise fits at that size.
constexpr Lettering CELEBRATION{TextStyles::YELLOW_GAME, 36, {340, 60}, false};
// Multiline, so that a longer translation can wrap within the 200 units.
constexpr Lettering LAST_CARD{TextStyles::CLEAR_BOARD_SCORE, 28, {200, 100}, true};

// The box has a fixed size whatever the text, which is why the constructor asks for textWidth to
// learn how much is filled.
Ref<GlimTextRendered> makeWords(const std::string& text, const Lettering& look) {
    auto words = make<GlimTextRendered>(look.box.x, look.box.y, text,
                                        TextStyles::getTextFormat(look.style, look.size, clips::TextAlign::Center),
                                        look.multiline);
    words->setFilters(TextStyles::getTextFilters(look.style, look.size));
    words->center();
    return words;
}

Ref<GlimText> makeDigits(const std::string& text, int scoreType) {
    // The font for the score types that are not named below. Celebrations do not come here, as the
    // constructor sends them to makeWords.
    Ref<GlimFont> font = Textures::FloatingScoreFont;
    if (scoreType == FloatingScore::FLOATING_SCORE_CLEAR_STACK) font = Textures::FloatingClearStackFont;
    if (scoreType == FloatingScore::FLOATING_SCORE_CLEAR_BOARD) font = Textures::FloatingClearBoardFont;
    auto digits = make<GlimText>(font);
    digits->setText(text);
    digits->center();
    return digits;
}

// The pictures that an element and those below it show, in its own units.
Rect picturesOf(const Ref<GlimElement>& element, const Ref<GlimElement>& space) {
    // An image counts with its own bounds, and its children are not visited. What is neither an
    // image nor a container adds nothing.
    if (const auto image = element.as<GlimImage>()) return image->texture() ? image->getBounds(space) : Rect{};
    Rect box;
    if (const auto container = element.as<GlimElementContainer>()) {
        for (const auto& child : container->children()) box = box.united(picturesOf(child, space));
    }
    return box;
}

// Here x is the centre. On a screen 1000 wide, a width of 100 allows 55 to 945, so 980 becomes 945
// and 20 becomes 55.
int keptOnScreen(int x, int width) {
    const double least = width / 2.0 + X_MARGIN;
    const double most = AppBase::ScreenWidth - least;
    return toInt(x > most ? most : std::max<double>(x, least));
}

} // namespace

void FloatingScore::add(const Value& score, int scoreType, const Ref<GlimElementContainer>& parent, double x,
                        double y) {
    // A fraction such as 2.5 differs from its int and shows nothing, and neither does a value that
    // is no number or string.
    const bool isWholeNumber = score.isNumber() && score.asNumber() == score.asInt();
    if (isWholeNumber || score.isString()) make<FloatingScore>(scoreType, score)->start(parent, x, y);
}

FloatingScore::FloatingScore(int scoreType, const Value& scoreValue)
    : _floatie(make<GlimElementContainer>())
    , _scoreType(scoreType) {
    const std::string text = scoreValue.isNumber() ? Util::numberFormat(scoreValue.asInt()) : scoreValue.asString();
    _floatie->setInteractive(false);
    _floatie->setName(NAME);
    if (scoreType == FLOATING_SCORE_CELEBRATION) {
        _textWidth = toInt(_floatie->addChild(makeWords(text, CELEBRATION))->textWidth());
    } else {
        _textWidth = toInt(_floatie->addChild(makeDigits(text, scoreType))->textWidth());
    }
    if (scoreType == FLOATING_SCORE_CLEAR_BOARD) {
        const auto label = _floatie->addChild(makeWords(L["LAST_CARD"], LAST_CARD));
        label->setY(-LABEL_LIFT);
        // The wider of the two counts, so that both stay on the screen: digits of 90 under a label
        // of 150 give 150.
        _textWidth = std::max(_textWidth, toInt(label->textWidth()));
    }
}

void FloatingScore::start(const Ref<GlimElementContainer>& parent, double x, double y) {
    // Only x is kept within the screen; y is used as given.
    _floatie->setPosition(keptOnScreen(toInt(x), _textWidth), y);
    parent->addChild(_floatie);
    // The rise begins when the fade-in is over, so it starts from the y set above.
    GenericEaser::ease(_floatie, motionOf(_scoreType).fadeInTime, GenericEaser::ACCEL, {this, &FloatingScore::rise})
        ->addProp("alpha", 0, 1);
}

// Moves nothing, but tells how much to add to y so that the pictures stay clear of the box up to
// the top of the rise. With a rise of 80, pictures from 20 above the origin, y 250 and a box that
// ends at 200, the top would be 150, so the answer is 50.
double FloatingScore::dropBelow(const Rect& box, double x, double y) const {
    if (box.isEmpty()) return 0;
    const Ref<GlimElement> floatie = _floatie;
    // Measured in the floatie's own space, so the result is relative to its origin and holds
    // before start has placed it.
    const Rect own = picturesOf(floatie, floatie);
    // Has to place the score as start does, or the overlap would be tested at another x.
    const double left = keptOnScreen(toInt(x), _textWidth) + own.x;
    // Pictures that pass beside the box, or just touch its side, need no drop.
    if (own.isEmpty() || left >= box.right() || left + own.width <= box.x) return 0;
    // Its highest, at the end of its rise.
    const double top = y - motionOf(_scoreType).rise + own.y;
    return std::max(0.0, box.bottom() - top);
}

void FloatingScore::rise() {
    GenericEaser::ease(_floatie, RISE_TIME, GenericEaser::ACCEL)
        ->addProp("y", _floatie->y(), _floatie->y() - motionOf(_scoreType).rise);
    // Scheduled together with the rise and not on its completion, so that the score is already
    // fading while it still moves.
    TimeMan::callAfter({this, &FloatingScore::fadeOut}, FADE_OUT_DELAY);
}

void FloatingScore::fadeOut() {
    // Starts from the alpha it has now, so there is no jump if that is not 1.
    GenericEaser::ease(_floatie, motionOf(_scoreType).fadeOutTime, GenericEaser::ACCEL, {}, true)
        ->addProp("alpha", _floatie->alpha(), 0);
}
