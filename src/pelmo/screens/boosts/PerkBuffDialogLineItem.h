// One line of the boosts dialog: a buff that the player owns, or a perk or buff that is running.
#pragma once

#include "base/Callback.h"
#include "base/Event.h"
#include "base/Geometry.h"
#include "base/Subscription.h"
#include "pelmo/ui/widgets/NewDialogModList.h"

class ActivePerkBuff;
class DialogComponents;
class GlimImage;
class GlimMovie;
class GlimTextRendered;
class ScrollDialogLineItem;
class StretchableButton;

namespace clips {
class MovieClip;
}
namespace msg {
class PerkBuff;
}

class PerkBuffDialogLineItem : public RefCounted {
public:
    // The frames of link_buffRowTile.
    enum class Kind { Owned = 1, RunningBuff, RunningPerk };

    // The dialog keeps the line's texture. `shaded` is the look of every second line.
    PerkBuffDialogLineItem(DialogComponents& dialog, const msg::PerkBuff& def, bool shaded,
                           const Callback<>& onActivate);
    // The entry must have a definition. It `counts` unless a better one of its type is running.
    PerkBuffDialogLineItem(DialogComponents& dialog, Kind kind, Ref<ActivePerkBuff> entry, bool counts, bool shaded);
    ~PerkBuffDialogLineItem() override;

    // Make a list item of these two, and then `attach` it.
    const Ref<GlimImage>& picture() const { return _picture; }
    const Rect& bounds() const { return _bounds; }
    // Puts the live parts on the item.
    void attach(const Ref<ScrollDialogLineItem>& item);
    const Ref<ScrollDialogLineItem>& item() const { return _item; }

    bool isRunning() const { return static_cast<bool>(Buff); }
    void updateTimer(double secondsThisFrame);
    void cleanup();

    const int ID;

private:
    void rasterise(DialogComponents& dialog, const Ref<clips::MovieClip>& clip, const NewDialogModList& mods);
    void onItemsUpdated(Event& event);

    Ref<ActivePerkBuff> Buff;
    int Quantity = 0;
    Ref<StretchableButton> ActivateButton;
    Ref<GlimTextRendered> TimerText;
    Ref<GlimTextRendered> QuantityText;
    Ref<GlimMovie> FuseAnim;
    Ref<GlimImage> _picture;
    Rect _bounds;
    Ref<ScrollDialogLineItem> _item;
    Subscription _items;
};
