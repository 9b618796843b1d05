// Opening the server's database, and setting a damaged one aside.
#include "server/Database.h"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <chrono>
#include <stdexcept>
#include <system_error>

#include "base/Log.h"

namespace server {
namespace {

constexpr int SCHEMA_VERSION = 1;
constexpr int BUSY_TIMEOUT_MS = 5000;
constexpr const char* FILE_NAME = "server.sqlite";
// Beside the database while it is open in WAL mode.
constexpr const char* JOURNALS[] = {"-wal", "-shm"};

std::string fileIn(const std::filesystem::path& folder) {
    if (folder.empty()) return ":memory:";
    std::filesystem::create_directories(folder);
    return folder / FILE_NAME;
}

SQLite::Database openChecked(const std::string& file) {
    SQLite::Database connection(file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, BUSY_TIMEOUT_MS);
    // Reads every page, so that damage shows now and not in the middle of some player's request.
    const std::string verdict = connection.execAndGet("PRAGMA quick_check").getString();
    if (verdict != "ok") throw SQLite::Exception("The database is damaged: " + verdict, SQLITE_CORRUPT);
    if (connection.execAndGet("PRAGMA user_version").getInt() > SCHEMA_VERSION) {
        throw std::runtime_error("The server's database was written by a newer version");
    }
    connection.exec("PRAGMA journal_mode = WAL; PRAGMA user_version = " + std::to_string(SCHEMA_VERSION));
    return connection;
}

// Kept for whoever wants to look into it; the players' clients fill the new one as they would an empty one.
void setAside(const std::filesystem::path& file) {
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    std::string suffix = fmt::format(".damaged-{:%Y%m%d-%H%M%S}", now);
    for (int again = 2; std::filesystem::exists(file.string() + suffix); ++again) {
        suffix = fmt::format(".damaged-{:%Y%m%d-%H%M%S}-{}", now, again);
    }
    std::filesystem::rename(file, file.string() + suffix);
    for (const char* journal : JOURNALS) {
        const std::filesystem::path beside = file.string() + journal;
        std::error_code absent;
        if (std::filesystem::exists(beside, absent)) std::filesystem::rename(beside, beside.string() + suffix);
    }
    Log::error(fmt::format("The server's database was damaged, and is kept as {}{}; a new one is made",
                           file.filename().string(), suffix));
}

SQLite::Database openOrRebuild(const std::filesystem::path& folder) {
    const std::string file = fileIn(folder);
    try {
        return openChecked(file);
    } catch (const SQLite::Exception& error) {
        std::error_code absent;
        const bool isThere = !folder.empty() && std::filesystem::exists(file, absent);
        const bool cannotOpen = error.getErrorCode() == SQLITE_CANTOPEN;
        if (!isThere || !(Database::isDamage(error) || cannotOpen)) throw;
    }
    setAside(file);
    return openChecked(file);
}

} // namespace

Database::Database(const std::filesystem::path& folder)
    : _folder(folder)
    , _connection(openOrRebuild(folder)) {}

bool Database::isDamage(const SQLite::Exception& error) {
    const int code = error.getErrorCode();
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

void Database::rebuild() {
    if (_folder.empty()) throw std::runtime_error("A database in memory cannot be damaged");
    // Closed first: the files cannot be moved from under an open connection in WAL mode.
    _connection = SQLite::Database(":memory:");
    setAside(_folder / FILE_NAME);
    _connection = openChecked(_folder / FILE_NAME);
}

} // namespace server
