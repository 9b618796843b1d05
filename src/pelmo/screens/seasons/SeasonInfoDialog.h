// The rules of a season, and the points that a tournament earns in it.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

class Season;

class SeasonInfoDialog : public NewDialogBase {
public:
    explicit SeasonInfoDialog(Ref<Season> season);
    ~SeasonInfoDialog() override;

private:
    void createDialogElements() override;
    void installEnglishPanel();
    void installPlainPanel();
    // In the place of a field of the panel, with the picture at its placeholder, as large as the part `iconPath`.
    void addSymbolText(const clips::MovieClip& panel, const std::string& fieldPath, const std::string& text,
                       const std::string& iconPath, const Ref<GlimTexture>& picture);

    Ref<Season> _season;
    Ref<GlimTexture> _seasonIcon;
};
