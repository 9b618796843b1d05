/*
 * Slides one shared bar up over the lower edge of the screen and back down. Both show and hide end
 * the running slide and ease from the y the bar has at that moment, so either may interrupt the
 * other. The button locks itself when tapped and is freed by a timer, which disable has to cancel.
 */
#include "pelmo/table/hud/PauseHUD.h"

#include "base/Immortal.h"
#include "glimmet/GlimStage.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/core/GameEvents.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/AccountScreens.h"
#include "pelmo/core/ports/HoleScreens.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/hud/PartImage.h"
#include "pelmo/ui/widgets/ButtonBase.h"
#include "platform/clips/Library.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

namespace {

constexpr double HIDDEN_Y = AppBase::ScreenHeight + 80;
constexpr double REARM_TIME = 1;

} // namespace

const Ref<PauseHUD>& PauseHUD::instance() {
    auto& bar = immortal<Ref<PauseHUD>>();
    if (!bar) bar = make<PauseHUD>();
    return bar;
}

PauseHUD::PauseHUD() {
    // At the left of the table's band however the screen's shape changes.
    keep(TolvanePelmo::Singleton().addEventListener(GameEvents::STAGE_REFITTED,
                                                    {this, [this] { setX(AppBase::tableBandOffset()); }}));
    const auto clip = clips::Library::create("link_ingame_HUD_pause_stroke");
    _hudHeight = addChild(imageOfPart(clip->part("inst_bg")))->pictureSize().y;

    const auto face = imageOfPart(clip->part("inst_pauseBtn"));
    // Corner plus half the size: a face at x 10 that is 40 wide puts the button at 30.
    const Point middle = face->position() + face->pictureSize() / 2;
    _pauseButton = addChild(make<ButtonBase>(face, TapCallback{this, &PauseHUD::onPausePressed},
                                             ButtonBaseOptions{.disableOnClick = true, .offsetY = 2}));
    _pauseButton->setName("pause");
    _pauseButton->setPosition(middle);

    _strokeTxt = addChild(GlimTextRendered::fromTextField(clip->field("inst_strokeNum")));
    _strokeTxt->setText("1/3");
    setY(AppBase::ScreenHeight);
    setVisible(false);
}

PauseHUD::~PauseHUD() = default;

void PauseHUD::show() {
    // Ended first, so that two eases never drive y at once.
    stopSliding();
    setVisible(true);
    setX(AppBase::tableBandOffset());
    GlimStage::current()->getLayerBase()->addChild(this);
    _slide =
        GenericEaser::ease(this, 0.3, GenericEaser::DEACCEL)->addProp("y", y(), AppBase::ScreenHeight - _hudHeight);
    enable();
}

void PauseHUD::hide() {
    if (!parent()) return;
    stopSliding();
    disable();
    _slide = GenericEaser::ease(this, 0.2, GenericEaser::ACCEL, {this, [this] { setVisible(false); }}, true)
                 ->addProp("y", y(), HIDDEN_Y);
}

void PauseHUD::setText(const std::string& text) {
    _strokeTxt->setText(text);
}

void PauseHUD::enable() {
    _pauseButton->enable();
}

void PauseHUD::disable() {
    // Without this, a timer left from an earlier tap would free the button again within a second.
    TimeMan::cancelCall({this, &PauseHUD::enable});
    _pauseButton->disable();
}

void PauseHUD::stopSliding() {
    if (_slide) _slide->terminate();
}

void PauseHUD::onPausePressed() {
    const auto& board = TolvanePelmo::CurrentBoard;
    // A hole in play is paused; with no board, or after its end, the tap opens the settings.
    if (board && !board->GameOver) {
        HoleScreens::port().pauseByBackKey();
    } else {
        AccountScreens::port().showSettings();
    }
    // The tap has disabled the button (disableOnClick), and this call frees it again.
    TimeMan::callAfter({this, &PauseHUD::enable}, REARM_TIME);
}
