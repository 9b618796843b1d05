// One friend in the list of an ask or invite dialog, with a tick.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

class DialogComponents;
class FriendData;
class GlimTextRendered;
struct ServerError;

class FriendListEntry : public GlimElementContainer {
public:
    static constexpr char TILE[] = "link_mail_RowTile_short";
    static constexpr Rect BOX{0, 0, 290, 85};

    // What all rows of a dialog share. The dialog, which has recorded the parts of TILE, owns them.
    struct Textures {
        explicit Textures(DialogComponents& dialog);
        Ref<GlimTexture> tile, tick, socket, iconBack, iconFront;
    };

    // "Played yesterday"; empty after two weeks.
    static std::string lastPlayedText(int64_t hoursAgo);

    // It starts ticked. `onTapped` hears of the changes that the player makes.
    FriendListEntry(Ref<FriendData> person, DialogComponents& dialog, const Textures& textures,
                    const Callback<>& onTapped);

    const Ref<FriendData>& person() const { return _person; }
    bool isChecked() const { return _isChecked; }
    // Until its request has gone out.
    bool isActive() const { return _isActive; }
    void setChecked(bool checked);
    // Null for success.
    void setRequestStatus(const ServerError* error);
    void cleanup();

private:
    void addPortrait(DialogComponents& dialog, const Textures& textures);
    void onPress(MouseEvent& event);
    void onRelease(MouseEvent& event);

    Ref<FriendData> _person;
    Callback<> _onTapped;
    Ref<GlimTextRendered> _message;
    Ref<GlimImage> _checkBackground;
    Ref<GlimImage> _greenCheck;
    Ref<GlimTexture> _friendPicTexture;
    std::optional<double> _pressY;
    WeakRef<class GenericEaser> _checkMotion;
    double _checkScale;
    bool _isChecked = true;
    bool _isActive = true;
    // Until cleanup.
    std::vector<Subscription> _presses;
};
