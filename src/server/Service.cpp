// Decoding a request, checking its session, running its handler and turning failures into answers.
#include "server/Service.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include <sqlite3.h>

#include "base/Json.h"
#include "base/Log.h"
#include "server/Bounds.h"
#include "server/Call.h"
#include "server/FailureLog.h"
#include "server/Guard.h"
#include "server/features/Accounts.h"
#include "server/features/Downloads.h"
#include "server/features/Features.h"
#include "server/features/Losses.h"

namespace server {
namespace {

constexpr int HTTP_OK = 200;
constexpr int HTTP_BAD_REQUEST = 400;
constexpr int HTTP_FORBIDDEN = 403;
constexpr int HTTP_NOT_FOUND = 404;
constexpr int HTTP_SERVER_ERROR = 500;
constexpr int HTTP_INSUFFICIENT_STORAGE = 507;
constexpr const char* SERVER_FAULT = "The server could not carry out the request.";
constexpr const char* DISK_FULL = "The server's disk is full.";

// SQLite's or the file system's word that the disk has no room: a fault that the client can name to the player.
bool isDiskFull(const std::exception& error) {
    if (const auto* sqlite = dynamic_cast<const SQLite::Exception*>(&error))
        return sqlite->getErrorCode() == SQLITE_FULL;
    const auto* system = dynamic_cast<const std::system_error*>(&error);
    return system && (system->code() == std::errc::no_space_on_device || system->code().value() == EDQUOT);
}
// Between two steps of a copy, so that the requests that wait take their turn.
constexpr auto BETWEEN_COPY_STEPS = std::chrono::milliseconds(1);
// Of the quiet time: the least time between the starts of two copies, and the most while requests never pause.
constexpr int COPIES_SPACED = 15;
constexpr int COPIES_OVERDUE = 150;
// Copied as soon as it is granted, quiet or not.
constexpr const char* MONEY_PURCHASE = "GoogleProductPurchased";

using SteadyClock = std::chrono::steady_clock;

Answer errorFrame(int status, uint32_t messageNumber, const Refusal& refusal) {
    return {status, msg::encodeReply(messageNumber, refusal.reply().get())};
}

Answer errorJson(int status, const char* text) {
    return {status, Json::write(Value::Object{{"error", text}})};
}

// A key that is not checked reads as a wrong one, so that guessing from one address is as slow as its checks.
bool hasSession(Call& call, const msg::RequestHeader& header) {
    const uint32_t session = header.sessionId;
    if (session == 0 || !call.guard || !call.guard->mayTryKey(call.from, session)) return false;
    const KeyFound found = checkSessionKey(call, session, header.sessionKey);
    call.guard->keyWas(call.from, session, found);
    return found == KeyFound::Right;
}

std::string answer(Call& call, const msg::Request& request) {
    const Registry::Handler* handler = call.registry.handlerOf(*request.message);
    if (!handler) throw Refusal(msg::ErrorReply::INVALID_DATA, "This server does not answer that request.");

    if (hasSession(call, request.header)) call.actAs(static_cast<int>(request.header.sessionId));
    if (handler->access == Access::Session) call.player();

    const msg::MessagePtr reply = handler->answer(call, *request.message);
    if (const auto* signedIn = dynamic_cast<const msg::SignInReply*>(reply.get());
        signedIn && signedIn->success() && call.guard)
        call.guard->signedIn(call.from, static_cast<uint32_t>(signedIn->session_id()));
    // The client reads no pushes behind an error or an empty answer, nor is it ready for them while it starts up.
    const bool carriesPushes =
        handler->access == Access::Session && reply && reply->GetDescriptor() != msg::ErrorReply::descriptor();
    return msg::encodeReply(call.messageNumber, reply.get(),
                            carriesPushes ? call.waitingPushes() : std::vector<msg::EncodedPush>{});
}

bool isDamage(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const SQLite::Exception& error) {
        return Database::isDamage(error);
    } catch (...) {
        return false;
    }
}

// A lock that is taken in the order in which it was asked for, so that a request that waits for the turn is not passed
// by one that comes after it.
class Turn {
public:
    void lock() {
        std::unique_lock lock(_mutex);
        const uint64_t ticket = _next++;
        _changed.wait(lock, [&] { return _serving == ticket; });
    }

