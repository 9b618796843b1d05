/*
 * Shows a style's picture from a shared atlas and adds to ButtonBase either a text label with an
 * optional coin, or a tick that toggles. The atlas is built on the first request for a picture and
 * kept for later ones. The constructor chooses between tick and label by the style. A new text
 * reuses the label element, while a new currency rebuilds it together with the coin; both ways end
 * in centerText. Taps come through ButtonBase, except on a check box, whose presses flip the tick
 * and then call the same callback.
 */
#include "pelmo/ui/widgets/Button.h"

#include "base/Immortal.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/assets/TextStyles.h"
#include "pelmo/assets/Textures.h"
#include "platform/clips/Library.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/TextField.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

namespace {

struct Shared {
    Ref<GlimTextureAtlas> atlas;
};

constexpr double ATLAS_SIDE = 512;
constexpr double STYLED_TEXT_SIZE = 34;
constexpr double TOKEN_SCALE = 1.4;
// The tick is taller than its box, and stands out of the top.
constexpr double CHECK_LIFT = 18;
constexpr double CHECK_SECONDS = 0.2;
constexpr double TOGGLE_REST_SECONDS = 0.5;

// Goes down through nested sprites, so that text fields at any depth are hidden before the
// pictures are drawn into the atlas.
void hideTextFields(const clips::Sprite& sprite) {
    for (const auto& child : sprite.children()) {
        if (child.as<clips::TextField>()) child->setVisible(false);
        if (const auto nested = child.as<clips::Sprite>()) hideTextFields(*nested);
    }
}

} // namespace

void Button::init() {
    auto& atlas = immortal<Shared>().atlas;
    if (atlas) return;
    const auto pictures = clips::Library::create("link_ButtonArray");
    hideTextFields(*pictures);
    atlas = GlimUtils::buildTextureAtlas(pictures, ButtonStyle::getTextureNames(), ATLAS_SIDE, ATLAS_SIDE);
}

Ref<GlimTexture> Button::texture(const ButtonStyle& style) {
    init();
    return immortal<Shared>().atlas->getTexture(style.textureName());
}

Button::Button(const ButtonStyle& style, const std::string& label, const TapCallback& onClick,
               const ButtonOptions& options)
    : ButtonBase(make<GlimImage>(texture(style)), onClick,
                 {.disableOnClick = options.disableOnClick, .clickOnRelease = options.clickOnRelease})
    , _style(style)
    , _textMargin(options.textMargin)
    , _textStyle(options.textStyle)
    , _currency(options.currency) {
    // Has to precede the label, since centerText works from the scaled width and height.
    background()->setScale(style.scaleX(), style.scaleY());
    if (style.isCheckbox()) {
        buildCheckMark();
    } else {
        setLabel(label);
    }
}

void Button::setHit(const Ref<GlimElement>& source) {
    // A check box listens through onToggle instead. With the base's listeners as well, one press
    // would also run the callback through ButtonBase.
    if (!_style.isCheckbox()) ButtonBase::setHit(source);
}

void Button::setLabel(const std::string& label) {
    // Stored first, because buildLabel takes its text from label().
    GlimElement::setLabel(label);
    if (_labelElement) {
        _labelElement->setText(label);
        Button::centerText();
    } else if (!label.empty()) {
        // An empty label creates no element, but an existing element is kept and emptied.
        buildLabel();
    }
}

void Button::setCurrencyType(ButtonCurrency currency) {
    // Rebuilds only on a real change. The text can't be kept, as the coin alters the width of its
    // box.
    if (std::exchange(_currency, currency) != currency) buildLabel();
}

void Button::buildLabel() {
    removeChild(_labelElement);
    removeChild(std::exchange(_currencyIcon, {}));
    // A picture 200 wide at scale 1 with margins of 18 leaves 164 for the text.
    double boxWidth = background()->pictureSize().x * _style.scaleX() - 2 * _textMargin;
    if (usesCurrencyIcon()) {
        _currencyIcon = addImage(Textures::MiscGame->getTexture("Coin"), 0, 0, TOKEN_SCALE, TOKEN_SCALE);
        _currencyIcon->center();
        boxWidth -= _currencyIcon->pictureSize().x;
    }

    const bool styled = _textStyle >= 0;
    _labelElement = addChild(
        make<GlimTextRendered>(boxWidth, background()->pictureSize().y * _style.scaleY(), label(),
                               styled ? TextStyles::getTextFormat(_textStyle, STYLED_TEXT_SIZE, clips::TextAlign::Left)
                                      : _style.textFormat()));
    _labelElement->center();
    _labelElement->setFilters(styled ? TextStyles::getTextFilters(_textStyle, STYLED_TEXT_SIZE) : _style.textFilters());
    // The text takes no presses of its own.
    _labelElement->setInteractive(false);
    Button::centerText();
}

void Button::centerText() {
    if (!_labelElement) return;
    // The pictures' shadows lie to the right and below, so the face's middle is not the texture's.
    const Point shadow{_style.isCircle() ? 6.0 : 3.0, 5};
    Point middle{width() / 2 - shadow.x * background()->scaleX(), height() / 2 - shadow.y * background()->scaleY()};
    if (_currencyIcon) {
        const double halfIcon = _currencyIcon->pictureSize().x * _currencyIcon->scaleX() / 2;
        // Text and coin are centred as a pair. With the middle at 97, a coin 40 wide and text 60
        // wide, the text's middle moves to 117 and the coin's to 67, so together they span 47 to
        // 147.
        middle.x += halfIcon;
        _currencyIcon->setPosition(middle.x - _labelElement->textWidth() / 2 - halfIcon, middle.y);
    }
    _labelElement->setPosition(middle);
}

void Button::addChildToCenter(const Ref<GlimElement>& child) {
    addChild(child)->setPosition(width() / 2, height() / 2);
}

void Button::buildCheckMark() {
    _check = addImage(texture(ButtonStyle::GreenCheck));
    _check->setVisible(false);
    _check->center();
    _check->setPosition(_check->pictureSize() / 2 - Point{0, CHECK_LIFT});
    keep(addEventListener(MouseEvent::MOUSE_DOWN, {this, &Button::onToggle}));
}

void Button::onToggle(MouseEvent& event) {
    SoundEffects::play(SoundEffects::Button);
    // Flipped before the callback, which can then read the new state from isChecked.
    setChecked(!_isChecked);
    onClick()(event);
    // Ignores further presses until the delayed enable(), so a quick second tap doesn't flip the
    // box back.
    setInteractive(false);
    TimeMan::callAfterThroughClear({this, [this] { enable(); }}, TOGGLE_REST_SECONDS);
}

void Button::setChecked(bool checked) {
    // Without a tick, as on a labelled button, or without a change, nothing happens. The callback
    // isn't called from here in any case.
    if (!_check || checked == _isChecked) return;
    _isChecked = checked;
    // An earlier tween still running would go on changing the tick against the new one.
    if (_checkTween) _checkTween->terminate();
    if (checked) {
        _check->setVisible(true);
        // Unticking only fades the tick to alpha 0, so the alpha has to be restored before it
        // grows again.
        _check->setAlpha(1);
        _check->setScale(0);
        _checkTween = GenericEaser::scaleTo(_check, 1, 1, CHECK_SECONDS, GenericEaser::BACK);
    } else {
        _checkTween = GenericEaser::ease(_check, CHECK_SECONDS, GenericEaser::LINEAR)->addProp("alpha", 1, 0);
    }
}
