// The server's SQLite database, with statements whose values are always bound.
#pragma once

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace server {

// Bytes to be stored as they are. Column::getString() reads them back.
struct Blob {
    std::string bytes;
};

class Database {
public:
    // An empty folder gives a database in memory. A damaged one, or one that SQLite cannot open, is set aside
    // beside it and a new one made, as for a server that has never run. Throws when that fails too.
    explicit Database(const std::filesystem::path& folder);

    // Damage that setting the file aside mends: a malformed file, or one that is not a database.
    static bool isDamage(const SQLite::Exception& error);
    // Sets the file aside and starts a new one, once no transaction is open.
    void rebuild();

    // `for (auto row = db.query("SELECT a FROM t WHERE b = ?", b); row.executeStep();) row.getColumn(0)`
    template <class... Values>
    SQLite::Statement query(const char* sql, const Values&... values) {
        SQLite::Statement statement(_connection, sql);
        [[maybe_unused]] int index = 0;
        (bind(statement, ++index, values), ...);
        return statement;
    }

    // Returns the number of rows changed.
    template <class... Values>
    int run(const char* sql, const Values&... values) {
        return query(sql, values...).exec();
    }

    // Returns the new row's id.
    template <class... Values>
    int64_t insert(const char* sql, const Values&... values) {
        run(sql, values...);
        return _connection.getLastInsertRowid();
    }

    // The first column of the first row; nothing without a row or for NULL.
    template <class... Values>
    std::optional<int64_t> number(const char* sql, const Values&... values) {
        SQLite::Statement row = query(sql, values...);
        if (!row.executeStep() || row.isColumnNull(0)) return std::nullopt;
        return row.getColumn(0).getInt64();
    }

    template <class... Values>
    std::optional<std::string> text(const char* sql, const Values&... values) {
        SQLite::Statement row = query(sql, values...);
        if (!row.executeStep() || row.isColumnNull(0)) return std::nullopt;
        return row.getColumn(0).getString();
    }

    SQLite::Database& connection() { return _connection; }

private:
    template <class T>
    static void bind(SQLite::Statement& statement, int index, const T& value) {
        statement.bind(index, value);
    }
    template <class T>
    static void bind(SQLite::Statement& statement, int index, const std::optional<T>& value) {
        value ? bind(statement, index, *value) : statement.bind(index);
    }
    static void bind(SQLite::Statement& statement, int index, const Blob& blob) {
        statement.bind(index, blob.bytes.data(), static_cast<int>(blob.bytes.size()));
    }

    std::filesystem::path _folder;
    SQLite::Database _connection;
};

} // namespace server