    void unlock() {
        {
            const std::lock_guard lock(_mutex);
            ++_serving;
        }
        _changed.notify_all();
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    uint64_t _next = 0;
    uint64_t _serving = 0;
};

} // namespace

struct Service::State {
    explicit State(Options options)
        : registry(std::move(options))
        , lock(registry.options.dataFolder)
        , database(registry.options.dataFolder)
        , failures(registry.options.clock)
        , warnings(registry.options.clock)
        , guard(registry.options.clock, {}, &warnings) {}

    ~State() {
        {
            const std::lock_guard lock(waking);
            stopping = true;
        }
        leaving = true;
        wake.notify_all();
        if (copier.joinable()) copier.join();
        if (worker.joinable()) worker.join();
        // No request comes any more.
        copy(std::chrono::milliseconds(0));
    }

    void transact(uint32_t messageNumber, const std::function<void(Call&)>& step, const std::string* from = nullptr) {
        {
            const std::lock_guard lock(waking);
            lastRequest = SteadyClock::now();
        }
        ++requests;
        const auto done = [this](void*) { --requests; };
        const std::unique_ptr<void, decltype(done)> counted(this, done);
        const std::lock_guard lock(turn);
        // A restore that failed, as on a full disk, is tried again until it succeeds; so is a start without room.
        if (database.broken()) mend();
        if (!prepared) makeReady();
        try {
            run(messageNumber, step, from);
        } catch (const SQLite::Exception& error) {
            if (!Database::isDamage(error) || registry.options.dataFolder.empty()) throw;
            // This request fails, and its retry finds the database as it was copied last, or a new one that the
            // clients fill again.
            mend();
            throw;
        }
    }

    // In the turn: the database open and its tables made. On a disk without room, each request tries again, and is
    // answered that the disk is full meanwhile.
    void makeReady() {
        if (database.waitsForRoom()) database.openOnceRoom();
        prepare();
        prepared = true;
    }

    // In the turn.
    void mend() {
        database.rebuild();
        prepare();
    }

    // A request from an address is held to its allowances; a step of a test or a tool to none.
    void run(uint32_t messageNumber, const std::function<void(Call&)>& step, const std::string* from = nullptr) {
        std::vector<Call::SetAside> setAsides;
        try {
            Call call(registry, database, messageNumber);
            call.warnings = &warnings;
            if (from) {
                call.guard = &guard;
                call.from = *from;
            }
            try {
                step(call);
                const std::vector<std::string> firstNamed = database.noteChanges(usersConcerned(call));
                call.commit();
                database.noteCommit(firstNamed);
            } catch (...) {
                setAsides = std::move(call.setAsides);
                throw;
            }
        } catch (...) {
            // A damaged record that the refused or failed request met is not met again by the next; a damaged
            // database is mended whole instead.
            if (!setAsides.empty() && !isDamage(std::current_exception())) setAsideAgain(messageNumber, setAsides);
            throw;
        }
    }

    // In a call of its own, whose failure leaves the request's to be answered: the next request meets the records
    // again, and sets them aside then.
    void setAsideAgain(uint32_t messageNumber, const std::vector<Call::SetAside>& setAsides) {
        try {
            Call again(registry, database, messageNumber);
            again.warnings = &warnings;
            for (const Call::SetAside& moved : setAsides) moved.move(again);
            // Once all are moved, so that a wallet among them is read as it is now; the note of whose accounts
            // changed names them.
            for (const Call::SetAside& moved : setAsides) {
                if (moved.player > 0) again.player(moved.player);
            }
            const std::vector<std::string> firstNamed = database.noteChanges(usersConcerned(again));
            again.commit();
            database.noteCommit(firstNamed);
        } catch (const std::exception& error) {
            // As every request may meet it again, on a full disk: told once and then counted.
            warnings.warned(std::string("set aside: ") + error.what(),
                            std::string("Server could not set aside the damaged records that a request met: ") +
                                error.what());
        }
    }

    // In steps, each in the requests' turn. A failure leaves the last copy, and is only logged: the requests go on.
    bool copy(std::chrono::milliseconds betweenSteps) {
        try {
            return copyInSteps(betweenSteps);
        } catch (const std::exception& error) {
            Log::info(std::string("The server's database was not copied: ") + error.what());
            return false;
        }
    }

