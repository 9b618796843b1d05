// A store's file: a signature with the format's version, then the encoded data, either behind its MD5 or sealed.
#include "platform/ObjectStore.h"

#include "base/Digest.h"
#include "base/Immortal.h"
#include "base/Log.h"
#include "base/Text.h"
#include "platform/Cipher.h"
#include "platform/Clock.h"

#include <fmt/format.h>

#include <cstring>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform {

namespace {

using Protection = ObjectStore::Protection;

constexpr std::string_view SIGNATURE = "PELMO-STORE-1\n";
constexpr size_t DIGEST_SIZE = 16;
// Keeps a file's name, with its suffixes, inside what file systems allow.
constexpr size_t MAX_NAME_LENGTH = 160;

struct OpenStores : std::map<Path, Ref<ObjectStore>> {};
// The stores found damaged in this run and not yet told of.
struct SetAside : std::vector<std::pair<Path, Protection>> {};

// Set by either thread when the reserve has let a store be written.
std::atomic<bool> reserveTookAWrite = false;

// A full disk takes the store once the reserve has made room.
void writeStore(const Path& file, ByteView bytes) {
    try {
        Files::write(file, bytes);
    } catch (const DiskFull& error) {
        if (!Files::giveUpReserve()) throw;
        Log::warning(fmt::format("{}; the reserve was given up to make room", error.what()));
        Files::write(file, bytes);
        reserveTookAWrite = true;
    }
}

// A sealed store and the device's key are each kept twice, the second time under this name, so that one damaged file
// of a pair is read from the other and mended.
Path copyOf(const Path& file) {
    return file.string() + ".backup";
}

// Writes files on a thread of its own, one at a time in the order asked; a newer content for a file takes the place
// of one still waiting, and its ticket. Tickets count up in the order of the queue, and so are done in that order:
// every ticket up to finishedThrough is on the disk, or has failed. Its thread starts with the first write and lasts
// until stop(), which a program calls before its exit handlers run; a later write starts it again.
class Writer {
public:
    // The ticket of the write.
    // With `copied`, the bytes go to the file's copy as well, after the file.
    uint64_t write(const Path& file, Bytes bytes, bool copied) {
        const std::lock_guard lock(_mutex);
        if (!_thread.joinable()) _thread = std::thread([this] { run(); });
        const auto waiting = std::ranges::find(_queue, file, &Job::file);
        if (waiting != _queue.end()) {
            waiting->bytes = std::move(bytes);
            return waiting->ticket;
        }
        _queue.push_back({file, std::move(bytes), copied, ++_lastTicket});
        _changed.notify_all();
        return _lastTicket;
    }

    // The ticket of the write that will leave the file as last asked; 0 when the file is written already.
    uint64_t latest(const Path& file) {
        const std::lock_guard lock(_mutex);
        const auto waiting = std::ranges::find(_queue, file, &Job::file);
        if (waiting != _queue.end()) return waiting->ticket;
        return _writing && *_writing == file ? _writingTicket : 0;
    }

    // Waits until the ticket is done, when it is not 0.
    uint64_t finishedThrough(uint64_t ticket) {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [this, ticket] { return _finished >= ticket; });
        return _finished;
    }

    // Until nothing waits and nothing is being written.
    void drain() {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [this] { return _queue.empty() && !_writing; });
    }

    // Once every write asked for is done, ends the thread.
    void stop() {
        std::thread ending;
        {
            const std::lock_guard lock(_mutex);
            _stopping = true;
            ending = std::move(_thread);
        }
        _changed.notify_all();
        if (ending.joinable()) ending.join();
        const std::lock_guard lock(_mutex);
        _stopping = false;
    }

    std::optional<std::string> takeFailure(const Path& file) {
        const std::lock_guard lock(_mutex);
        const auto found = _failures.find(file);
        if (found == _failures.end()) return std::nullopt;
        std::string reason = std::move(found->second);
        _failures.erase(found);
        return reason;
    }

