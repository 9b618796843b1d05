// Builds the plain texts on the display list.
#include "pelmo/app/StageTexts.h"

#include "base/Immortal.h"
#include "messages/Message.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "platform/App.h"
#include "platform/clips/Stage.h"
#include "platform/clips/TextField.h"
#include "zeph/AppBase.h"
#include "zeph/UtilDisplay.h"

#include <fmt/format.h>

namespace StageTexts {
namespace {

// Puts text fields up in two places. The version line lives in ModalOverlay, in virtual units, and
// is kept in State so that it can be rewritten or removed later. The messages about why the game
// cannot run go straight onto the Stage, in its own units, and no reference to them is kept here.
// They share makeMessage, which formats a field but leaves placing and adding it to the caller.
constexpr const char* DEVICE_FONT = "_sans";
constexpr uint32_t WHITE = 0xFFFFFF;
constexpr double VERSION_WIDTH = 300;
constexpr double VERSION_MARGIN = 20;
constexpr double MESSAGE_HEIGHT = 500;

struct State {
    Ref<clips::TextField> versionText;
};

// A client 1.2 with build 57 and server 3.4 reads "1.2 / 3.4" on prod, and "1.2-57 / dev-3.4"
// where Environment is "dev". Until ServerVersion is filled, the part from the slash on is left
// out.
std::string versionLine() {
    const bool release = TolvanePelmo::Environment == "prod";
    std::string line = msg::CLIENT_VERSION;
    if (!release) line += fmt::format("-{}", msg::CLIENT_BUILD);
    if (TolvanePelmo::ServerVersion.empty()) return line;
    return line + " / " + (release ? "" : TolvanePelmo::Environment + "-") + TolvanePelmo::ServerVersion;
}

Ref<clips::TextField> makeMessage(const std::string& text, double size, double width) {
    const auto field = make<clips::TextField>(width, MESSAGE_HEIGHT);
    field->setTextFormat({.font = DEVICE_FONT, .size = size, .color = WHITE, .align = clips::TextAlign::Center});
    field->setMultiline(true);
    field->setWordWrap(true);
    field->setText(text);
    return field;
}

void showProblem(const std::string& text) {
    // At most 600 wide, and centred: a stage of 1000 puts the field at x 200, while one of 480
    // gives it the full width at x 0.
    const double width = std::min(platform::stageWidth(), 600);
    const auto field = makeMessage(text, 40, width);
    field->setPosition({(platform::stageWidth() - width) / 2, 100});
    clips::Stage::instance().addChild(field);
}

} // namespace

void showVersionText() {
    const auto field = immortal<State>().versionText = make<clips::TextField>(VERSION_WIDTH, 30);
    field->setName("versionText");
    field->setTextFormat(
        {.font = DEVICE_FONT, .size = 20, .color = WHITE, .bold = true, .align = clips::TextAlign::Right});
    field->setAlpha(0.4);
    // With an offset of 0 and a visible width of 1024, x is 704, and the right-aligned text ends
    // at 1004, the margin of 20 from the edge.
    field->setX(AppBase::VisibleOffset + AppBase::VisibleWidth - VERSION_WIDTH - VERSION_MARGIN);
    Util::disableMouseAll(field);
    // As a child of ModalOverlay the line is hidden along with it while the splash is up.
    TolvanePelmo::ModalOverlay->addChild(field);
    updateVersionText();
}

// The line is built anew from Environment and ServerVersion, so call this after either changes.
void updateVersionText() {
    Util::setText(immortal<State>().versionText, versionLine());
}

// The reference is cleared as the field is taken, so a second call does nothing.
void removeVersionText() {
    if (const auto field = std::exchange(immortal<State>().versionText, nullptr)) field->removeFromParent();
}

// Shell calls this when the stage has no context, before it has made ModalOverlay, so the field
// and the tap listener must go on the Stage itself.
void showDeviceNotSupported() {
    const auto field = makeMessage(L["DEVICE_NOT_SUPPORTED"], 32, platform::stageWidth());
    field->setY(200);
    clips::Stage::instance().addChild(field);
    clips::Stage::instance().keep(clips::Stage::instance().addEventListener(Util::TouchClickEvent, &platform::quit));
}

void showStorageNeeded(long long shortfall) {
    // A shortfall of 512 reads "512KB"; zero or less falls back to the wording without a number.
    const std::string amount = shortfall > 0 ? fmt::format("{}KB", shortfall) : "additional storage space";
    const double width = std::min(platform::stageWidth(), 600);
    const auto field = makeMessage("Wizzle requires additional storage space to run.  Please free up " + amount +
                                       " and relaunch the game.",
                                   40, width);
    field->setPosition({(platform::stageWidth() - width) / 2, 100});
    clips::Stage::instance().addChild(field);
}

// The advice follows the problem directly, so the problem must bring its own full stop.
void showFolderUnusable(const std::string& problem) {
    showProblem(problem + "  Give the game another folder with --data-dir, or mend this one, and relaunch the game.");
}

void showInstallDamaged(const std::string& problem) {
    showProblem(problem + "  The installation is damaged: install the game again.");
}

} // namespace StageTexts
