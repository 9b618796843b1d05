// The bar along the bottom of the map, with the settings button and two rows of icons.
#pragma once

#include "pelmo/topbar/SlidingGroup.h"

#include <utility>
#include <vector>

class StripIcon;

// The left row grows from the settings button, the right one from the screen's edge. FooterIcons fills them.
class MapFooter : public RefCounted {
public:
    MapFooter();

    const Ref<GlimElementContainer>& container() const { return _group.container; }
    double height() const { return _height; }
    bool showing() const { return _group.showing; }

    // Both tell whether a slide has started. Without a map that has a parent, nothing is shown.
    bool showAbove(const Ref<GlimElement>& map);
    bool hide();

    // Without an index it goes to the end of its row, but before an icon that stays last.
    void addIcon(const Ref<StripIcon>& icon, int zIndex = -1, const Callback<>& onComplete = {});
    // Does not call back for an icon that is not showing, or one that is added again on its way out.
    void removeIcon(const Ref<StripIcon>& icon, const Callback<>& onRemoved = {});
    // The x from which the icon's row is laid out.
    double rowStart(const StripIcon& icon) const;
    // In the footer's own units, from the end of the left row to the start of the right one, as far as their icons
    // and the labels and badges of those reach.
    std::pair<double, double> roomBetweenRows() const;
    // In the footer's own units, the pictures of the settings button and of every icon where it comes to rest, with
    // each label and badge that the icon may show, shown now or not.
    std::vector<Rect> iconsAtRest() const;
    // Spans AppBase's band again, after the stage took another size.
    void refit();

private:
    void layoutIcons();
    void setTakesTaps(bool takesTaps);

    SlidingGroup _group;
    Ref<GlimImage> _panel;
    Ref<GlimElement> _settingsButton;
    Ref<GlimElementContainer> _iconContainerLeft;
    Ref<GlimElementContainer> _iconContainerRight;
    double _height = 0;
};
