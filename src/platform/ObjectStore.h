// Named objects that last from run to run, in the data folder.
#pragma once

#include "base/Callback.h"
#include "base/Ref.h"
#include "base/Value.h"
#include "platform/Files.h"

namespace platform {

class ObjectStore : public RefCounted {
public:
    enum class Protection { Plain, Encrypted };

    // The same object for the same name, which may be any text. A damaged file is set aside and logged, and the store
    // starts empty. The key of the encrypted stores is in a file that only the user can read, and is never written
    // over. The key and each encrypted store are kept twice, and one damaged file of either pair is read from the other
    // and mended; an encrypted store that opens from neither copy is set aside with a copy of the key. Throws FileError
    // when the store is there but cannot be read.
    static Ref<ObjectStore> open(const std::string& name, Protection protection = Protection::Plain);
    // Writes every changed store, logging failures, once the writes in the background are done. The frame loop does
    // this when the game ends.
    static void flushAll();
    // Until what flushInBackground asked is written, or has failed.
    static void waitForWrites();
    // The same, and then ends the thread that writes in the background, so that no thread of the game's runs while
    // the exit handlers do. A later flushInBackground starts it again.
    static void stopWriting();
    // For the frame loop, on the main thread: runs the completions of flushInBackground whose writes are done, in the
    // order asked. Under the virtual clock it first waits for every write that a completion waits for, so that a
    // scripted run sees each completion at the same frame however slow the disk; the real clock never waits.
    static void deliverWrites();
    // Whether a completion of flushInBackground waits for deliverWrites.
    static bool hasWritesToDeliver();
    // Whether a store that found the disk full was written, in the room of the reserve, since the last call. Once the
    // reserve is gone such a write fails.
    static bool takeReserveUsed();
    // The files of that protection that were set aside since the last call, once each: for telling the player.
    static std::vector<Path> takeSetAside(Protection protection);
    // Forgets the open stores without writing them, as the end of the process would; what is being written in the
    // background is finished first.
    static void closeAll();

    // What flushes have cost in this run: for measuring, not for the game.
    struct Statistics {
        int64_t flushes = 0;
        // Of them, those that wrote a file, and its size.
        int64_t writes = 0;
        int64_t bytesWritten = 0;
        // Encoding, comparing and writing or handing over to the writer, on a real clock: the saves' own work.
        double milliseconds = 0;
        // The turns in which deliverWrites waited for the disk, which only the virtual clock does, and how long.
        int64_t waits = 0;
        double waitMilliseconds = 0;
    };
    static Statistics statistics();

    ObjectStore(Path file, Protection protection);

    // An object, changed in place.
    Value& data() { return _data; }
    // Replaces the file in one step, and leaves it alone when nothing changed. Never left pending: it waits for the
    // writes that flushInBackground left. Throws FileError.
    void flush();
    // The same, but the file is written on a thread of its own, after the writes asked before, so that the caller
    // never waits for the disk. A write that fails is thrown as a FileError by the first of this store's
    // flushInBackground to come after the failure, which writes the data again. `onWritten`, when set, runs on a later
    // turn of the frame loop, from deliverWrites, once the data as it is now is on the disk or its write has failed
    // (takeFailedWrite tells which): also when nothing had to be written.
    void flushInBackground(const Callback<>& onWritten = {});
    // Empties the data and removes the file. Throws FileError.
    void clear();
    // Why the last write in the background failed, once, so that it can be told without waiting for the next flush.
    // What it left unwritten is written by the next flush of either kind.
    std::optional<std::string> takeFailedWrite();

private:
    std::optional<Value> decode(ByteView contents, const Path& file) const;
    void load();
    void loadSealed(const std::optional<Bytes>& contents, std::optional<Value> data);
    void setAside();

    Path _file;
    Protection _protection;
    Value _data = Value::Object();
    // The encoding of what the file holds.
    Bytes _written;
};

// The stores' encoding, which keeps every kind of value. Equal values give equal bytes.
Bytes serialize(const Value& value);
// Nothing when the bytes are not exactly one value.
std::optional<Value> deserialize(ByteView bytes);

} // namespace platform
