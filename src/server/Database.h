// The server's SQLite database, with statements whose values are always bound, and its life on the disk: the copy
// that it is restored from when it is found damaged, and the note of whose accounts changed since that copy.
#pragma once

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace server {

// Replaces the file in one step, or leaves it as it was and returns false. When `lasting`, it is on the disk before it
// takes its place, and so is its place after; otherwise a crash of the machine may leave it cut short.
bool replaceFile(const std::filesystem::path& file, const std::string& text, bool lasting);

// Bytes to be stored as they are. Column::getString() reads them back.
struct Blob {
    std::string bytes;
};

// What the players lost to a damage, told once the database is open again.
struct Loss {
    // From the copy, which lacks only what changed after it was taken; otherwise started afresh, with nothing.
    bool restored = false;
    // The users whose accounts changed after the copy; with `everyone`, every user may have lost something.
    std::set<std::string> users;
    bool everyone = false;
};

// A database's own id, and the number of its commits that changed something.
struct CommitMark {
    std::string database;
    int64_t count = 0;
};

// A statement with its values bound, prepared once for each text and kept: a request may run the same ones hundreds of
// times. It is reset for its next use when it goes. A statement that is still in use when its text comes again, as
// in a loop over its rows, is prepared afresh for the second use.
class Query {
public:
    Query(Query&& other) noexcept
        : _statement(std::exchange(other._statement, nullptr))
        , _inUse(std::exchange(other._inUse, nullptr))
        , _own(std::move(other._own)) {}
    Query& operator=(Query&&) = delete;
    ~Query() {
        if (!_inUse) return;
        _statement->tryReset();
        _statement->clearBindings();
        *_inUse = false;
    }

    bool executeStep() { return _statement->executeStep(); }
    int exec() { return _statement->exec(); }
    // By index, or by name.
    template <class Index>
    SQLite::Column getColumn(Index index) const {
        return _statement->getColumn(index);
    }
    template <class Index>
    bool isColumnNull(Index index) const {
        return _statement->isColumnNull(index);
    }
    SQLite::Statement& statement() { return *_statement; }

private:
    friend class Database;
    Query(SQLite::Statement& kept, bool& inUse)
        : _statement(&kept)
        , _inUse(&inUse) {
        inUse = true;
    }
    explicit Query(std::unique_ptr<SQLite::Statement> own)
        : _statement(own.get())
        , _own(std::move(own)) {}

    SQLite::Statement* _statement;
    bool* _inUse = nullptr; // Of a kept one.
    std::unique_ptr<SQLite::Statement> _own;
};

// Held by the server that uses a data folder, for as long as it runs, so that a second one is refused it rather than
// share its database. The tools that look into the database beside a running server take no lock.
class FolderLock {
public:
    // Throws when another server holds the folder.
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int _descriptor = -1;
};

class Database {
public:
    // An empty folder gives a database in memory. A damaged one, or one that SQLite cannot open, is set aside beside
    // it and restored from its copy when that is sound, or else made anew, as for a server that has never run; so is
    // one that is missing or empty beside its copy. One whose journal lost commits that the server answered as saved
    // is too, when the copy holds more of them, and is otherwise kept as it is; either way, the loss is told. Throws
    // when that fails too, and when a copy that may be sound cannot be brought back, leaving the files as they were
    // for the next start.
    explicit Database(const std::filesystem::path& folder);
    ~Database();

    // For a tool beside the server that uses the folder, which alone makes, mends and copies the database: a plain
    // connection to it as it is, which waits its turn behind the server's transactions. Throws when there is none yet.
    static SQLite::Database besideServer(const std::filesystem::path& folder);

    // Damage that setting the file aside mends: a malformed file, or one that is not a database.
    static bool isDamage(const SQLite::Exception& error);
    // Sets the file aside and restores the copy, or starts a new one, once no transaction is open.
    void rebuild();
    // A rebuild failed, as on a full disk, and left nothing to serve: the next request tries it again.
    bool broken() const { return _broken; }
    // Opening it at the start failed for want of room on its disk, and left nothing to serve: nothing is, until
    // `openOnceRoom` succeeds.
    bool waitsForRoom() const { return _waitingForRoom; }
    // Tries again; throws the full disk's error while there is still no room.
    void openOnceRoom();
    // Whether an error is the disk's want of room: its own word, or an I/O failure on a disk with next to none left.
    bool lacksRoom(const std::exception& error) const;
    // No sound copy was found at the start, beside a database worth copying: one is taken before the first request.
    bool wantsCopy() const { return _wantsCopy; }
    // Once after each damage, in the transaction that tells the players' accounts of it: until it commits, each start
    // finds the loss again.
    std::optional<Loss> takeLoss();

    // Before a transaction that changes these users' accounts commits. A user first named since the copy is noted
    // on the disk before this returns, so that a damage after the commit knows whom it concerns. Returns those first
    // named, for noteCommit.
    std::vector<std::string> noteChanges(const std::vector<std::string>& users);
    // Last in a transaction, before its commit: a transaction that wrote counts one more commit in the database.
    void countCommit();
    // After a commit, before its answer: whether there is anything that the copy lacks, and the commit's number
    // beside the database, where the next start finds out whether its journal lost it. Those first named by a
    // transaction that changed no row are struck from the note again: nothing of theirs can be lost, and a stop that
    // finds nothing changed takes no copy that would clear them.
    void noteCommit(const std::vector<std::string>& firstNamed = {});
    bool changedSinceCopy() const { return _changed; }

    // The copy is made in steps, between which requests may run; what they commit meanwhile is copied too. Each of
    // these but sealing runs in the requests' turn. A copy is put in place only once it is whole and checked, so a
    // failure leaves the last good one.
    enum class Step { Going, Written, Failed };
    // False when there is nothing to copy to: a database in memory, or a disk without room to spare.
    bool startCopy();
    Step stepCopy();
    // Outside the turn, after Written: checks the copy and makes it last, without touching the database.
    enum class Seal { Sound, Damaged, Failed };
    Seal sealCopy() const;
    // In the turn, after sealing: puts a sound copy in place of the last one, unless the database was rebuilt
    // meanwhile. False when the copy was dropped. A copy that came out damaged has the database checked, and throws
    // its damage, which a rebuild mends as a request's would.
    bool placeCopy(Seal seal);
    // Outside the turn, after placing: makes the copy's new place last.
    void fixCopy() const;
    // In the turn, last: the note of changes starts again from the copy that is now in place.
    void settleCopy();

    // The room on the folder's disk; a test may pretend that it is full.
    static std::function<uint64_t(const std::filesystem::path&)> freeRoom;
    // Told of each text of a statement when it is first prepared on a connection, before it runs, so that a test
    // may read the plan of every statement that the requests run.
    static std::function<void(SQLite::Database&, const char* sql)> preparing;

    // `for (auto row = db.query("SELECT a FROM t WHERE b = ?", b); row.executeStep();) row.getColumn(0)`
    template <class... Values>
    Query query(const char* sql, const Values&... values) {
        Query query = prepared(sql);
        [[maybe_unused]] int index = 0;
        (bind(query.statement(), ++index, values), ...);
        return query;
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
        Query row = query(sql, values...);
        if (!row.executeStep() || row.isColumnNull(0)) return std::nullopt;
        return row.getColumn(0).getInt64();
    }

    template <class... Values>
    std::optional<std::string> text(const char* sql, const Values&... values) {
        Query row = query(sql, values...);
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

    struct Copy;
    struct Kept {
        std::unique_ptr<SQLite::Statement> statement;
        bool inUse = false;
    };

    Query prepared(const char* sql);
    // Before the connection is closed or replaced.
    void forgetStatements() { _kept.clear(); }
    void open(bool damaged);
    // The database as a journal that lost its last commits left it, when it holds more than its copy: what it lost is
    // noted in it, to be told, and the journal kept beside it.
    void keepAfterLoss(SQLite::Database& connection, const std::string& damage);
    // Once the database is open and in place: it counts its commits, and the mark beside it starts from them.
    void startCounting(bool lasting);
    void writeMark(bool lasting);
    static std::optional<Loss> lossNoted(SQLite::Database& connection);
    // When `lasting`, on the disk before it returns.
    void writeChanges(bool lasting);
    // Whether the copy at the start is sound; one that is not is set aside.
    bool copySound();

    std::filesystem::path _folder;
    SQLite::Database _connection;
    // After the connection, so that they are finalized before it closes. Nodes stay where they are.
    std::unordered_map<std::string, Kept> _kept;
    std::optional<Loss> _loss;

    // Users whose accounts changed since the copy, each with the number of the copy that was being taken then, which
    // the next copy after that one covers. Without a readable note, anybody's may have.
    std::map<std::string, int> _usersChanged;
    bool _usersKnown = true;
    // The note could not be written, as on a full disk, and is not on the disk; it is written at the next commit.
    bool _noteMissing = false;
    bool _changed = false;
    int64_t _changesCounted = 0;
    int _copyNumber = 0;
    int _rebuilds = 0;
    std::unique_ptr<Copy> _copy;
    std::optional<std::pair<int, int>> _placed; // What the copy just put in place covers, and of which database.
    bool _roomLacking = false;                  // Told once, until there is room again.
    bool _broken = false;                       // A rebuild failed; the next request tries again.
    bool _waitingForRoom = false;               // The start could not open it; the next request tries again.
    bool _wantsCopy = false;

    std::optional<CommitMark> _mark; // Of the last commit, as it is beside the database.
    std::optional<int64_t> _counted; // The number of the commit under way, once it wrote.
    int _markDescriptor = -1;
    bool _markFailing = false; // Told once, until it can be written again.
};

} // namespace server
