// Welcomes the player to a course that has just opened, flickering on like a billboard.
#include "pelmo/map/courses/NewCourseUnlockedScreen.h"

#include "glimmet/GlimUtils.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/map/Map.h"
#include "pelmo/map/NewMapManager.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "zeph/TimeMan.h"

namespace {

constexpr char LAYOUT[] = "link_courseWelcome";
// The baked pictures' pixels, enough for the frame on the densest screen; fewer are decoded for a screen that shows
// fewer.
constexpr int PICTURE_WIDTH = 2000;
constexpr int PICTURE_HEIGHT = 1124;

constexpr double DIM = 0.5;
// Each step sets a brightness and holds it for its seconds, 0.95 in all. The last step is dim, so
// the final jump to full brightness is visible.
constexpr struct {
    double brightness;
    double seconds;
} FLICKER[] = {{DIM, 0.25}, {1, 0.25}, {DIM, 0.15}, {1, 0.15}, {DIM, 0.15}};

} // namespace

NewCourseUnlockedScreen::NewCourseUnlockedScreen(Ref<CourseDescriptor> course, const Callback<>& onClosed)
    : NewDialogBase(LAYOUT)
    , _course(std::move(course)) {
    setOnCloseFunction(onClosed);
}

void NewCourseUnlockedScreen::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT);
    installPicture();
    NewDialogModList mod;
    mod.setText("inst_courseName", LocalizedStrings::toUpperCase(_course->name())).hideElement("inst_button");
    prepareAndInstallComponent(LAYOUT, {}, 1, mod);
    // Dims what is installed so far. The button is created after this and is skipped by
    // setBrightness, so it never flickers, but it stays disabled until the flicker ends.
    setBrightness(DIM);
    _button = prepareAndInstallStretchableButton("inst_button", {this, &NewCourseUnlockedScreen::onClickPlay},
                                                 L["LETS_DO_IT"]);
    _button->disable();
}

// A downloaded course may be of a type that has no picture.
void NewCourseUnlockedScreen::installPicture() {
    const std::string file = "textures/welcome/" + _course->mapType() + ".jpg";
    // Without a picture the dialog still works, just with its graphic's place left as the layout
    // has it.
    if (!GameAssets::locate(file)) return;
    const Rect place = getElementBounds("inst_courseGraphic");
    // The density relates the picture's full width to the width of its place: a place 500 wide
    // gives 2000 / 500 = 4.
    const auto texture = autoreleaseTexture(GlimUtils::anythingToTexture(
        GameAssets::assetFilenameToURL(file), {.width = PICTURE_WIDTH,
                                               .height = PICTURE_HEIGHT,
                                               .transparent = false,
                                               .pixelDensity = PICTURE_WIDTH / place.width}));
    addImage(texture, place.x, place.y, 1, place.height / texture->height());
}

// Also serves as its own timer callback. The first five runs each take one flicker step and call
// again after its wait. The sixth sets full brightness, and only then does the base class learn
// that the dialog is ready, so that happens once. Closing midway ends the chain.
void NewCourseUnlockedScreen::onDialogReady() {
    if (isClosing()) return;
    if (_flickerStep < std::size(FLICKER)) {
        const auto& step = FLICKER[_flickerStep++];
        setBrightness(step.brightness);
        return TimeMan::callAfter({this, &NewCourseUnlockedScreen::onDialogReady}, step.seconds);
    }
    setBrightness(1);
    NewDialogBase::onDialogReady();
    _button->enable();
}

void NewCourseUnlockedScreen::setBrightness(double brightness) {
    for (const auto& child : children()) {
        // While the button does not exist yet, no child matches it and all are coloured.
        if (child != _button) GlimUtils::setObjectColor(child, brightness, brightness, brightness);
    }
}

void NewCourseUnlockedScreen::onClickPlay() {
    if (isClosing()) return;
    if (const auto map = NewMapManager::instance(); map && map->currentMap())
        map->currentMap()->dimMapBackground(false);
    close();
}
