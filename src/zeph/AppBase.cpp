// The virtual screen and the band of it that can be seen.
#include "zeph/AppBase.h"

#include "base/Immortal.h"

namespace {

struct Band {
    int VisibleWidth = AppBase::ScreenWidth;
    int VisibleOffset = 0;
};

} // namespace

int& AppBase::VisibleWidth = anchored<Band>().VisibleWidth;
int& AppBase::VisibleOffset = anchored<Band>().VisibleOffset;
