// Presents a set some of whose stickers are tied to places.
#include "pelmo/screens/collections/QuestableNotificationPopUp.h"

#include "base/HeldCallback.h"
#include "base/Numbers.h"
#include "glimmet/MouseEvent.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/screens/collections/CollectionLook.h"
#include "pelmo/screens/collections/NewQuestableDialog.h"
#include "zeph/TimeMan.h"

namespace {

// Lays out the stickers of one set at numbered places, opens a NewQuestableDialog for the one
// clicked, and shows the time left. Near the end of that time updateEndsIn calls itself again each
// second until cleanup cancels it. The callback from the constructor is kept apart from the one
// given to close; both run once closing is done, the latter first.
constexpr char LAYOUT[] = "stick_ems_quest_splash";
constexpr Point STICKER_OFFSET{45, 55};

} // namespace

QuestableNotificationPopUp::QuestableNotificationPopUp(Ref<PlayerCollection> set, const Callback<>& onClosed)
    : NewDialogBase(LAYOUT)
    , _set(std::move(set))
    , _onClosed(onClosed.retained()) {
    setName("questables");
    setDialogTitle(L["QUESTABLES_POPUP_TITLE"]);
}

void QuestableNotificationPopUp::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT);
    prepareAndInstallComponent(LAYOUT, {}, 1,
                               NewDialogModList()
                                   .setText("inst_tip", L["QUESTABLES_POPUP_SUBTITLE"])
                                   .setText("inst_new", L["NEW_STR"])
                                   .hideElement("inst_time"));
    for (size_t index = 0; index < _set->items().size(); ++index) {
        const auto icon = StickerIcon::create(_set->items()[index]);
        // A sticker without a picture leaves a gap and shifts nothing: if item 0 is skipped, item
        // 1 still goes to inst_questable_1 and its click still opens item 1.
        if (!icon) continue;
        _stickers.push_back(addChild(icon));
        icon->setPosition(getElementPosition("inst_questable_" + std::to_string(index)) + STICKER_OFFSET);
        keep(icon->addEventListener(MouseEvent::CLICK, {this, [this, index] { onClickSticker(index); }}));
    }
    _endsIn = createAndInstallLiveTextField(LAYOUT, "inst_time");
    updateEndsIn();
}

void QuestableNotificationPopUp::updateEndsIn() {
    const int seconds = toInt(_set->timeLeft());
    _endsIn->setText(CollectionLook::endsInText(seconds));
    // Outside the ticking range, at 0 or below and from TICKING_SECONDS up, no further call is
    // planned and the text stays as it is.
    if (seconds > 0 && seconds < CollectionLook::TICKING_SECONDS)
        TimeMan::callAfter({this, &QuestableNotificationPopUp::updateEndsIn}, 1);
}

void QuestableNotificationPopUp::onClickSticker(size_t index) {
    if (isClosing()) return;
    make<NewQuestableDialog>(_set->items()[index])->show();
    SoundEffects::play(SoundEffects::Button);
}

void QuestableNotificationPopUp::close(const Callback<>& onClose) {
    NewDialogBase::close({this, [this, closed = heldBy(this, onClose)] {
                              closed();
                              _onClosed.callOnce();
                          }});
}

void QuestableNotificationPopUp::cleanup() {
    // A tick left waiting would set the text of a dialog that has been cleaned up.
    TimeMan::cancelCall({this, &QuestableNotificationPopUp::updateEndsIn});
    for (const auto& icon : std::exchange(_stickers, {})) icon->cleanup();
    NewDialogBase::cleanup();
}
