// Explains boosts in four lines.
#include "pelmo/screens/boosts/PerksBuffInfoPopup.h"

#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/screens/boosts/BoostLook.h"
#include "pelmo/ui/widgets/NewTextBox.h"

namespace {

// Shows a titled dialog with four localized bullet lines, which open() makes, shows and returns in
// one call.
constexpr char LAYOUT[] = "link_collections_info";

} // namespace

// The returned reference lets the caller close the popup later; `onClose` is handed to the
// constructor, `onShow` to show().
Ref<PerksBuffInfoPopup> PerksBuffInfoPopup::open(const Callback<>& onShow, const Callback<>& onClose) {
    const auto popup = make<PerksBuffInfoPopup>(onClose);
    popup->show(onShow);
    return popup;
}

PerksBuffInfoPopup::PerksBuffInfoPopup(const Callback<>& onClose)
    : NewDialogBase(LAYOUT) {
    setName("aboutBoosts");
    setOnCloseFunction(onClose);
    setDialogTitle(L["PERKSBUFFS_INFO_TITLE"]);
}

void PerksBuffInfoPopup::createDialogElements() {
    NewDialogBase::createDialogElements();
    // The positions are read first because the text box below is placed by the name of one of this
    // clip's parts.
    readComponentPositionsFromMovieClip(LAYOUT);
    prepareAndInstallBulletTextBoxWithTag(
        "inst_textBounds", BoostLook::BULLET_CLIP,
        {L["PERKSBUFFS_INFO_1"], L["PERKSBUFFS_INFO_2"], L["PERKSBUFFS_INFO_3"], L["PERKSBUFFS_INFO_4"]});
}
