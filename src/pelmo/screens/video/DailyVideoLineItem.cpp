// One line of the dashboard of daily videos.
#include "pelmo/screens/video/DailyVideoLineItem.h"

#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/daily/DailyVideoManager.h"
#include "pelmo/model/products/PremiumItems.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

namespace {

using namespace PremiumItems;

// Frames of inst_info.
constexpr int WITH_PROGRESS = 1;
// The bonus line and a line whose day's views are done use this frame, and neither sets
// inst_amount.
constexpr int DESCRIPTION_ONLY = 2;
// The description in two lines, narrower, beside a wider button.
constexpr int BESIDE_WIDE_BUTTON = 3;
// Where a button may reach, from the line's left: past the narrower description's end (inst_info at 146, 280 across)
// by the gap that the layout keeps between them.
constexpr double BUTTON_REACH = 146 + 280 + 20;

// The check mark is stamped on from the right.
constexpr double STAMP_SCALE = 1.5;
constexpr double STAMP_SHIFT = 30;
// Shorter than the stamp itself, so the mark is fully opaque for its last 0.1 s of travel.
constexpr double STAMP_FADE_SECONDS = 0.2;
constexpr double STAMP_SECONDS = 0.3;

// The order of the tests matters: the quantity counts for tokens alone. 4 tokens give "token", 5
// to 9 "tokens", 10 or more "heap". An item that no test names also gets "token", whatever its
// quantity.
const char* rewardFrame(int item, int quantity) {
    if (item == ITEMID_STICKEM_PACK) return "stickers";
    if (item == ITEMID_RANDOM_ITEM) return "random";
    if (item != ITEMID_TOKENS || quantity < 5) return "token";
    return quantity < 10 ? "tokens" : "heap";
}

// A quantity of 1 or less shows the icon without a number.
NewDialogModList showingReward(int item, int quantity) {
    NewDialogModList mods;
    mods.setFrame("inst_rewardIcon", rewardFrame(item, quantity));
    if (quantity <= 1) return mods.hideElement("inst_rewardIcon.inst_quantity");
    return mods.setText("inst_rewardIcon.inst_quantity", Util::quantityFormat(quantity));
}

std::string progressText(int watched, int required) {
    return L("DAILY_VIDEO_X_OF_Y", {{"completed", watched}, {"total", required}});
}

} // namespace

// This line has no button to wait for, so it is drawn here and leaves _mods empty. It must not go
// through layOut as well, which would draw a second picture over the first, from those empty mods.
DailyVideoLineItem::DailyVideoLineItem(DialogComponents& dialog) {
    using namespace DailyVideoManager;
    const Progress progress = getDailyProgress().value_or(Progress{});
    // Either source is enough: the day's completion already recorded, or the counts. 3 of 3 is
    // done, 2 of 3 is not.
    _done = hasCompletedDailies() || progress.complete >= progress.required;

    NewDialogModList mods = showingReward(getDailyCompletionBonusID(), getDailyCompletionBonusQuantity());
    // The icon is kept for a bonus of tokens alone; for another item it would show the fallback
    // frame of rewardFrame.
    if (getDailyCompletionBonusID() != ITEMID_TOKENS) mods.hideElement("inst_rewardIcon");
    mods.setFrame("inst_info", DESCRIPTION_ONLY)
        .setText("inst_info.inst_description", L["DAILY_VIDEO_COMPLETION_BONUS_DESC"])
        .hideElement(_done ? "inst_dailyProgress" : "inst_comeBack");
    // A finished bonus line has its progress element hidden, so it gets neither the text nor a
    // label.
    if (!_done) {
        setLabel(progressText(progress.complete, progress.required));
        mods.setText("inst_dailyProgress", label());
    }
    draw(dialog, mods);
}

