// Opening the server's database, copying it in steps, and restoring a damaged one from its copy.
#include "server/Database.h"

#include <SQLiteCpp/Backup.h>
#include <SQLiteCpp/Transaction.h>
#include <fmt/chrono.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

#include "base/Digest.h"
#include "base/Log.h"
#include "server/Kept.h"

namespace server {
namespace {

namespace fs = std::filesystem;

constexpr int SCHEMA_VERSION = 1;
constexpr int BUSY_TIMEOUT_MS = 5000;
constexpr const char* FILE_NAME = "server.sqlite";
// The last whole copy, and the one being written, which takes its place only once it is whole and checked.
constexpr const char* COPY_NAME = "server.sqlite.backup";
constexpr const char* DRAFT_NAME = "server.sqlite.backup-draft";
// The copy on its way back in place of a damaged database.
constexpr const char* RESTORING_NAME = "server.sqlite.restoring";
// Inside a database restored or made anew: what the damage lost, until the players' accounts know of it.
constexpr const char* LOSS_TABLE = "damage_loss";
// The users whose accounts changed after the copy was taken, one a line, and a last line that no user id can be,
// without which the note may have been cut short. Without a whole note, nobody knows whose did.
constexpr const char* CHANGES_NAME = "server.sqlite.since-backup";
constexpr const char* CHANGES_END = ".";
// The last commit that the server answered as saved, beside the database, where a journal that is cut short, damaged or
// removed cannot take it along: the database's id and the number of its commits, as its table `commits` counts them,
// and a digest of both. It is written after each commit, in place and without waiting for the disk: the journal, synced
// by the commit, is on the disk before it, so that a crash of the machine can leave it behind the database, never
// ahead of it. A database that holds fewer commits than it names lost commits that its players were told were saved.
constexpr const char* MARK_NAME = "server.sqlite.last-commit";
constexpr const char* COMMITS_TABLE = "commits";
constexpr size_t MARK_DIGITS = 20;
// Held by the one server that uses the folder, with its process id in it.
constexpr const char* LOCK_NAME = "server.lock";
// Beside a database while it is open in WAL mode, or in the middle of a transaction in the others.
constexpr const char* JOURNALS[] = {"-wal", "-shm", "-journal"};
// A step copies at most this many pages (of 4 KiB), in a few milliseconds, while requests wait.
constexpr int PAGES_A_STEP = 128;
// What a copy leaves free on the disk: as much as the game wants before it keeps a reserve for its own saves, so that
// the server's copy never takes the room that the player's stores need.
constexpr uint64_t ROOM_LEFT = 16 << 20;
// Less than this is no room for a start: the database's journal and its index alone take more.
constexpr uint64_t NO_ROOM = 1 << 20;
constexpr off_t SYNC_PIECE = 1 << 20;
// The write-ahead journal: a header, then frames of a page each, every one with a running checksum.
constexpr uint32_t JOURNAL_MAGIC = 0x377f0682; // The low bit tells the byte order of the checksums.
constexpr size_t JOURNAL_HEADER = 32;
constexpr size_t FRAME_HEADER = 24;
constexpr auto BETWEEN_SYNC_PIECES = std::chrono::milliseconds(1);

// Reads every page, so that damage shows now and not in the middle of some player's request. Returns the version of
// the tables that it holds: 0 for a file that this server never finished making, such as an empty one.
int check(SQLite::Database& connection) {
    const std::string verdict = connection.execAndGet("PRAGMA quick_check").getString();
    if (verdict != "ok") throw SQLite::Exception("The database is damaged: " + verdict, SQLITE_CORRUPT);
    const int version = connection.execAndGet("PRAGMA user_version").getInt();
    if (version > SCHEMA_VERSION) throw std::runtime_error("The server's database was written by a newer version");
    return version;
}

uint32_t bigEndian(const unsigned char* at) {
    return uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | uint32_t{at[3]};
}

uint32_t littleEndian(const unsigned char* at) {
    return uint32_t{at[3]} << 24 | uint32_t{at[2]} << 16 | uint32_t{at[1]} << 8 | uint32_t{at[0]};
}

void addChecksum(bool big, const unsigned char* data, size_t size, std::pair<uint32_t, uint32_t>& sum) {
    for (size_t at = 0; at + 8 <= size; at += 8) {
        sum.first += (big ? bigEndian(data + at) : littleEndian(data + at)) + sum.second;
        sum.second += (big ? bigEndian(data + at + 4) : littleEndian(data + at + 4)) + sum.first;
    }
}

bool checksumIs(const std::pair<uint32_t, uint32_t>& sum, const unsigned char* at) {
    return sum.first == bigEndian(at) && sum.second == bigEndian(at + 4);
}

// Whether the journal lost commits to damage, which SQLite would pass over without a word: reading it, SQLite stops
// at the first frame that fails its checksum and forgets every frame after it. So a header that is not whole, or a
// frame of the journal's present round that fails while later frames of the round follow it, is damage. A journal
// cut short at its end by a crash of the machine is not: what it lost had not been made to last. Whether a journal cut
// short lost commits that had been made to last, the mark of the last commit beside the database tells.
bool journalDamaged(const fs::path& journal) {
    std::ifstream input(journal, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(input), {}};
    if (bytes.size() <= JOURNAL_HEADER) return false;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const uint32_t magic = bigEndian(data);
    const uint32_t pageSize = bigEndian(data + 8);
    if ((magic & ~1U) != JOURNAL_MAGIC || pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return true;
    const bool big = (magic & 1) != 0;
    std::pair<uint32_t, uint32_t> sum{0, 0};
    addChecksum(big, data, JOURNAL_HEADER - 8, sum);
    if (!checksumIs(sum, data + JOURNAL_HEADER - 8)) return true;
    const size_t frame = FRAME_HEADER + pageSize;
    bool ended = false;
    for (size_t at = JOURNAL_HEADER; at + frame <= bytes.size(); at += frame) {
        const unsigned char* header = data + at;
        const bool ofThisRound = std::memcmp(header + 8, data + 16, 8) == 0;
        if (ended) {
            if (ofThisRound) return true;
            continue;
        }
        addChecksum(big, header, 8, sum);
        addChecksum(big, header + FRAME_HEADER, pageSize, sum);
        ended = !ofThisRound || !checksumIs(sum, header + 16);
    }
    return false;
}

SQLite::Database openFile(const std::string& file) {
    return {file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, BUSY_TIMEOUT_MS};
}

SQLite::Database& makeCurrent(SQLite::Database& connection) {
    connection.exec("PRAGMA journal_mode = WAL; PRAGMA user_version = " + std::to_string(SCHEMA_VERSION));
    return connection;
}

bool isThere(const fs::path& file) {
    std::error_code absent;
    return fs::exists(file, absent);
}

void removeWithJournals(const fs::path& file) {
    std::error_code ignored;
    fs::remove(file, ignored);
    for (const char* journal : JOURNALS) fs::remove(file.string() + journal, ignored);
}

// What the disk holds of the file survives a crash of the machine, not only of the process.
bool sync(const fs::path& path, bool folder = false) {
    const int descriptor = ::open(path.c_str(), folder ? O_RDONLY | O_DIRECTORY : O_RDONLY);
    if (descriptor < 0) return false;
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

// Writes a large file out a piece at a time before it is made to last, so that the requests' own commits, which wait
// for the disk too, never wait behind all of it.
bool syncInPieces(const fs::path& file) {
    const int descriptor = ::open(file.c_str(), O_RDONLY);
    if (descriptor < 0) return false;
#ifdef __linux__
    const off_t size = ::lseek(descriptor, 0, SEEK_END);
    for (off_t at = 0; at < size; at += SYNC_PIECE) {
        ::sync_file_range(descriptor, at, SYNC_PIECE,
                          SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
        std::this_thread::sleep_for(BETWEEN_SYNC_PIECES);
    }
#endif
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

std::string timeOf(const fs::path& file) {
    std::error_code error;
    const auto written = fs::last_write_time(file, error);
    if (error) return "an unknown time";
    const auto when = std::chrono::floor<std::chrono::seconds>(std::chrono::file_clock::to_sys(written));
    return fmt::format("{:%Y-%m-%d %H:%M:%S} UTC", when);
}

// A name beside the file that no other has.
std::string damagedSuffix(const fs::path& file) {
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    std::string suffix = fmt::format(".damaged-{:%Y%m%d-%H%M%S}", now);
    for (int again = 2; isThere(file.string() + suffix); ++again) {
        suffix = fmt::format(".damaged-{:%Y%m%d-%H%M%S}-{}", now, again);
    }
    return suffix;
}

// Kept for whoever wants to look into it. Returns the name that it now has.
std::string setAside(const fs::path& file) {
    const std::string suffix = damagedSuffix(file);
    fs::rename(file, file.string() + suffix);
    for (const char* journal : JOURNALS) {
        const fs::path beside = file.string() + journal;
        if (isThere(beside)) fs::rename(beside, beside.string() + suffix);
    }
    return file.filename().string() + suffix;
}

enum class Restoring { Ready, NoCopy, CopyDamaged };

// Makes a sound copy ready to take the database's place, beside it. Throws when the copy may be sound but cannot be
// brought back, as on a full disk: the damaged database then stays, to be found again at the next start.
Restoring prepareRestore(const fs::path& folder) {
    const fs::path copy = folder / COPY_NAME;
    const fs::path restoring = folder / RESTORING_NAME;
    if (!isThere(copy)) return Restoring::NoCopy;
    removeWithJournals(restoring);
    try {
        fs::copy_file(copy, restoring);
    } catch (const fs::filesystem_error& error) {
        // Whatever was written of it takes the room that the next try needs.
        removeWithJournals(restoring);
        throw std::runtime_error("The copy of the server's database cannot be brought back: " + error.code().message());
    }
    try {
        SQLite::Database connection = openFile(restoring);
        if (check(connection) != SCHEMA_VERSION) throw SQLite::Exception("The copy is empty", SQLITE_NOTADB);
    } catch (const SQLite::Exception& error) {
        removeWithJournals(restoring);
        if (!Database::isDamage(error)) throw;
        return Restoring::CopyDamaged;
    } catch (const std::runtime_error&) {
        // Written by a newer version: no copy that this one could use.
        removeWithJournals(restoring);
        return Restoring::CopyDamaged;
    }
    if (!sync(restoring)) throw std::runtime_error("The copy of the server's database cannot be brought back");
    return Restoring::Ready;
}

// What was lost, in the database that the players are then told of it from, beside any loss noted there before.
void noteLoss(SQLite::Database& connection, const Loss& loss) {
    SQLite::Transaction transaction(connection);
    connection.exec(std::string("CREATE TABLE IF NOT EXISTS ") + LOSS_TABLE +
                    " (restored INTEGER NOT NULL, everyone INTEGER NOT NULL, users TEXT NOT NULL)");
    std::string users;
    for (const std::string& user : loss.users) users += user + '\n';
    SQLite::Statement note(connection, std::string("INSERT INTO ") + LOSS_TABLE + " VALUES (?, ?, ?)");
    note.bind(1, loss.restored ? 1 : 0);
    note.bind(2, loss.everyone ? 1 : 0);
    note.bind(3, users);
    note.exec();
    transaction.commit();
}

// Damage, or a file that SQLite cannot open; not a newer version's database, nor a disk that cannot be written.
bool isLost(const std::exception& error) {
    const auto* sqlite = dynamic_cast<const SQLite::Exception*>(&error);
    return sqlite && (Database::isDamage(*sqlite) || sqlite->getErrorCode() == SQLITE_CANTOPEN);
}

// The database's id and its count of commits; nothing in one that has never counted them.
std::optional<CommitMark> markOf(SQLite::Database& connection) {
    if (!connection.tableExists(COMMITS_TABLE)) return std::nullopt;
    SQLite::Statement row(connection, std::string("SELECT database, count FROM ") + COMMITS_TABLE + " WHERE id = 1");
    if (!row.executeStep()) return std::nullopt;
    return CommitMark{row.getColumn(0).getString(), row.getColumn(1).getInt64()};
}

std::string markText(const CommitMark& mark) {
    const std::string counted = fmt::format("{} {:0{}}", mark.database, mark.count, MARK_DIGITS);
    return counted + ' ' + Digest::md5Hex(counted) + '\n';
}

// Nothing when there is none, or it was never wholly written.
std::optional<CommitMark> readMark(const fs::path& file) {
    std::ifstream input(file);
    std::string database, count, digest;
    if (!(input >> database >> count >> digest) || count.size() != MARK_DIGITS) return std::nullopt;
    if (Digest::md5Hex(database + ' ' + count) != digest) return std::nullopt;
    try {
        return CommitMark{database, std::stoll(count)};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// How many commits that the mark beside it names the database lacks. A mark of another database, one put in its place,
// says nothing of this one.
int64_t commitsLost(const std::optional<CommitMark>& noted, const std::optional<CommitMark>& held) {
    if (!noted || (held && held->database != noted->database)) return 0;
    return std::max<int64_t>(0, noted->count - (held ? held->count : 0));
}

// Whether the copy is sound and holds more of the database's commits than the `held` that are left of it.
bool copyHoldsMore(const fs::path& copy, const CommitMark& noted, int64_t held) {
    if (!isThere(copy)) return false;
    try {
        SQLite::Database connection(copy, SQLite::OPEN_READONLY);
        if (check(connection) != SCHEMA_VERSION) return false;
        const std::optional<CommitMark> copied = markOf(connection);
        return copied && copied->database == noted.database && copied->count > held;
    } catch (const std::exception&) {
        // Damaged, or of a newer version: of no use in its place.
        return false;
    }
}

} // namespace

bool replaceFile(const fs::path& file, const std::string& text, bool lasting) {
    const fs::path draft = file.string() + ".new";
    {
        std::ofstream output(draft, std::ios::binary | std::ios::trunc);
        output << text;
        output.flush();
        if (!output) {
            // Cut short, as on a full disk: nothing of it stays.
            output.close();
            std::error_code ignored;
            fs::remove(draft, ignored);
            return false;
        }
    }
    std::error_code error;
    if (lasting && !sync(draft)) error = std::make_error_code(std::errc::io_error);
    if (!error) fs::rename(draft, file, error);
    if (!error && (!lasting || sync(file.parent_path(), true))) return true;
    fs::remove(draft, error);
    return false;
}

std::function<uint64_t(const fs::path&)> Database::freeRoom = [](const fs::path& folder) {
    std::error_code error;
    const fs::space_info space = fs::space(folder, error);
    // Unknown: the copy itself finds out.
    return error ? std::numeric_limits<uint64_t>::max() : static_cast<uint64_t>(space.available);
};

std::function<void(SQLite::Database&, const char*)> Database::preparing;

struct Database::Copy {
    std::unique_ptr<SQLite::Database> draft;
    std::unique_ptr<SQLite::Backup> backup;
    int covers = 0;   // The changes noted up to this number are in it.
    int rebuilds = 0; // Of the database as it was then.
};

FolderLock::FolderLock(const fs::path& folder) {
    if (folder.empty()) return;
    fs::create_directories(folder);
    const fs::path file = folder / LOCK_NAME;
    _descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_descriptor < 0) {
        throw std::runtime_error(
            fmt::format("The server's data folder {} cannot be used: {}", folder.string(), std::strerror(errno)));
    }
    if (::flock(_descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(_descriptor);
        std::ifstream holder(file);
        std::string process;
        std::getline(holder, process);
        throw std::runtime_error(fmt::format("The data folder {} is in use by another server{}; only one may use it",
                                             folder.string(), process.empty() ? "" : " (process " + process + ")"));
    }
    const std::string process = std::to_string(::getpid()) + '\n';
    if (::ftruncate(_descriptor, 0) != 0 || ::write(_descriptor, process.data(), process.size()) < 0) {
        // Only the words of a refusal lack it.
    }
}

FolderLock::~FolderLock() {
    if (_descriptor >= 0) ::close(_descriptor);
}

Database::Database(const fs::path& folder)
    : _folder(folder)
    , _connection(":memory:") {
    if (_folder.empty()) {
        _connection = openFile(":memory:");
        makeCurrent(_connection);
        return;
    }
    fs::create_directories(_folder);
    if (isThere(_folder / COPY_NAME)) {
        std::ifstream note(_folder / CHANGES_NAME);
        std::string line;
        while (std::getline(note, line) && line != CHANGES_END) _usersChanged.emplace(line, 0);
        _usersKnown = line == CHANGES_END;
    }
    try {
        open(false);
    } catch (const SQLite::Exception& error) {
        // Served once there is room, rather than not at all.
        if (lacksRoom(error)) {
            _waitingForRoom = true;
            return;
        }
        const int code = error.getErrorCode() & 0xff;
        if (code != SQLITE_READONLY && code != SQLITE_PERM && code != SQLITE_AUTH) throw;
        // A file or folder made read only: said with the file's name, since nothing else names it.
        throw std::runtime_error(fmt::format("The server's database {} cannot be written: {}",
                                             (_folder / FILE_NAME).string(), error.what()));
    }
}

Database::~Database() {
    if (_markDescriptor >= 0) ::close(_markDescriptor);
}

void Database::openOnceRoom() {
    try {
        open(false);
    } catch (const std::exception& error) {
        if (!lacksRoom(error)) throw;
        throw SQLite::Exception("database or disk is full", SQLITE_FULL);
    }
    _waitingForRoom = false;
}

bool Database::lacksRoom(const std::exception& error) const {
    if (const auto* sqlite = dynamic_cast<const SQLite::Exception*>(&error)) {
        const int code = sqlite->getErrorCode() & 0xff;
        if (code == SQLITE_FULL) return true;
        // SQLite says so of a journal or an index of the journal that it cannot make or grow.
        return (code == SQLITE_IOERR || code == SQLITE_CANTOPEN) && !_folder.empty() && freeRoom(_folder) < NO_ROOM;
    }
    const auto* system = dynamic_cast<const std::system_error*>(&error);
    return system && (system->code() == std::errc::no_space_on_device || system->code().value() == EDQUOT);
}

Query Database::prepared(const char* sql) {
    auto [found, isNew] = _kept.try_emplace(sql);
    Kept& kept = found->second;
    if (isNew) {
        try {
            kept.statement = std::make_unique<SQLite::Statement>(_connection, sql);
            if (preparing) preparing(_connection, sql);
        } catch (...) {
            _kept.erase(found);
            throw;
        }
    } else if (kept.inUse) {
        return Query(std::make_unique<SQLite::Statement>(_connection, sql));
    }
    return {*kept.statement, kept.inUse};
}

SQLite::Database Database::besideServer(const fs::path& folder) {
    return {(folder / FILE_NAME).string(), SQLite::OPEN_READWRITE, BUSY_TIMEOUT_MS};
}

bool Database::isDamage(const SQLite::Exception& error) {
    const int code = error.getErrorCode();
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

void Database::open(bool damaged) {
    const fs::path file = _folder / FILE_NAME;
    const fs::path copy = _folder / COPY_NAME;
    const bool missing = !isThere(file);
    std::string damage = "was damaged";
    bool commitsMissing = false;
    if (!damaged && !(missing && isThere(copy))) {
        try {
            if (journalDamaged(file.string() + "-wal"))
                throw SQLite::Exception("The database's journal is damaged", SQLITE_CORRUPT);
            SQLite::Database connection = openFile(file);
            // Emptied, as by a disk that lost it, while its copy holds the players' accounts.
            const int version = check(connection);
            if (version == 0 && isThere(copy)) throw SQLite::Exception("The database is empty", SQLITE_NOTADB);
            // Every page that is left may be sound, and yet the journal lost the last commits with it.
            const std::optional<CommitMark> noted = readMark(_folder / MARK_NAME);
            const std::optional<CommitMark> held = markOf(connection);
            const int64_t lost = commitsLost(noted, held);
            if (lost > 0) {
                damage = lost == 1 ? std::string("lost its last commit, which was answered as saved")
                                   : fmt::format("lost its last {} commits, which were answered as saved", lost);
                damage += ", to a journal cut short, damaged or removed";
                commitsMissing = true;
                if (version == 0 || (noted && copyHoldsMore(copy, *noted, held ? held->count : 0)))
                    throw SQLite::Exception("The database's journal lost commits", SQLITE_CORRUPT);
                keepAfterLoss(connection, damage);
            }
            forgetStatements();
            _connection = std::move(makeCurrent(connection));
            _loss = lossNoted(_connection);
            _wantsCopy = version == SCHEMA_VERSION && !copySound();
            // A run that was killed may have changed it since its copy.
            _changed = true;
            startCounting(lost > 0);
            return;
        } catch (const std::exception& error) {
            // On a disk without room, a file that SQLite cannot open is most likely its journal, which it cannot
            // make: no damage to set aside.
            if ((missing && !commitsMissing) || !isLost(error) || lacksRoom(error)) throw;
        }
    }

    const Restoring restoring = prepareRestore(_folder);
    const std::string kept = missing ? "" : setAside(file);
    std::string what =
        missing ? "The server's database is missing" : "The server's database " + damage + ", and is kept as " + kept;
    Loss loss;
    const fs::path restored = _folder / RESTORING_NAME;
    if (restoring == Restoring::Ready) {
        loss.restored = true;
        loss.everyone = !_usersKnown;
        for (const auto& [user, since] : _usersChanged) loss.users.insert(user);
        what += "; it is restored from its copy of " + timeOf(copy);
    } else {
        loss.everyone = true;
        if (restoring == Restoring::CopyDamaged) what += "; its copy is damaged too, and is kept as " + setAside(copy);
        what += "; a new one is made";
        _usersChanged.clear();
        removeWithJournals(restored);
    }
    // What was lost goes into the database before it takes its place, so that a start that dies before the players'
    // accounts know of it leaves it to the next.
    {
        SQLite::Database connection = openFile(restored);
        noteLoss(connection, loss);
    }
    if (!sync(restored)) throw std::runtime_error("The server's database cannot be brought back");
    fs::rename(restored, file);
    sync(_folder, true);
    Log::error(what);
    SQLite::Database connection = openFile(file);
    check(connection);
    forgetStatements();
    _connection = std::move(makeCurrent(connection));
    _changesCounted = 0;
    _changed = true;
    _loss = lossNoted(_connection);
    // Only once it is in place: the mark of the database set aside is what finds its loss again, should this start
    // die before.
    startCounting(true);
}

void Database::keepAfterLoss(SQLite::Database& connection, const std::string& damage) {
    const fs::path journal = _folder / (std::string(FILE_NAME) + "-wal");
    const fs::path copy = _folder / COPY_NAME;
    std::string what = "The server's database " + damage;
    // Before the next commit writes over what the journal holds past its last sound one.
    if (isThere(journal)) {
        const fs::path aside = journal.string() + damagedSuffix(journal);
        std::error_code error;
        fs::copy_file(journal, aside, error);
        if (error) {
            // As on a full disk: what the journal held is not worth a start that fails.
            fs::remove(aside, error);
            what += ", which cannot be kept beside it";
        } else {
            what += ", which is kept as " + aside.filename().string();
        }
    }
    Loss loss;
    loss.restored = true;
    // Without a copy, the note names everyone whose account ever changed, but not those that it no longer holds.
    loss.everyone = !_usersKnown || !isThere(copy);
    for (const auto& [user, since] : _usersChanged) loss.users.insert(user);
    noteLoss(connection, loss);
    what += isThere(copy) ? "; it holds more than its copy of " + timeOf(copy) + ", and goes on as it is"
                          : "; it goes on as it is, without a copy";
    Log::error(what);
}

std::optional<Loss> Database::lossNoted(SQLite::Database& connection) {
    if (!connection.tableExists(LOSS_TABLE)) return std::nullopt;
    SQLite::Statement row(connection, std::string("SELECT restored, everyone, users FROM ") + LOSS_TABLE);
    // Several, after a start that noted a loss and died before it told of it.
    std::optional<Loss> loss;
    // A flag that a damage left beyond 0 and 1, read in 32 bits, could say 0 of 2^32: it is read as what tells the
    // most instead. Everyone, for whom it concerned; and for whether the database came from its copy, what it holds,
    // as a start afresh holds no account until the players are told.
    const auto flagOf = [&](int column, const std::function<bool()>& unknown) {
        if (const std::optional<int64_t> flag = wholeWithin(row.getColumn(column), {0, 1})) return *flag != 0;
        const bool read = unknown();
        Log::warning(fmt::format("The server's note of a loss holds {} {}, which is neither 0 nor 1; it is read as {}",
                                 row.getColumnName(column), textOf(row.getColumn(column)), read ? 1 : 0));
        return read;
    };
    const auto holdsAccounts = [&connection] {
        return connection.tableExists("accounts") &&
               connection.execAndGet("SELECT EXISTS (SELECT 1 FROM accounts)").getInt() != 0;
    };
    while (row.executeStep()) {
        if (!loss) loss.emplace().restored = true;
        Loss& noted = loss.value();
        noted.restored = flagOf(0, holdsAccounts) && noted.restored;
        noted.everyone = flagOf(1, [] { return true; }) || noted.everyone;
        std::istringstream users(row.getColumn(2).getString());
        for (std::string user; std::getline(users, user);) noted.users.insert(user);
    }
    return loss;
}

void Database::startCounting(bool lasting) {
    _connection.exec(std::string("CREATE TABLE IF NOT EXISTS ") + COMMITS_TABLE +
                     " (id INTEGER PRIMARY KEY CHECK (id = 1), database TEXT NOT NULL, count INTEGER NOT NULL)");
    _connection.exec(std::string("INSERT INTO ") + COMMITS_TABLE + " SELECT 1, lower(hex(randomblob(16))), 0 " +
                     "WHERE NOT EXISTS (SELECT 1 FROM " + COMMITS_TABLE + ")");
    _mark = markOf(_connection);
    _counted.reset();
    const fs::path file = _folder / MARK_NAME;
    if (_markDescriptor < 0) {
        const bool made = !isThere(file);
        _markDescriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        lasting = lasting || made;
    }
    writeMark(lasting);
}

void Database::writeMark(bool lasting) {
    bool written = false;
    if (_markDescriptor >= 0 && _mark) {
        const std::string text = markText(*_mark);
        written = ::pwrite(_markDescriptor, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
        written = written && (!lasting || (::fdatasync(_markDescriptor) == 0 && sync(_folder, true)));
    }
    if (written) {
        _markFailing = false;
    } else if (!std::exchange(_markFailing, true)) {
        Log::info(fmt::format("The server cannot note its last commit beside its database ({}); a journal cut short "
                              "would lose commits without a word",
                              std::strerror(errno)));
    }
}

void Database::countCommit() {
    _counted.reset();
    if (!_mark || sqlite3_txn_state(_connection.getHandle(), "main") != SQLITE_TXN_WRITE) return;
    _counted = number("UPDATE commits SET count = count + 1 WHERE id = 1 RETURNING count");
}

bool Database::copySound() {
    const fs::path copy = _folder / COPY_NAME;
    if (!isThere(copy)) return false;
    try {
        SQLite::Database connection(copy, SQLite::OPEN_READONLY);
        if (check(connection) == SCHEMA_VERSION) return true;
        throw SQLite::Exception("The copy is empty", SQLITE_NOTADB);
    } catch (const SQLite::Exception& error) {
        if (!isLost(error)) throw;
    } catch (const std::runtime_error&) {
        // Written by a newer version, and of no use to this one.
    }
    Log::error("The copy of the server's database is damaged, and is kept as " + setAside(copy) +
               "; a new one is taken");
    return false;
}

void Database::rebuild() {
    if (_folder.empty()) throw std::runtime_error("A database in memory cannot be damaged");
    _broken = false;
    // A copy of the damaged database is of no use, and holds the connection.
    _copy.reset();
    ++_rebuilds;
    // Closed first: the files cannot be moved from under an open connection in WAL mode.
    forgetStatements();
    _connection = SQLite::Database(":memory:");
    _mark.reset();
    _counted.reset();
    try {
        open(true);
    } catch (...) {
        // What is left is empty, and must never be copied over the copy that the next start restores.
        _broken = true;
        throw;
    }
}

std::optional<Loss> Database::takeLoss() {
    // Forgotten with the commit of the transaction that tells of it, and only then.
    if (_loss) _connection.exec(std::string("DELETE FROM ") + LOSS_TABLE);
    return std::exchange(_loss, std::nullopt);
}

std::vector<std::string> Database::noteChanges(const std::vector<std::string>& users) {
    std::vector<std::string> firstNamed;
    if (_folder.empty()) return firstNamed;
    for (const std::string& user : users) {
        const auto [entry, isNew] = _usersChanged.insert_or_assign(user, _copyNumber);
        if (isNew) firstNamed.push_back(user);
    }
    // On the disk before the commit; and again as soon as it can be, once it could not.
    if (!firstNamed.empty() || _noteMissing) writeChanges(true);
    return firstNamed;
}

void Database::noteCommit(const std::vector<std::string>& firstNamed) {
    const int64_t changes = sqlite3_total_changes64(_connection.getHandle());
    const bool wrote = changes != _changesCounted;
    _changed = _changed || wrote;
    _changesCounted = changes;
    if (!wrote && !firstNamed.empty()) {
        for (const std::string& user : firstNamed) _usersChanged.erase(user);
        // A note that names them still only tells them of nothing: it need not last.
        writeChanges(false);
    }
    // A commit is counted only while its mark is known.
    if (!_counted || !_mark) return;
    _mark->count = *_counted;
    _counted.reset();
    // Before the answer goes: every commit that a player was told of is in it.
    writeMark(false);
}

void Database::writeChanges(bool lasting) {
    const fs::path note = _folder / CHANGES_NAME;
    if (_usersKnown) {
        std::string text;
        for (const auto& [user, since] : _usersChanged) text += user + '\n';
        if (replaceFile(note, text + CHANGES_END + '\n', lasting)) {
            _noteMissing = false;
            return;
        }
        // As on a full disk. The users are still known here, and the note is written again at the next change.
        if (!std::exchange(_noteMissing, true)) {
            Log::info("The server cannot note whose accounts changed since its copy; until it can, a damage found at "
                      "the next start would tell every player");
        }
    }
    // A note that lacks someone would keep them from being told.
    std::error_code ignored;
    fs::remove(note, ignored);
}

bool Database::startCopy() {
    if (_folder.empty() || _broken || _waitingForRoom || _copy) return false;
    const fs::path draft = _folder / DRAFT_NAME;
    const auto pages = _connection.execAndGet("PRAGMA page_count").getInt64();
    const auto pageSize = _connection.execAndGet("PRAGMA page_size").getInt64();
    const uint64_t room = freeRoom(_folder);
    const auto needed = static_cast<uint64_t>(pages * pageSize) + ROOM_LEFT;
    if (room < needed) {
        if (!std::exchange(_roomLacking, true)) {
            const fs::path copy = _folder / COPY_NAME;
            constexpr uint64_t MIB = 1 << 20;
            Log::warning(fmt::format("The server's database is not copied while its disk has {} MiB free, where the "
                                     "copy needs {} MiB; {}",
                                     room / MIB, (needed + MIB - 1) / MIB,
                                     isThere(copy) ? "its last copy, of " + timeOf(copy) + ", stays"
                                                   : "it has no copy, so a damage would lose every account"));
        }
        return false;
    }
    _roomLacking = false;
    removeWithJournals(draft);
    try {
        auto copy = std::make_unique<Copy>();
        copy->draft = std::make_unique<SQLite::Database>(draft, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // Made to last once, when it is sealed, outside the requests' turn.
        copy->draft->exec("PRAGMA synchronous = OFF");
        copy->backup = std::make_unique<SQLite::Backup>(*copy->draft, _connection);
        copy->rebuilds = _rebuilds;
        _copy = std::move(copy);
        return true;
    } catch (const std::exception& error) {
        Log::info(fmt::format("The server's database cannot be copied: {}", error.what()));
        removeWithJournals(draft);
        return false;
    }
}

Database::Step Database::stepCopy() {
    if (!_copy || !_copy->backup) return Step::Failed;
    try {
        if (_copy->backup->executeStep(PAGES_A_STEP) != SQLITE_DONE) return Step::Going;
        _copy->backup.reset();
        // The copy takes the database's WAL mode, which would leave some of it in a file beside.
        _copy->draft->exec("PRAGMA journal_mode = DELETE");
        _copy->draft.reset();
    } catch (const std::exception& error) {
        _copy.reset();
        removeWithJournals(_folder / DRAFT_NAME);
        const auto* sqlite = dynamic_cast<const SQLite::Exception*>(&error);
        // Most likely the database's own damage, which its check then throws.
        if (sqlite && isDamage(*sqlite)) check(_connection);
        Log::info(fmt::format("The server's database could not be copied: {}", error.what()));
        return Step::Failed;
    }
    _copy->covers = _copyNumber++;
    _changed = false;
    return Step::Written;
}

Database::Seal Database::sealCopy() const {
    const fs::path draft = _folder / DRAFT_NAME;
    try {
        SQLite::Database check(draft, SQLite::OPEN_READONLY);
        const std::string verdict = check.execAndGet("PRAGMA quick_check").getString();
        if (verdict != "ok") {
            Log::info("The copy of the server's database came out damaged: " + verdict);
            return Seal::Damaged;
        }
    } catch (const SQLite::Exception& error) {
        Log::info(fmt::format("The copy of the server's database cannot be read: {}", error.what()));
        return isDamage(error) ? Seal::Damaged : Seal::Failed;
    }
    return syncInPieces(draft) ? Seal::Sound : Seal::Failed;
}

bool Database::placeCopy(Seal seal) {
    const std::unique_ptr<Copy> copy = std::move(_copy);
    const fs::path draft = _folder / DRAFT_NAME;
    if (seal == Seal::Damaged && copy && copy->rebuilds == _rebuilds) {
        removeWithJournals(draft);
        _changed = true;
        // Read as the copy was: the damage is most likely the database's own.
        check(_connection);
        Log::error("The copy of the server's database came out damaged, and is dropped; the database is sound");
        return false;
    }
    std::error_code error;
    const bool current = seal == Seal::Sound && copy && copy->rebuilds == _rebuilds;
    if (current) fs::rename(draft, _folder / COPY_NAME, error);
    if (!current || error) {
        if (error) Log::info("The copy of the server's database cannot be put in place: " + error.message());
        removeWithJournals(draft);
        _changed = true;
        return false;
    }
    _placed = {copy->covers, copy->rebuilds};
    return true;
}

void Database::fixCopy() const {
    sync(_folder, true);
    // Now and then on the disk too, so that a crash of the machine leaves it less far behind.
    if (_markDescriptor >= 0) ::fdatasync(_markDescriptor);
}

void Database::settleCopy() {
    const auto placed = std::exchange(_placed, std::nullopt);
    if (!placed || placed->second != _rebuilds) return;
    std::erase_if(_usersChanged, [&](const auto& entry) { return entry.second <= placed->first; });
    _usersKnown = true;
    // A note cut short by a crash of the machine tells everyone, as none would: it need not last.
    writeChanges(false);
}

} // namespace server
