// The content of the super streak's tutorial, and the flight of its picture.
#include "pelmo/table/tutorials/GreatshotTutorial.h"

#include "glimmet/GlimStage.h"
#include "glimmet/GlimUtils.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Platform.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/effects/ObjectSpinArc.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/modes/GreatShotMeter.h"
#include "platform/clips/MovieClip.h"
#include "zeph/AppBase.h"
#include "zeph/easing/GenericEaser.h"

namespace {

constexpr char LAYOUT[] = "link_tutorial_superStreak";
constexpr double PULSE_SCALE = 1.1;
constexpr double ARRIVAL_SCALE = 0.5;

Ref<GreatShotMeter> currentMeter() {
    // Null without a board as well as without a meter, so callers need only test the result.
    return TolvanePelmo::CurrentBoard ? TolvanePelmo::CurrentBoard->GreatShot : nullptr;
}

} // namespace

Ref<GreatshotTutorial> GreatshotTutorial::open(const Callback<>& onClose, const Callback<>& onShow) {
    auto tutorial = make<GreatshotTutorial>(onClose);
    tutorial->show(onShow);
    return tutorial;
}

GreatshotTutorial::GreatshotTutorial(const Callback<>& onClose)
    : NewDialogBase(LAYOUT) {
    setDialogTitle(L["SUPER_STREAK"]);
    setOnCloseFunction(onClose);
}

void GreatshotTutorial::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT);
    const std::string body = L("SUPER_STREAK_TUTORIAL", {{"cardstreak", GreatShotMeter::getGreatshotRequirement(0)}});
    auto changes = NewDialogModList().setText("inst_txt", body);
    // These parts are hidden in the flat backdrop because each is installed again below as a
    // component of its own. That lets the badge pulse, the button be pressed and the picture leave
    // the dialog.
    for (const char* part : {"inst_button", "inst_item", "inst_new_badge"}) changes.hideElement(part);
    prepareAndInstallComponent(LAYOUT, {}, 1, changes);

    // Not among the dialog's own textures, since it outlives the dialog.
    _picture = installComponent(GlimUtils::displayObjectToTexture(createClip("link_superStreakCard", 1)),
                                getElementInfo("inst_item"));
    const auto badge = prepareAndInstallComponent("link_new_badge", "inst_new_badge", 1,
                                                  NewDialogModList().setText("inst_newText", L["NEW_STR"]));
    _newObjectiveAnim = GenericEaser::scaleTo(badge, PULSE_SCALE, PULSE_SCALE, 1, GenericEaser::WAVE);
    _newObjectiveAnim->Repeat = true;
    pressedByBack(prepareAndInstallStretchableButton("inst_button", {this, &NewDialogBase::onClickClose}, L["OKAY"]));
}

void GreatshotTutorial::close(const Callback<>& onClose) {
    Settings::setSeen(Settings::TUTORIAL_GREATSHOT);
    // The picture is still a child of the dialog here, so it has to move out before the base class
    // starts closing.
    if (_picture) sendPictureToMeter();
    NewDialogBase::close(onClose);
}

void GreatshotTutorial::sendPictureToMeter() {
    const auto& layer = TolvanePelmo::GameStage->getLayerTop();
    const auto meter = currentMeter();
    // With no meter on the stage, the picture flies to a point 100 below the screen, at the left
    // edge of the visible part.
    Point target{static_cast<double>(AppBase::VisibleOffset), AppBase::ScreenHeight + 100};
    // The meter's place is in its parent's coordinates, so it goes through global ones into those
    // of the layer.
    if (meter && meter->parent())
        target = layer->globalToLocal(meter->parent()->localToGlobal({meter->x() - meter->width() / 2, meter->y()}));

    // Emptying the field means that a second close finds no picture to send.
    const auto picture = std::exchange(_picture, {});
    // The position still counts from the dialog here. Converting it before the move to the layer
    // keeps the picture where the player sees it.
    picture->setPosition(layer->globalToLocal(localToGlobal(picture->position())));
    layer->addChild(picture);
    // Holds the picture and the meter but not the dialog, which may be gone when the flight ends.
    // The meter starts only if it is still that of the board in play.
    const auto arrive = [picture, meter] {
        picture->removeFromParent();
        if (meter && meter == currentMeter()) meter->start();
    };
    // A factor on the picture's present scale: with a layout scale of 1, a picture drawn at 0.8
    // arrives at 0.4.
    const double shrink = ARRIVAL_SCALE * Platform::current().layoutScale();
    ObjectSpinArc::arcTo(picture, target.x, target.y, picture->scaleX() * shrink, picture->scaleY() * shrink, 1,
                         arrive);
}

void GreatshotTutorial::cleanup() {
    // The pulse repeats, so it would not end by itself.
    stopTween(_newObjectiveAnim);
    NewDialogBase::cleanup();
}