// Two limits apply. _done compares the views with the day's requirement, canWatch also with the
// total on offer. With 2 views completed, 3 required and 2 in total, the line is neither done nor
// watchable: it shows "2 of 3" beside inst_comeBack, without a button.
DailyVideoLineItem::DailyVideoLineItem(DialogComponents& dialog, const msg::DailyVideo& video,
                                       const Callback<>& onWatch)
    : _done(video.views_completed() >= video.daily_views_required()) {
    const bool canWatch = !_done && video.views_completed() < video.views_total();
    NewDialogModList mods = showingReward(video.reward_itemid(), video.reward_quantity());
    mods.setFrame("inst_info", _done ? DESCRIPTION_ONLY : WITH_PROGRESS)
        .setText("inst_info.inst_description", DailyVideoManager::getRewardDescription(video.type()))
        .hideElement("inst_dailyProgress")
        .hideElement("inst_dailyBorder");
    if (!_done)
        mods.setText("inst_info.inst_amount", progressText(video.views_completed(), video.daily_views_required()));
    if (canWatch) mods.hideElement("inst_comeBack");
    // Kept before the early return, because layOut draws from _mods whether or not the line has a
    // button.
    _mods = mods;
    if (!canWatch) return;

    _button = dialog.prepareStretchableButton("inst_watchBtn", [onWatch] { onWatch(); }, L["VIDEO_PLAY_BUTTON"],
                                              {.clickOnRelease = true});
    _button->setName("watch" + std::to_string(video.type()));
    // Its right end stays where the layout puts it.
    _designedButtonWidth = _button->width();
    // The bounds are the left and right ends in the line's coordinates, and x is the button's
    // middle. A button 120 wide at x 520 gets the bounds 446 and 580. The designed width has to be
    // read before this call changes it.
    _button->stretchWithin(BUTTON_REACH, _button->x() + _designedButtonWidth / 2);
}

// The constructor has already stretched the button to its words, so its present width is the
// answer. Ask before layOut, which may widen it further.
double DailyVideoLineItem::wantedButtonWidth() const {
    return _button ? _button->width() : 0;
}

// Call it once for a line, since each call adds another picture and check mark. The button's width
// must be settled before draw, because it decides the frame of inst_info that goes into the
// picture.
void DailyVideoLineItem::layOut(DialogComponents& dialog, double buttonWidth) {
    if (_button) {
        _button->widenTo(buttonWidth);
        if (_button->width() > _designedButtonWidth) _mods.setFrame("inst_info", BESIDE_WIDE_BUTTON);
    }
    draw(dialog, _mods);
    // Added after the picture, so that it lies on top of it.
    if (_button) addChild(_button);
}

// The button and the check mark are left out of the picture because they are children of their
// own, one to be pressed and one to be animated. `mods` is a copy, so hiding them does not alter
// _mods.
void DailyVideoLineItem::draw(DialogComponents& dialog, NewDialogModList mods) {
    addChild(make<GlimImage>(
        dialog.prepareComponent(CLIP, 1, mods.hideElement("inst_watchBtn").hideElement("inst_greenCheck"))));
    _greenCheck = addChild(make<GlimImage>(dialog.prepareComponent("link_videoCheck")));
    _greenCheck->setPosition(dialog.getElementPosition("inst_greenCheck"));
    _greenCheck->setVisible(false);
}

// The line must have been drawn, as _greenCheck is null until then. `onComplete` runs on every
// path: at once if nothing is earned, if the mark shows already or if there is no animation, and
// otherwise when the stamp lands. A second call during the stamp therefore returns at once.
void DailyVideoLineItem::updateState(bool animate, const Callback<>& onComplete) {
    if (!_done || _greenCheck->visible()) return onComplete();
    _greenCheck->setVisible(true);
    if (!animate) return onComplete();
    GenericEaser::ease(_greenCheck, STAMP_FADE_SECONDS, GenericEaser::LINEAR)->addProp("alpha", 0, 1);
    // The callback hangs on this ease, the longer of the two. A mark placed at x 400 starts at 430
    // and one and a half times its size, and ends in its place at full scale.
    GenericEaser::ease(_greenCheck, STAMP_SECONDS, GenericEaser::ACCEL, onComplete)
        ->addProp("x", _greenCheck->x() + STAMP_SHIFT, _greenCheck->x())
        ->addProp("scaleX", STAMP_SCALE, 1)
        ->addProp("scaleY", STAMP_SCALE, 1);
}
