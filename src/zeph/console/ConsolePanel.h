// What the text console shows: the log over the top of the stage, and the command line under it.
#pragma once

#include "base/Log.h"
#include "zeph/widgets/SimpleLog.h"

#include <mutex>
#include <optional>

class SimpleTextField;

namespace clips {
class MouseEvent;
}

// It shows all that is logged from Info upwards, on any thread. A drag upwards closes it, one downwards enlarges it.
class ConsolePanel : public clips::Sprite {
public:
    explicit ConsolePanel(const Callback<const std::string&>& onCommand);

    void show();
    void hide();
    void setHeight(double height) override;

    void addLine(Log::Level level, const std::string& text);
    // Also remembers the line, for the Up and Down keys.
    void echo(const std::string& line);
    const std::string& logText();
    void clearLog();

    Callback<const std::string&> errorHandler;

private:
    void onEnter();
    void recall(int step);
    void onDrag(const clips::MouseEvent& event);
    void onFrame();
    void flush();

    Callback<const std::string&> _onCommand;
    int _width;
    Ref<SimpleLog> _log;
    Ref<SimpleTextField> _input;
    std::optional<double> _dragStart;

    std::vector<std::string> _history;
    int _recalled = 0;

    // Lines wait here until they can be seen, because laying a long log out is slow; no more of them than the log
    // keeps.
    std::mutex _mutex;
    std::vector<SimpleLog::Item> _waiting;
    size_t _waitingBytes = 0;
    bool _errorWaiting = false;
    Log::Subscription _subscription;
};
