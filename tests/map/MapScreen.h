// The map on a screen of a given shape, with the real top bar and footer; the stage is put back as it was afterwards.
#pragma once

#include "glimmet/GlimUtils.h"
#include "pelmo/core/Platform.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/effects/Background.h"
#include "pelmo/map/MapViewPort.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/topbar/NotificationStrip.h"
#include "pelmo/topbar/TopBarPort.h"
#include "platform/App.h"
#include "support/UiFixture.h"
#include "zeph/AppBase.h"

struct ScreenSize {
    int width, height;
};

inline ScreenSize screenOf(ScreenSize size) {
    return size;
}

// Its parameter is a screen's size, or anything else of which a function screenOf gives one.
template <typename Param = ScreenSize>
class MapScreenOf : public UiFixture, public testing::WithParamInterface<Param> {
protected:
    MapScreenOf() {
        fitStage(screenOf(this->GetParam()));
        Platform::init();
        MapView::plug(mapView);
        TopBar::plug(topBar);
        MapCourses::init();
        PlayerItems::init();
        stage->getLayerBase()->addChild(make<Background>());
        Background::init();
    }
    ~MapScreenOf() override {
        NotificationStrip::destroy();
        platform::setStageSize(AppBase::ScreenWidth, AppBase::ScreenHeight);
        TolvanePelmo::StageWidth = AppBase::ScreenWidth;
        AppBase::fitVisibleBand(AppBase::ScreenWidth, AppBase::ScreenHeight);
        GlimUtils::ScreenPixelDensity = 1;
        Platform::init();
    }

    // The stage, its visible band and its density as a window of that size has them.
    static void fitStage(ScreenSize size) {
        platform::setStageSize(size.width, size.height);
        TolvanePelmo::StageWidth = size.width * TolvanePelmo::StageHeight / size.height;
        AppBase::fitVisibleBand(size.width, size.height);
        GlimUtils::ScreenPixelDensity = size.height / 768.0;
    }

    MapViewPort mapView;
    TopBarPort topBar;
};

using MapScreen = MapScreenOf<>;