private:
    struct Job {
        Path file;
        Bytes bytes;
        bool copied = false;
        uint64_t ticket = 0;
    };

    void run() {
        std::unique_lock lock(_mutex);
        while (true) {
            _changed.wait(lock, [this] { return !_queue.empty() || _stopping; });
            if (_queue.empty()) return;
            Job job = std::move(_queue.front());
            _queue.pop_front();
            _writing = job.file;
            _writingTicket = job.ticket;
            lock.unlock();
            std::optional<std::string> failure;
            try {
                writeStore(job.file, job.bytes);
                if (job.copied) writeStore(copyOf(job.file), job.bytes);
            } catch (const FileError& error) {
                failure = error.what();
            }
            lock.lock();
            if (failure) _failures[job.file] = *failure;
            _writing.reset();
            _finished = job.ticket;
            _changed.notify_all();
        }
    }

    std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<Job> _queue;
    std::optional<Path> _writing;
    uint64_t _writingTicket = 0;
    uint64_t _lastTicket = 0;
    uint64_t _finished = 0;
    std::map<Path, std::string> _failures;
    bool _stopping = false;
    std::thread _thread;
};

// What waits for a write, by its ticket; of the main thread alone, so that no callback crosses to the writer's.
struct Completions : std::multimap<uint64_t, Callback<>> {};

double millisecondsSince(std::chrono::steady_clock::time_point started) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

Path fileOf(const std::string& name, Protection protection) {
    std::string stem = Text::urlEncode(name);
    if (stem.size() > MAX_NAME_LENGTH) stem = Digest::sha256Hex(name);
    return Files::dataDir() / "stores" / (stem + (protection == Protection::Plain ? ".store" : ".sealed"));
}

// Nothing when there is no such file.
std::optional<Bytes> readIfPresent(const Path& file) {
    std::error_code ignored;
    const std::filesystem::file_type type = std::filesystem::status(file, ignored).type();
    if (type == std::filesystem::file_type::not_found) return std::nullopt;
    if (type == std::filesystem::file_type::directory) {
        throw FileError(fmt::format("The store {} is a folder, not a file", file.string()));
    }
    errno = 0;
    std::optional<Bytes> bytes = Files::read(file);
    if (!bytes) {
        throw FileError(errno ? fmt::format("Cannot read {}: {}", file.string(), std::strerror(errno))
                              : "Cannot read " + file.string());
    }
    return bytes;
}

// The first free name of the form `file`.damaged-N.
Path asideName(const Path& file) {
    Path aside;
    for (int number = 1; aside.empty() || Files::exists(aside); ++number) {
        aside = fmt::format("{}.damaged-{}", file.string(), number);
    }
    return aside;
}

void moveAside(const Path& file, const Path& aside) {
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    if (error) throw FileError(fmt::format("Cannot set aside the damaged {}: {}", file.string(), error.message()));
    Log::warning(fmt::format("The damaged {} was set aside as {}", file.string(), aside.string()));
}

Path keyFileBeside(const Path& storeFile) {
    return storeFile.parent_path() / "key";
}

// A copy that cannot even be read counts as damaged: the file that it copies is still of use.
std::optional<Bytes> readCopy(const Path& file) {
    try {
        return readIfPresent(file);
    } catch (const FileError& error) {
        Log::warning(error.what());
        return Bytes();
    }
}

// Writes a file of a pair again from the other; a failure leaves it for the next launch to mend.
void mend(const Path& file, ByteView bytes) {
    try {
        Files::write(file, bytes);
    } catch (const FileError& error) {
        Log::error(fmt::format("{}; it is mended from its copy at the next launch", error.what()));
    }
}

// A damaged file of a pair goes aside before it is mended from the other; one that cannot is written over, since the
// other holds what it should.
void setAsideOrLeave(const Path& copy) {
    try {
        moveAside(copy, asideName(copy));
    } catch (const FileError& error) {
        Log::error(error.what());
    }
}

