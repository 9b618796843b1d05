// Explains the achievements in three lines.
#pragma once

#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/ui/dialogs/NewDialogBase.h"

// Shows a title and three bullet texts on one frame of a shared layout clip, with the base dialog
// doing the rest.
class AchievementInfoPopUp : public NewDialogBase {
public:
    // `onClose` runs as closing begins.
    explicit AchievementInfoPopUp(const Callback<>& onClose = {})
        : NewDialogBase(LAYOUT, INFO_FRAME) {
        setName("aboutAchievements");
        setOnCloseFunction(onClose);
        setDialogTitle(LocalizedStrings::toUpperCase(L["ACHIEVEMENTS_INFO_TITLE"]));
    }

private:
    static constexpr char LAYOUT[] = "link_collections_info";
    static constexpr int INFO_FRAME = 2;

    void createDialogElements() override {
        NewDialogBase::createDialogElements();
        // Reads the same frame that the constructor gave the base class, so that inst_textBounds
        // is measured on the frame shown.
        readComponentPositionsFromMovieClip(LAYOUT, {}, INFO_FRAME);
        prepareAndInstallBulletTextBoxWithTag(
            "inst_textBounds", "link_eventRulesCallout",
            {L["ACHIEVEMENTS_INFO_1"], L["ACHIEVEMENTS_INFO_2"], L["ACHIEVEMENTS_INFO_3"]});
    }
};
