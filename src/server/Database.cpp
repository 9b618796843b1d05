// Opening the server's database.
#include "server/Database.h"

#include <stdexcept>

namespace server {
namespace {

constexpr int SCHEMA_VERSION = 1;
constexpr int BUSY_TIMEOUT_MS = 5000;

std::string fileIn(const std::filesystem::path& folder) {
    if (folder.empty()) return ":memory:";
    std::filesystem::create_directories(folder);
    return folder / "server.sqlite";
}

} // namespace

Database::Database(const std::filesystem::path& folder)
    : _connection(fileIn(folder), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, BUSY_TIMEOUT_MS) {
    if (number("PRAGMA user_version") > SCHEMA_VERSION) {
        throw std::runtime_error("The server's database was written by a newer version");
    }
    _connection.exec("PRAGMA journal_mode = WAL; PRAGMA user_version = " + std::to_string(SCHEMA_VERSION));
}

} // namespace server