    bool copyInSteps(std::chrono::milliseconds betweenSteps) {
        if (!inTurn([&] { return database.changedSinceCopy() && database.startCopy(); })) return false;
        for (Database::Step step = Database::Step::Going; step != Database::Step::Written;) {
            if (step == Database::Step::Failed) return false;
            std::this_thread::sleep_for(betweenSteps);
            if (!inTurn([&] { return (step = database.stepCopy(), true); })) return false;
        }
        const Database::Seal seal = database.sealCopy();
        if (!inTurn([&] { return database.placeCopy(seal); })) return false;
        database.fixCopy();
        const std::lock_guard lock(turn);
        database.settleCopy();
        return true;
    }

    // A step of the copy in the requests' turn. A damage that it reads is mended at once, as a request's would be,
    // and ends the copy. False to end it.
    template <class Step>
    bool inTurn(const Step& step) {
        const std::lock_guard lock(turn);
        try {
            return step();
        } catch (const SQLite::Exception& error) {
            if (!Database::isDamage(error)) throw;
            mend();
            return false;
        }
    }

    void copyWhenQuiet() {
        const auto quiet = registry.options.quietBeforeCopy;
        auto lastCopy = SteadyClock::now() - quiet * COPIES_OVERDUE;
        std::unique_lock lock(waking);
        for (;;) {
            wake.wait_for(lock, quiet, [this] { return stopping || copySoon; });
            if (stopping) return;
            const auto now = SteadyClock::now();
            const bool isQuiet = now - lastRequest >= quiet;
            const bool isSpaced = now - lastCopy >= quiet * (isQuiet ? COPIES_SPACED : COPIES_OVERDUE);
            if (!std::exchange(copySoon, false) && !isSpaced) continue;
            lock.unlock();
            const bool changed = [this] {
                const std::lock_guard inTurn(turn);
                return database.changedSinceCopy();
            }();
            if (changed) {
                lastCopy = now;
                copy(BETWEEN_COPY_STEPS);
            }
            lock.lock();
        }
    }

    // Only while no request waits for its turn or takes it, so that none waits for this work but a moment.
    void workAhead() {
        const auto started = SteadyClock::now();
        const std::function<bool()> stopping = [this] {
            while (requests > 0 && !leaving) std::this_thread::sleep_for(BETWEEN_COPY_STEPS);
            return leaving.load();
        };
        for (const auto& step : registry.ahead) {
            try {
                step(stopping);
            } catch (const std::exception& error) {
                Log::info(std::string("The server's work ahead failed: ") + error.what());
            }
        }
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - started);
        Log::info("The server's work ahead took " + std::to_string(took.count()) + " ms");
    }

    // The failures that have not come again for a while are told, the protobuf library's among them.
    void succeeded() {
        failures.succeeded();
        warnings.succeeded();
        FailureLog::library().succeeded();
    }

    void prepare() {
        run(0, [&](Call& call) {
            for (const std::string& sql : registry.tables()) call.db.connection().exec(sql);
            registry.onStart(call);
        });
    }

    Registry registry;
    FolderLock lock; // Before the database, which it outlives.
    Database database;
    Turn turn;
    FailureLog failures;
    FailureLog warnings; // Of what any client may bring about again and again, such as a spent allowance.
    Guard guard;
    bool prepared = false; // In the turn.

    // The copier's; the stop wakes it.
    std::mutex waking;
    std::condition_variable wake;
    bool stopping = false;
    bool copySoon = false; // After a purchase with money, which the player must not lose.
    SteadyClock::time_point lastRequest = SteadyClock::now();
    std::thread copier;
    // Does the registry's work ahead.
    std::thread worker;
    std::atomic<bool> leaving = false;
    std::atomic<int> requests = 0; // That wait for their turn or take it.
};