// The key's copy is framed as a plain store, so that its digest tells a damaged copy from a sound one: the key alone
// is any 32 bytes.
Bytes keyCopyOf(ByteView key) {
    ByteWriter out(Endian::Little);
    out.writeBytes(viewAsBytes(SIGNATURE));
    const Bytes encoded = serialize(Value(Bytes(key.begin(), key.end())));
    out.writeBytes(Digest::md5(encoded));
    out.writeBytes(encoded);
    return out.bytes();
}

std::optional<Bytes> keyInCopy(ByteView contents) {
    if (!viewAsText(contents).starts_with(SIGNATURE)) return std::nullopt;
    contents = contents.subspan(SIGNATURE.size());
    if (contents.size() < DIGEST_SIZE) return std::nullopt;
    const ByteView encoded = contents.subspan(DIGEST_SIZE);
    if (!std::ranges::equal(Digest::md5(encoded), contents.first(DIGEST_SIZE))) return std::nullopt;
    const std::optional<Value> value = deserialize(encoded);
    const Bytes* key = value ? value->bytes() : nullptr;
    if (!key || key->size() != Cipher::KEY_SIZE) return std::nullopt;
    return *key;
}

// The key that the sealed stores beside the file open with; nothing when neither the key's file nor its copy holds
// one. A sound copy is the key, since a damaged key may still be 32 bytes; an older folder's key has no copy until
// now. Either file that differs from the key is set aside, never written over, and written again from the other.
std::optional<Bytes> keyBeside(const Path& storeFile) {
    const Path file = keyFileBeside(storeFile);
    const Path copy = copyOf(file);
    const std::optional<Bytes> found = readIfPresent(file);
    const std::optional<Bytes> copied = readCopy(copy);
    const std::optional<Bytes> kept = copied ? keyInCopy(*copied) : std::nullopt;
    std::optional<Bytes> key = kept;
    if (!key && found && found->size() == Cipher::KEY_SIZE) key = found;
    if (!key) return std::nullopt;
    if (found != key) {
        if (found) moveAside(file, asideName(file));
        mend(file, *key);
    }
    if (!kept) {
        if (copied) setAsideOrLeave(copy);
        mend(copy, keyCopyOf(*key));
    }
    return key;
}

// A key is never written over, since the stores it sealed may still open with it, or with what is left of it: when
// neither file of the pair holds a key, both are set aside before a fresh one takes their place.
Bytes keyToSealWith(const Path& storeFile) {
    if (std::optional<Bytes> key = keyBeside(storeFile)) return *key;
    const Path file = keyFileBeside(storeFile);
    for (const Path& damaged : {file, copyOf(file)}) {
        std::error_code ignored;
        if (std::filesystem::exists(damaged, ignored)) moveAside(damaged, asideName(damaged));
    }
    Bytes key = Digest::secretBytes(Cipher::KEY_SIZE);
    Files::write(file, key);
    Files::write(copyOf(file), keyCopyOf(key));
    return key;
}

Bytes wrap(ByteView encoded, const Path& file, Protection protection) {
    ByteWriter out(Endian::Little);
    out.writeBytes(viewAsBytes(SIGNATURE));
    if (protection == Protection::Encrypted) {
        out.writeBytes(Cipher::seal(encoded, keyToSealWith(file)));
    } else {
        out.writeBytes(Digest::md5(encoded));
        out.writeBytes(encoded);
    }
    return out.bytes();
}

