// A check box with an optional caption.
#include "pelmo/ui/widgets/NewCheckBox.h"

#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimRect.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/ui/dialogs/ClipLayout.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/TextField.h"
#include "zeph/UtilDisplay.h"
#include "zeph/easing/GenericEaser.h"

namespace {

constexpr double MARK_SECONDS = 0.2;
constexpr double DISABLED_SHADE = 0.5;
constexpr Point TAP_MARGIN{5, 10};

} // namespace

NewCheckBox::NewCheckBox(std::string_view linkage, const std::string& caption) {
    const auto clip = ClipLayout::createClip(linkage);
    const auto pictures = GlimUtils::spriteToGlimElement(clip, {"inst_checkBackground", "inst_checkMark"});
    _background = addChild(pictures->findChildByName("inst_checkBackground").as<GlimImage>());
    _mark = addChild(pictures->findChildByName("inst_checkMark").as<GlimImage>());

    // The mark grows from the middle of its bottom edge.
    const Rect markBounds = _mark->texture()->getBounds();
    // The foot is in the texture's coordinates. It is carried through the mark's transform before
    // the offsets change, so that the mark stays where the clip had it while its pivot moves.
    const Point foot{markBounds.center().x, markBounds.bottom()};
    _mark->setPosition(_mark->getLocalTransform().transform(foot));
    _mark->setOffsetX(foot.x);
    _mark->setOffsetY(foot.y);
    // Kept because setChecked shrinks the mark to 0 and needs the size to grow back to.
    _fullScale = _mark->scaleX();

    Rect area = _background->texture()->getBounds(_background->getLocalTransform());
    if (const auto field = clip->findField("inst_checkCaption"); field && !caption.empty()) {
        _caption = addChild(GlimTextRendered::fromTextField(field));
        _caption->setText(caption);
        // The caption widens the area, so that tapping it works too: a box 40 wide with a caption
        // of 100 gives 140 before the margin.
        area.width += _caption->width();
    }
    area = area.inflated(TAP_MARGIN.x, TAP_MARGIN.y);
    _tapArea = addChild(make<GlimRect>(area.width, area.height, 0x000000));
    _tapArea->setPosition(area.topLeft());
    // Transparent, yet this is the element that listens for taps. setShowTapBounds changes nothing
    // but its alpha.
    _tapArea->setAlpha(0);
    _taps = _tapArea->addEventListener(Util::TouchClickEvent, {this, &NewCheckBox::onTap});
}

void NewCheckBox::setChecked(bool checked) {
    // Checking it again while the mark fades must win over the fade.
    if (checked && _fade) std::exchange(_fade, {})->stop();
    // Unchecking again during the fade starts no second one.
    if (checked == isChecked() || _fade) return;
    if (!checked) {
        // The mark's visibility is the checked state itself, so it is cleared only when the fade
        // has ended.
        _fade = GenericEaser::fadeOut(_mark, MARK_SECONDS, {this, [this] { _mark->setVisible(false); }});
        return;
    }
    _mark->setVisible(true);
    _mark->setAlpha(1);
    _mark->setScale(0);
    GenericEaser::scaleTo(_mark, _fullScale, _fullScale, MARK_SECONDS, GenericEaser::BACK);
}

bool NewCheckBox::isChecked() const {
    return _mark->visible();
}

void NewCheckBox::setCaption(const std::string& text) {
    // The caption exists only if the constructor was given a text and the clip has the field;
    // otherwise this does nothing.
    if (_caption) _caption->setText(text);
}

void NewCheckBox::setShowCaption(bool visible) {
    if (_caption) _caption->setVisible(visible);
}

void NewCheckBox::setShowTapBounds(bool visible) {
    _tapArea->setAlpha(visible ? 0.5 : 0);
}

void NewCheckBox::disable() {
    setInteractive(false);
    GlimUtils::setObjectColor(this, DISABLED_SHADE, DISABLED_SHADE, DISABLED_SHADE);
}

void NewCheckBox::enable() {
    setInteractive(true);
    GlimUtils::setObjectColor(this);
}

void NewCheckBox::cleanup() {
    _taps.reset();
    _background->texture()->atlas()->dispose();
}

void NewCheckBox::onTap() {
    // Taps are dropped until the background's bounce ends and clears the flag.
    if (std::exchange(_animating, true)) return;
    if (_caption) GenericEaser::scaleBounce(_caption);
    GenericEaser::scaleBounce(_background, 1.1, 0.4, {this, [this] { _animating = false; }});
    // Worked out before setChecked and passed on from here, because isChecked still gives true
    // while the mark fades.
    const bool checked = !isChecked();
    setChecked(checked);
    _onToggled(checked);
}
