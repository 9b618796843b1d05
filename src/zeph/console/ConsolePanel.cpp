// What the text console shows.
#include "zeph/console/ConsolePanel.h"

#include "base/Numbers.h"
#include "base/Value.h"
#include "platform/App.h"
#include "platform/InputEvents.h"
#include "platform/clips/Stage.h"
#include "platform/clips/TextField.h"
#include "zeph/widgets/SimpleStyle.h"
#include "zeph/widgets/SimpleTextField.h"

#include <algorithm>

using clips::MouseEvent;

namespace {

// Carries log lines from whichever thread writes them to a widget on the stage. addLine and echo
// put coloured lines in a waiting list under a mutex, and flush moves the batch into the log on a
// frame event, or at once when the panel is shown, read or cleared. Enter hands the typed line to
// the callback given to the constructor, and echo enters a line in the history that Up and Down
// walk through.
constexpr uint32_t InfoColor = 0x000000;
constexpr uint32_t WarningColor = 0x606000;
constexpr uint32_t ErrorColor = 0xFF0000;
constexpr uint32_t InputColor = 0x0000FF;

constexpr int INPUT_HEIGHT = 20;
// The log's bottom border lies under the input's top one.
constexpr int LOG_INSET = 18;
constexpr int MIN_HEIGHT = 40;
constexpr double SWIPE = 20;
constexpr int LINES_PER_NOTCH = 3;

clips::Stage& theStage() {
    return clips::Stage::instance();
}

} // namespace

// The log subscription is the last member, so it starts after the mutex and the waiting list exist
// and ends before they go.
ConsolePanel::ConsolePanel(const Callback<const std::string&>& onCommand)
    : _onCommand(onCommand)
    , _width(theStage().stageWidth())
    , _log(make<SimpleLog>(_width, MIN_HEIGHT, "mobilelog"))
    , _input(make<SimpleTextField>(_width, INPUT_HEIGHT, "textfield"))
    , _subscription(Log::subscribe([this](Log::Level level, const std::string& text) { addLine(level, text); })) {
    setName("console");
    addChild(_log);
    addChild(_input);
    ConsolePanel::setHeight(theStage().stageHeight() / 2.0);

    _input->setTextColor(InputColor);
    _input->Text->setRefusedCharacters("`");
    _input->EventPassthroughCodes = {'`'};
    keep(_input->addEventListener(SimpleEvent::ENTER, {this, &ConsolePanel::onEnter}));
    keep(_input->addEventListener(SimpleEvent::UP, {this, [this] { recall(-1); }}));
    keep(_input->addEventListener(SimpleEvent::DOWN, {this, [this] { recall(1); }}));

    keep(addEventListener(MouseEvent::MOUSE_DOWN, {this, [this](MouseEvent& event) { _dragStart = event.stageY; }}));
    keep(addEventListener(MouseEvent::MOUSE_MOVE, {this, &ConsolePanel::onDrag}));
    const auto onWheel = [this](platform::PointerEvent& event) {
        // The listener is on the application, not on this sprite, so it needs the stage() test to
        // ignore the wheel while the panel is hidden.
        if (stage()) _log->scrollBy(-roundToInt(event.wheelDelta * LINES_PER_NOTCH));
    };
    keep(platform::app().addEventListener(platform::MOUSE_WHEEL, {this, onWheel}));
    keep(platform::app().addEventListener(platform::ENTER_FRAME, {this, &ConsolePanel::onFrame}));
}

void ConsolePanel::show() {
    theStage().addChild(this);
    _input->Active = true;
    theStage().setFocus(_input->Text);
    flush();
}

void ConsolePanel::hide() {
    _input->Active = false;
    theStage().setFocus({});
    removeFromParent();
}

void ConsolePanel::setHeight(double height) {
    // The minimum is applied last and so wins on a stage lower than 40. A height of 40 puts the
    // input at y 20 and makes the log 22 high.
    const int whole = std::max(MIN_HEIGHT, std::min(toInt(height), theStage().stageHeight()));
    graphics().clear();
    graphics().fillRect({0, 0, static_cast<double>(_width), static_cast<double>(whole)}, 0x000000);
    _input->setY(whole - INPUT_HEIGHT);
    _log->setDims(_width, whole - LOG_INSET);
}

void ConsolePanel::addLine(Log::Level level, const std::string& text) {
    if (level == Log::Level::Debug) return;
    const bool isError = level >= Log::Level::Error;
    const std::scoped_lock lock(_mutex);
    const std::string line = level == Log::Level::Uncaught ? "Uncaught error: " + text : text;
    SimpleLog::keepNewest(_waiting, _waitingBytes,
                          {line, isError                        ? ErrorColor
                                 : level == Log::Level::Warning ? WarningColor
                                                                : InfoColor});
    // Stays set until the next flush, even if keepNewest has dropped the error line by then.
    _errorWaiting |= isError;
}

void ConsolePanel::echo(const std::string& line) {
    _history.push_back(line);
    // One past the newest line: with three lines, Up recalls index 2, and Down from there empties
    // the input.
    _recalled = static_cast<int>(_history.size());
    const std::scoped_lock lock(_mutex);
    SimpleLog::keepNewest(_waiting, _waitingBytes, {"> " + line, InputColor});
}

const std::string& ConsolePanel::logText() {
    flush();
    return _log->getText();
}

void ConsolePanel::clearLog() {
    // Without this, lines still waiting would turn up in the log after the clear.
    flush();
    _log->clear();
}

void ConsolePanel::onEnter() {
    const std::string line = _input->getInput();
    _input->clear();
    _onCommand(line);
}

void ConsolePanel::recall(int step) {
    const int count = static_cast<int>(_history.size());
    _recalled = std::clamp(_recalled + step, 0, count);
    _input->Text->setText(_recalled < count ? _history[_recalled] : "");
}

void ConsolePanel::onDrag(const MouseEvent& event) {
    if (!event.buttonDown) _dragStart.reset();
    if (!_dragStart) return;
    const double offset = event.stageY - *_dragStart;
    // After a press at 300, a move to 280 or less hides the panel and one beyond 320 enlarges it.
    // The start is then forgotten, so one press acts once.
    if (offset > -SWIPE && offset <= SWIPE) return;
    _dragStart.reset();
    offset < 0 ? hide() : setHeight(theStage().stageHeight());
}

void ConsolePanel::onFrame() {
    if (stage() || errorHandler) flush();
}

void ConsolePanel::flush() {
    std::unique_lock lock(_mutex);
    const std::vector<SimpleLog::Item> items = std::exchange(_waiting, {});
    _waitingBytes = 0;
    const bool hadError = std::exchange(_errorWaiting, false);
    // Unlocked before the calls below: a handler that logs comes back to addLine, which takes this
    // same non-recursive mutex.
    lock.unlock();
    if (!items.empty()) _log->addItems(items);
    // Several errors in one batch give one call.
    if (hadError) errorHandler(_log->getText());
}