Service::Service(Options options)
    : _state(std::make_unique<State>(std::move(options))) {
    FailureLog::takeLibraryMessages();
    Registry& registry = _state->registry;
    Call::addTables(registry);
    Player::addTables(registry);
    addFeatures(registry);
    if (registry.options.extraFeature) registry.options.extraFeature(registry);
    {
        const std::lock_guard lock(_state->turn);
        try {
            _state->makeReady();
        } catch (const std::exception& error) {
            if (!_state->database.lacksRoom(error)) throw;
            // It listens all the same, and serves once there is room.
            Log::warning(std::string("The server starts on a disk without room, and answers that its disk is full "
                                     "until there is: ") +
                         error.what());
        }
    }
    // Without a sound copy, a damage before the first copy would lose every account.
    if (_state->prepared && _state->database.wantsCopy()) _state->copy(std::chrono::milliseconds(0));
    if (registry.options.quietBeforeCopy.count() > 0 && !registry.options.dataFolder.empty()) {
        _state->copier = std::thread([state = _state.get()] { state->copyWhenQuiet(); });
    }
    if (!registry.options.dataFolder.empty() && !registry.ahead.empty()) {
        _state->worker = std::thread([state = _state.get()] { state->workAhead(); });
    }
}

Service::~Service() = default;

void Service::transact(const std::function<void(Call&)>& step) {
    _state->transact(0, step);
}

bool Service::backUp() {
    return _state->copy(BETWEEN_COPY_STEPS);
}

Answer Service::post(std::string_view body, const std::string& from) {
    msg::Request request;
    try {
        request = msg::decodeRequest(body);
    } catch (const msg::CodecError& error) {
        return errorFrame(HTTP_BAD_REQUEST, 0, {msg::ErrorReply::INVALID_DATA, error.what()});
    }

    const uint32_t number = request.header.messageNumber;
    const std::string& name = request.message->GetDescriptor()->name();
    try {
        // Outside the requests' turn, which a long request would otherwise hold.
        checkBounds(*request.message);
        Answer result;
        _state->transact(
            number, [&](Call& call) { result.body = answer(call, request); }, &from);
        if (name == MONEY_PURCHASE) {
            {
                const std::lock_guard lock(_state->waking);
                _state->copySoon = true;
            }
            _state->wake.notify_all();
        }
        _state->succeeded();
        return result;
    } catch (const Refusal& refusal) {
        _state->succeeded();
        Log::info("Server refused " + name + ": " + refusal.what());
        return errorFrame(HTTP_OK, number, refusal);
    } catch (const std::exception& error) {
        _state->failures.failed(error.what(), "Server failed on " + name + ": " + error.what());
        if (isDiskFull(error))
            return errorFrame(HTTP_INSUFFICIENT_STORAGE, number, {msg::ErrorReply::SERVER_ERROR, DISK_FULL});
        return errorFrame(HTTP_SERVER_ERROR, number, {msg::ErrorReply::SERVER_ERROR, SERVER_FAULT});
    }
}

Answer Service::social(std::string_view name, std::string_view json, const std::string& from) {
    const auto handler = _state->registry.social.find(name);
    if (handler == _state->registry.social.end()) return errorJson(HTTP_NOT_FOUND, "No such request.");
    const std::optional<Value> request = Json::parse(json);
    if (!request || !request->isObject()) return errorJson(HTTP_BAD_REQUEST, "The request is not a JSON object.");
    try {
        checkBounds(*request);
        Answer result;
        _state->transact(
            0, [&](Call& call) { result.body = Json::write(handler->second(call, *request)); }, &from);
        _state->succeeded();
        return result;
    } catch (const Refusal& refusal) {
        _state->succeeded();
        // The code tells the service's screens what the words are for.
        return {HTTP_FORBIDDEN, Json::write(Value::Object{{"error", refusal.what()},
                                                          {"code", msg::ErrorReply::ErrorCode_Name(refusal.code())}})};
    } catch (const std::exception& error) {
        _state->failures.failed(error.what(), "Server failed on /social/" + handler->first + ": " + error.what());
        if (isDiskFull(error)) return errorJson(HTTP_INSUFFICIENT_STORAGE, DISK_FULL);
        return errorJson(HTTP_SERVER_ERROR, SERVER_FAULT);
    }
}

Answer Service::asset(const std::string& name) const {
    if (name == "netcheck") return {HTTP_OK, "ok\n"};
    std::optional<std::string> file = readAsset(_state->registry.options, name);
    return file ? Answer{HTTP_OK, *std::move(file)} : Answer{HTTP_NOT_FOUND, {}};
}

} // namespace server
