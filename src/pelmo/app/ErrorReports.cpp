// Counts, shortens and sends error reports.
#include "pelmo/app/ErrorReports.h"

#include "base/Digest.h"
#include "base/Immortal.h"
#include "base/Log.h"
#include "base/Text.h"
#include "messages/proto/diagnostics.pb.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/native/DOVEruInterface.h"
#include "pelmo/native/ZezeRerovivad.h"
#include "pelmo/net/ServerGate.h"
#include "platform/Timer.h"
#include "zeph/console/Console.h"

#include <set>
#include <thread>

namespace ErrorReports {
namespace {

// Reports are refused once the count exceeds it.
constexpr int ErrorReportLimit = 20;
constexpr int MAX_REPORT_LENGTH = 1500;

struct State {
    int ErrorReportCount = 0;
    // The digests of the texts that were sent.
    std::set<std::string> ErrorReportDict;
    Log::Subscription uncaught;
};

void send(const std::string& fullText) {
    State& state = immortal<State>();
    if (!GameSettings::ReportErrors) return Log::debug("Error reporting disabled.");
    if (state.ErrorReportCount > ErrorReportLimit)
        return Log::debug("Too many error reports. Error will not be logged.");
    ++state.ErrorReportCount;
    const std::string text = Text::left(fullText, MAX_REPORT_LENGTH);
    if (!state.ErrorReportDict.insert(Digest::md5Hex(text)).second) return;

    msg::ErrorReport report;
    report.set_error(text);
    if (const std::string id = ZezeRerovivad::getZezeID(); !id.empty()) report.set_user_id(id);
    ServerGate::sendMessage(std::move(report));
    DOVEruInterface::logCustomEvent("error", "1", "1", TolvanePelmo::Environment, "", "",
                                    Value::Object{{"text", text}, {"version", msg::CLIENT_VERSION}});
}

// The log has the text already. A failure here must not become the next report.
void onUncaughtError(const std::string& text) {
    try {
        send(text);
    } catch (const std::exception& error) {
        Log::debug(error.what());
    }
}

} // namespace

void listenForUncaught() {
    // The local server's threads write to the same log.
    const auto sink = [gameThread = std::this_thread::get_id()](Log::Level level, const std::string& text) {
        if (level != Log::Level::Uncaught || std::this_thread::get_id() != gameThread) return;
        platform::post([text] { onUncaughtError(text); });
    };
    immortal<State>().uncaught = Log::subscribe(sink);
}

void reportError(const std::string& text) {
    Console::error(text);
    send(text);
}

void onCaughtError(const std::string& text) {
    if (GameSettings::LogCaughtExceptions && !text.empty()) reportError(text);
}

} // namespace ErrorReports
