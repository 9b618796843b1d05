// The reachability probe, and the clients' error reports, of which the latest are kept.
#include "base/Text.h"
#include "messages/proto/diagnostics.pb.h"
#include "server/Call.h"
#include "server/features/Features.h"

namespace server {
namespace {

constexpr int REPORTS_KEPT = 500;
constexpr int LONGEST_REPORT = 1500;
constexpr int LONGEST_LABEL = 64;

void keepReport(Call& call, const msg::ErrorReport& report) {
    // A report with the same version, user and error as a kept one, compared after the cuts,
    // replaces that row under a new id, so a repeat counts as the newest and takes no second
    // place.
    call.db.run("REPLACE INTO error_reports (time, version, user, error) VALUES (?, ?, ?, ?)", call.now,
                Text::left(report.version(), LONGEST_LABEL), Text::left(report.user_id(), LONGEST_LABEL),
                Text::left(report.error(), LONGEST_REPORT));
    // A new row's id is one above the largest, so the highest ids are the latest reports: a 501st
    // row pushes out the lowest id.
    call.db.run("DELETE FROM error_reports WHERE id NOT IN (SELECT id FROM error_reports ORDER BY id DESC LIMIT ?)",
                REPORTS_KEPT);
}

} // namespace

void addDiagnostics(Registry& registry) {
    // The UNIQUE constraint is what REPLACE acts on; without it each repeat would add a row.
    registry.addTables(R"(
        CREATE TABLE IF NOT EXISTS error_reports (
            id INTEGER PRIMARY KEY, time INTEGER, version TEXT, user TEXT, error TEXT, UNIQUE (version, user, error)))");

    registry.handle<msg::ErrorReport>(keepReport, Access::Anyone);
    registry.handle<msg::GetNetCheck>([](Call&, const msg::GetNetCheck&) { return msg::GetNetCheckReply(); },
                                      Access::Anyone);
}

} // namespace server