std::optional<Bytes> unwrap(ByteView contents, const Path& file, Protection protection) {
    if (!viewAsText(contents).starts_with(SIGNATURE)) return std::nullopt;
    contents = contents.subspan(SIGNATURE.size());
    if (protection == Protection::Encrypted) {
        const std::optional<Bytes> key = keyBeside(file);
        return key ? Cipher::unseal(contents, *key) : std::nullopt;
    }
    if (contents.size() < DIGEST_SIZE) return std::nullopt;
    const ByteView encoded = contents.subspan(DIGEST_SIZE);
    if (!std::ranges::equal(Digest::md5(encoded), contents.first(DIGEST_SIZE))) return std::nullopt;
    return Bytes(encoded.begin(), encoded.end());
}

} // namespace

Ref<ObjectStore> ObjectStore::open(const std::string& name, Protection protection) {
    OpenStores& stores = immortal<OpenStores>();
    const Path file = fileOf(name, protection);
    if (!stores.contains(file)) stores.emplace(file, make<ObjectStore>(file, protection));
    return stores.at(file);
}

void ObjectStore::flushAll() {
    lifelong<Writer>().drain();
    for (const auto& [file, store] : immortal<OpenStores>()) {
        try {
            store->flush();
        } catch (const FileError& error) {
            Log::error(error.what());
        }
    }
}

void ObjectStore::waitForWrites() {
    lifelong<Writer>().drain();
}

void ObjectStore::stopWriting() {
    lifelong<Writer>().stop();
}

void ObjectStore::deliverWrites() {
    Completions& completions = immortal<Completions>();
    if (completions.empty()) return;
    Writer& writer = lifelong<Writer>();
    uint64_t finished = writer.finishedThrough(0);
    if (Clock::isVirtual() && finished < completions.rbegin()->first) {
        const auto started = std::chrono::steady_clock::now();
        finished = writer.finishedThrough(completions.rbegin()->first);
        Statistics& statistics = immortal<Statistics>();
        ++statistics.waits;
        statistics.waitMilliseconds += millisecondsSince(started);
    }
    // Taken first: a completion may flush again, and its own completion belongs to a later turn.
    std::vector<Callback<>> due;
    while (!completions.empty() && completions.begin()->first <= finished) {
        due.push_back(std::move(completions.begin()->second));
        completions.erase(completions.begin());
    }
    for (const Callback<>& completion : due) Log::guarded("a write's completion", [&] { completion(); });
}

bool ObjectStore::hasWritesToDeliver() {
    return !immortal<Completions>().empty();
}

void ObjectStore::closeAll() {
    lifelong<Writer>().drain();
    immortal<OpenStores>().clear();
    immortal<Completions>().clear();
    immortal<SetAside>().clear();
}

ObjectStore::ObjectStore(Path file, Protection protection)
    : _file(std::move(file))
    , _protection(protection) {
    load();
    _written = serialize(_data);
}

// The data that a file holds; nothing when it is damaged.
std::optional<Value> ObjectStore::decode(ByteView contents, const Path& file) const {
    const std::optional<Bytes> encoded = unwrap(contents, file, _protection);
    std::optional<Value> data = encoded ? deserialize(*encoded) : std::nullopt;
    if (!data || !data->isObject()) return std::nullopt;
    return data;
}

void ObjectStore::load() {
    const std::optional<Bytes> contents = readIfPresent(_file);
    std::optional<Value> data = contents ? decode(*contents, _file) : std::nullopt;
    if (_protection == Protection::Encrypted) return loadSealed(contents, std::move(data));
    if (!contents) return;
    if (!data) return setAside();
    _data = std::move(*data);
}

// Either file of the pair that is damaged or missing is written again from the other, which the store reads; only with
// both damaged does the store start empty, and the player hear of it.
void ObjectStore::loadSealed(const std::optional<Bytes>& contents, std::optional<Value> data) {
    const Path copy = copyOf(_file);
    const std::optional<Bytes> copied = readCopy(copy);
    // Data comes only from contents that are there.
    if (data && contents) {
        _data = std::move(*data);
        if (copied != contents) {
            if (copied && !decode(*copied, _file)) setAsideOrLeave(copy);
            mend(copy, *contents);
        }
        return;
    }
    std::optional<Value> kept = copied ? decode(*copied, _file) : std::nullopt;
    if (kept && copied) {
        _data = std::move(*kept);
        if (contents) setAsideOrLeave(_file);
        mend(_file, *copied);
        return;
    }
    if (copied) setAsideOrLeave(copy);
    if (contents) return setAside();
    // Only the copy was there, and it is damaged.
    if (copied) immortal<SetAside>().push_back({_file, _protection});
}

