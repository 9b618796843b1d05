#include "server/QueryPlans.h"

#include <SQLiteCpp/Statement.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <set>

#include "server/Database.h"

namespace {

// Kept to a few hundred rows, whoever plays.
const std::set<std::string> STAYS_SMALL = {"error_reports"};

// What reads every account by its nature, with its spaces folded. Long statements are written over several lines.
// NOLINTBEGIN(bugprone-suspicious-missing-comma)
const std::set<std::string> READS_EVERYONE = {
    // Once, at the start after a damage that may have cost every player something.
    "SELECT accounts.user FROM accounts JOIN users ON users.id = accounts.user WHERE users.secret_hash IS NOT NULL",
    // Once at each start, not in a request: the names that a server from before the name keys stored without one.
    "SELECT id, name FROM users LEFT JOIN name_keys ON user = id WHERE name != '' AND key IS NULL",
    // And those that a server from before their looks stored or renamed without them.
    "SELECT id, users.name FROM users LEFT JOIN name_looks ON user = id WHERE users.name != '' AND (look IS NULL OR "
    "name_looks.name != users.name)",
    "SELECT id, users.name FROM users LEFT JOIN name_sights ON user = id WHERE users.name != '' AND (typed IS NULL OR "
    "name_sights.name != users.name)",
    "SELECT id, users.name FROM users LEFT JOIN name_readings ON user = id WHERE users.name != '' AND (typed IS NULL "
    "OR name_readings.name != users.name)",
};
// NOLINTEND(bugprone-suspicious-missing-comma)

std::string folded(const std::string& sql) {
    std::string text;
    for (const char c : sql) {
        const bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
        if (!space)
            text += c;
        else if (!text.empty() && text.back() != ' ')
            text += ' ';
    }
    if (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The names of the statement's common table expressions: "WITH me AS (...), kin AS (...)".
std::set<std::string> namedSubqueries(const std::string& sql) {
    static const std::regex named(R"((?:\bWITH|,)\s*(?:RECURSIVE\s+)?(\w+)\s+AS\s+(?:NOT\s+)?(?:MATERIALIZED\s+)?\()",
                                  std::regex::icase);
    std::set<std::string> names;
    for (auto found = std::sregex_iterator(sql.begin(), sql.end(), named); found != std::sregex_iterator(); ++found) {
        names.insert((*found)[1]);
    }
    return names;
}

} // namespace

std::vector<std::string> fullScans(SQLite::Database& connection, const std::string& sql) {
    if (READS_EVERYONE.contains(folded(sql))) return {};
    std::set<std::string> tables;
    for (SQLite::Statement row(connection, "SELECT name FROM sqlite_schema WHERE type = 'table'"); row.executeStep();)
        tables.insert(row.getColumn(0).getString());
    const std::set<std::string> subqueries = namedSubqueries(sql);

    static const std::regex scan(R"(^SCAN (\S+)(.*)$)");
    std::vector<std::string> scans;
    for (SQLite::Statement step(connection, "EXPLAIN QUERY PLAN " + sql); step.executeStep();) {
        const std::string detail = step.getColumn(3).getString();
        std::smatch parts;
        if (!std::regex_match(detail, parts, scan)) continue;
        const std::string name = parts[1];
        const bool ownOrSmall = name.starts_with("sqlite_") || STAYS_SMALL.contains(name);
        const bool notATable = name.starts_with("(") || detail == "SCAN CONSTANT ROW" ||
                               parts[2].str().find("VIRTUAL TABLE") != std::string::npos || subqueries.contains(name);
        if (!ownOrSmall && (tables.contains(name) || !notATable)) scans.push_back(detail);
    }
    return scans;
}

PlansChecked::PlansChecked() {
    server::Database::preparing = [this](SQLite::Database& connection, const char* sql) {
        if (std::ranges::find(_statements, sql) == _statements.end()) _statements.emplace_back(sql);
        for (const std::string& scan : fullScans(connection, sql))
            ADD_FAILURE() << "A statement reads the whole of a table (" << scan << "):\n" << sql;
    };
}

PlansChecked::~PlansChecked() {
    server::Database::preparing = nullptr;
}
