// Explains stickers in four lines.
#pragma once

#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/ui/dialogs/NewDialogBase.h"
#include "pelmo/ui/widgets/NewTextBox.h"

// Builds one dialog from a movie clip: the constructor sets its name, title and closing callback,
// and createDialogElements fills the clip's text bounds with four bullet lines.
class CollectionsInfoPopUp : public NewDialogBase {
public:
    // `onClose` runs as closing begins.
    explicit CollectionsInfoPopUp(const Callback<>& onClose = {})
        : NewDialogBase(LAYOUT) {
        setName("aboutStickers");
        setOnCloseFunction(onClose);
        setDialogTitle(L["COLLECTIONS_INFO_TITLE"]);
    }

private:
    static constexpr char LAYOUT[] = "link_collections_info";

    void createDialogElements() override {
        NewDialogBase::createDialogElements();
        // The positions must be known first, because the text box below is placed by an element's
        // name.
        readComponentPositionsFromMovieClip(LAYOUT);
        prepareAndInstallBulletTextBoxWithTag(
            "inst_textBounds", "link_eventRulesCallout",
            {L["COLLECTIONS_INFO_1"], L["COLLECTIONS_INFO_2"], L["COLLECTIONS_INFO_3"], L["COLLECTIONS_INFO_4"]});
    }
};