// A sealed store goes with a copy of the key that did not open it: either may be the damaged one.
void ObjectStore::setAside() {
    const Path aside = asideName(_file);
    const Path keyFile = keyFileBeside(_file);
    const std::optional<Bytes> key = _protection == Protection::Encrypted ? readIfPresent(keyFile) : std::nullopt;
    if (key) Files::write(aside.string() + ".key", *key);
    moveAside(_file, aside);
    immortal<SetAside>().push_back({_file, _protection});
}

bool ObjectStore::takeReserveUsed() {
    return reserveTookAWrite.exchange(false);
}

std::vector<Path> ObjectStore::takeSetAside(Protection protection) {
    std::vector<Path> files;
    std::erase_if(immortal<SetAside>(), [&](const std::pair<Path, Protection>& entry) {
        if (entry.second != protection) return false;
        files.push_back(entry.first);
        return true;
    });
    return files;
}

ObjectStore::Statistics ObjectStore::statistics() {
    return immortal<Statistics>();
}

void ObjectStore::flush() {
    Statistics& statistics = immortal<Statistics>();
    const auto started = std::chrono::steady_clock::now();
    const auto measured = [&] {
        ++statistics.flushes;
        statistics.milliseconds += millisecondsSince(started);
    };
    lifelong<Writer>().drain();
    // Written now, whatever a write in the background left.
    takeFailedWrite();
    Bytes encoded = serialize(_data);
    if (encoded == _written) return measured();
    const Bytes file = wrap(encoded, _file, _protection);
    writeStore(_file, file);
    if (_protection == Protection::Encrypted) writeStore(copyOf(_file), file);
    _written = std::move(encoded);
    ++statistics.writes;
    statistics.bytesWritten += static_cast<int64_t>(file.size());
    measured();
}

void ObjectStore::flushInBackground(const Callback<>& onWritten) {
    Statistics& statistics = immortal<Statistics>();
    const auto started = std::chrono::steady_clock::now();
    const std::optional<std::string> failure = takeFailedWrite();
    Bytes encoded = serialize(_data);
    Writer& writer = lifelong<Writer>();
    uint64_t ticket = 0;
    if (encoded != _written) {
        Bytes file = wrap(encoded, _file, _protection);
        ++statistics.writes;
        statistics.bytesWritten += static_cast<int64_t>(file.size());
        ticket = writer.write(_file, std::move(file), _protection == Protection::Encrypted);
        _written = std::move(encoded);
    } else if (onWritten) {
        // The same data may still be on its way.
        ticket = writer.latest(_file);
    }
    if (onWritten) immortal<Completions>().emplace(ticket, onWritten);
    ++statistics.flushes;
    statistics.milliseconds += millisecondsSince(started);
    if (failure) throw FileError(*failure);
}

std::optional<std::string> ObjectStore::takeFailedWrite() {
    std::optional<std::string> failure = lifelong<Writer>().takeFailure(_file);
    // What the file holds is not known now.
    if (failure) _written.clear();
    return failure;
}

void ObjectStore::clear() {
    // A write still waiting would bring the file back.
    lifelong<Writer>().drain();
    takeFailedWrite();
    _data = Value::Object();
    if (!Files::remove(_file)) throw FileError("Cannot remove " + _file.string());
    if (_protection == Protection::Encrypted && !Files::remove(copyOf(_file))) {
        throw FileError("Cannot remove " + copyOf(_file).string());
    }
    _written = serialize(_data);
}

} // namespace platform
