#include "platform/store/SqliteDeviceStore.h"

#include <fcntl.h>
#include <sodium.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <mutex>
#include <thread>

#include "engine/Log.h"
#include "platform/store/StoreCodec.h"

namespace talvenor::platform {

using engine::Log;
using engine::StoreStatus;
using engine::StoreStatusCode;
using engine::StoreType;
using engine::StoreValue;
namespace fs = std::filesystem;

// SQLite copies the log back into the database every thousand pages or so, inside whichever
// commit crosses the mark, and waits for the disk while doing it: about once in a hundred
// automatic saves the save's frame stalled for tens of milliseconds. The store's own connection
// therefore never checkpoints; after a commit that leaves the log long enough it wakes this
// worker, which checkpoints through a connection of its own without blocking the game's writes
// (a passive checkpoint neither waits for nor stops a writer).
//
// A connection that has never read the database has not opened its log: its checkpoint then
// copies nothing and still reports success. The worker therefore reads before it checkpoints,
// and counts the frames it copied rather than the calls it made.
class WalCheckpointer {
  public:
    static constexpr int kPagesBeforeCheckpoint = 200;
    // The log starts over only once a checkpoint has copied all of it; saves that come faster
    // than the worker copies (never in play, but in a tight loop) would grow it without end.
    // Past this length the committing connection copies it itself, a stall taken only then.
    static constexpr int kPagesBeforeOwnCheckpoint = 1000;

    static std::unique_ptr<WalCheckpointer> Start(const fs::path& path) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX,
                            nullptr) != SQLITE_OK) {
            engine::Log::Error(fmt::format("No background checkpoints for {}: {}", path.string(),
                                           db ? sqlite3_errmsg(db) : "cannot open"));
            sqlite3_close(db);
            return nullptr;
        }
        sqlite3_busy_timeout(db, 2000);
        return std::unique_ptr<WalCheckpointer>(new WalCheckpointer(db));
    }

    ~WalCheckpointer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
        sqlite3_close(db_);
    }

    void Request() {
        {
            std::lock_guard lock(mutex_);
            requested_ = true;
        }
        wake_.notify_one();
    }

    int Completed() const {
        std::lock_guard lock(mutex_);
        return completed_;
    }

    int64_t FramesCopied() const {
        std::lock_guard lock(mutex_);
        return framesCopied_;
    }

  private:
    explicit WalCheckpointer(sqlite3* db) : db_(db), thread_([this] { Run(); }) {}

    void Run() {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return stop_ || requested_; });
            if (stop_) return;
            requested_ = false;
            lock.unlock();
            int logPages = -1, copied = -1;
            // A read opens the log for this connection (and sees its newest frames).
            int rc =
                sqlite3_exec(db_, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK || rc == SQLITE_BUSY)
                rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages,
                                               &copied);
            if (rc != SQLITE_OK && rc != SQLITE_BUSY)
                engine::Log::Error(
                    fmt::format("Background checkpoint failed: {}", sqlite3_errmsg(db_)));
            else if (logPages < 0)
                engine::Log::Error("Background checkpoint found no log to copy");
            lock.lock();
            ++completed_;
            if (copied > 0) framesCopied_ += copied;
        }
    }

    sqlite3* db_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool stop_ = false;
    int completed_ = 0;
    int64_t framesCopied_ = 0;
    std::thread thread_;
};

namespace {

// A log left longer than this by a run that never closed its store is copied in at open.
constexpr uintmax_t kLargeLogBytes = 1 << 20;

// `data` is declared BLOB so the column has no affinity: an integer, a real, a text or a blob
// comes back exactly as it was bound.
constexpr const char* kSchema = R"sql(
CREATE TABLE stored_value(
    file   TEXT    NOT NULL,
    tag    TEXT    NOT NULL,
    type   INTEGER NOT NULL,
    data   BLOB,
    digest BLOB    NOT NULL,
    PRIMARY KEY (file, tag)
) WITHOUT ROWID;
)sql";

constexpr size_t kDigestBytes = 16;
using Digest = std::array<unsigned char, kDigestBytes>;

// The data column of one value, as bound or as read back.
struct Cell {
    int storage = SQLITE_NULL;
    int64_t integer = 0;
    double real = 0;
    std::string bytes;  // text or blob
};

void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

uint32_t GetU32(std::string_view in, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}

uint32_t FloatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

float BitsFloat(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Lists are little-endian 32-bit words; a string list is a count, then each string as its
// length and its bytes. Floats keep their exact bits, NaN payloads and -0 included.
Cell Encode(const StoreValue& value) {
    Cell c;
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t>) {
                c.storage = SQLITE_INTEGER;
                c.integer = v;
            } else if constexpr (std::is_same_v<T, float>) {
                // SQLite turns a NaN real into NULL, so NaN goes in as text.
                if (std::isnan(v)) {
                    c.storage = SQLITE_TEXT;
                    c.bytes = "nan";
                } else {
                    c.storage = SQLITE_FLOAT;
                    c.real = v;
                }
            } else if constexpr (std::is_same_v<T, std::string>) {
                c.storage = SQLITE_TEXT;
                c.bytes = v;
            } else if constexpr (std::is_same_v<T, engine::LocalDateTime>) {
                c.storage = SQLITE_TEXT;
                c.bytes = StoreCodec::FormatDateTime(v);
            } else if constexpr (std::is_same_v<T, std::vector<int32_t>>) {
                c.storage = SQLITE_BLOB;
                c.bytes.reserve(4 * v.size());
                for (int32_t i : v) PutU32(c.bytes, static_cast<uint32_t>(i));
            } else if constexpr (std::is_same_v<T, std::vector<float>>) {
                c.storage = SQLITE_BLOB;
                c.bytes.reserve(4 * v.size());
                for (float f : v) PutU32(c.bytes, FloatBits(f));
            } else {
                static_assert(std::is_same_v<T, std::vector<std::string>>);
                c.storage = SQLITE_BLOB;
                PutU32(c.bytes, static_cast<uint32_t>(v.size()));
                for (const std::string& s : v) {
                    PutU32(c.bytes, static_cast<uint32_t>(s.size()));
                    c.bytes += s;
                }
            }
        },
        value);
    return c;
}

// Empty when the cell cannot be a value of `type`: the database was damaged or edited.
std::optional<StoreValue> Decode(StoreType type, const Cell& c) {
    switch (type) {
        case StoreType::Bool:
            if (c.storage != SQLITE_INTEGER || (c.integer != 0 && c.integer != 1)) break;
            return StoreValue(c.integer == 1);
        case StoreType::Int:
            if (c.storage != SQLITE_INTEGER || c.integer < std::numeric_limits<int32_t>::min() ||
                c.integer > std::numeric_limits<int32_t>::max())
                break;
            return StoreValue(static_cast<int32_t>(c.integer));
        case StoreType::Float:
            if (c.storage == SQLITE_TEXT && c.bytes == "nan")
                return StoreValue(std::numeric_limits<float>::quiet_NaN());
            if (c.storage != SQLITE_FLOAT) break;
            if (static_cast<double>(static_cast<float>(c.real)) != c.real) break;
            return StoreValue(static_cast<float>(c.real));
        case StoreType::String:
            if (c.storage != SQLITE_TEXT) break;
            return StoreValue(c.bytes);
        case StoreType::DateTime: {
            if (c.storage != SQLITE_TEXT) break;
            auto t = StoreCodec::ParseDateTime(c.bytes);
            if (!t) break;
            return StoreValue(*t);
        }
        case StoreType::IntList: {
            if (c.storage != SQLITE_BLOB || c.bytes.size() % 4 != 0) break;
            std::vector<int32_t> v(c.bytes.size() / 4);
            for (size_t i = 0; i < v.size(); ++i)
                v[i] = static_cast<int32_t>(GetU32(c.bytes, 4 * i));
            return StoreValue(std::move(v));
        }
        case StoreType::FloatList: {
            if (c.storage != SQLITE_BLOB || c.bytes.size() % 4 != 0) break;
            std::vector<float> v(c.bytes.size() / 4);
            for (size_t i = 0; i < v.size(); ++i) v[i] = BitsFloat(GetU32(c.bytes, 4 * i));
            return StoreValue(std::move(v));
        }
        case StoreType::StringList: {
            if (c.storage != SQLITE_BLOB || c.bytes.size() < 4) break;
            const std::string_view b = c.bytes;
            const uint32_t count = GetU32(b, 0);
            // Every string needs at least its length word: this bounds the reservation.
            if (count > (b.size() - 4) / 4) break;
            std::vector<std::string> v;
            v.reserve(count);
            size_t at = 4;
            bool ok = true;
            for (uint32_t i = 0; i < count && ok; ++i) {
                if (b.size() - at < 4) {
                    ok = false;
                    break;
                }
                const uint32_t len = GetU32(b, at);
                at += 4;
                if (b.size() - at < len) {
                    ok = false;
                    break;
                }
                v.emplace_back(b.substr(at, len));
                at += len;
            }
            if (!ok || at != b.size()) break;
            return StoreValue(std::move(v));
        }
    }
    return std::nullopt;
}

void HashPart(std::string& buffer, std::string_view part) {
    PutU32(buffer, static_cast<uint32_t>(part.size()));
    buffer.append(part);
}

// Covers the address as well as the value, so a flipped bit in a name is caught too. The parts
// are length-prefixed so that no two different rows hash the same bytes.
Digest DigestOf(std::string_view file, std::string_view tag, int32_t type, const Cell& c) {
    thread_local std::string buffer;
    buffer.clear();
    HashPart(buffer, file);
    HashPart(buffer, tag);
    std::string head;
    PutU32(head, static_cast<uint32_t>(type));
    PutU32(head, static_cast<uint32_t>(c.storage));
    uint64_t bits = 0;
    if (c.storage == SQLITE_INTEGER) bits = static_cast<uint64_t>(c.integer);
    if (c.storage == SQLITE_FLOAT) std::memcpy(&bits, &c.real, sizeof bits);
    if (c.storage == SQLITE_INTEGER || c.storage == SQLITE_FLOAT) {
        PutU32(head, static_cast<uint32_t>(bits));
        PutU32(head, static_cast<uint32_t>(bits >> 32));
    }
    HashPart(buffer, head);
    HashPart(buffer, c.bytes);
    Digest d;
    crypto_generichash(d.data(), d.size(), reinterpret_cast<const unsigned char*>(buffer.data()),
                       buffer.size(), nullptr, 0);
    return d;
}

// Statements are cached, so every use resets on the way out. Every use binds all parameters,
// so nothing of a previous use carries over.
struct Use {
    sqlite3_stmt* s;
    ~Use() {
        if (s) sqlite3_reset(s);
    }
};

void BindText(sqlite3_stmt* s, int i, std::string_view text,
              sqlite3_destructor_type keep = SQLITE_TRANSIENT) {
    // An empty view may carry a null pointer, which would bind NULL instead of "".
    sqlite3_bind_text(s, i, text.empty() ? "" : text.data(), static_cast<int>(text.size()), keep);
}

void BindBlob(sqlite3_stmt* s, int i, const void* data, size_t size,
              sqlite3_destructor_type keep = SQLITE_TRANSIENT) {
    // A null pointer would bind NULL instead of an empty blob.
    static const char kEmpty = 0;
    sqlite3_bind_blob(s, i, size ? data : &kEmpty, static_cast<int>(size), keep);
}

void BindCell(sqlite3_stmt* s, int i, const Cell& c,
              sqlite3_destructor_type keep = SQLITE_TRANSIENT) {
    switch (c.storage) {
        case SQLITE_INTEGER:
            sqlite3_bind_int64(s, i, c.integer);
            break;
        case SQLITE_FLOAT:
            sqlite3_bind_double(s, i, c.real);
            break;
        case SQLITE_TEXT:
            BindText(s, i, c.bytes, keep);
            break;
        case SQLITE_BLOB:
            BindBlob(s, i, c.bytes.data(), c.bytes.size(), keep);
            break;
        default:
            sqlite3_bind_null(s, i);
            break;
    }
}

std::string ColumnBytes(sqlite3_stmt* s, int i) {
    const void* p = sqlite3_column_blob(s, i);
    const int n = sqlite3_column_bytes(s, i);
    return p && n > 0 ? std::string(static_cast<const char*>(p), static_cast<size_t>(n))
                      : std::string();
}

Cell ColumnCell(sqlite3_stmt* s, int i) {
    Cell c;
    c.storage = sqlite3_column_type(s, i);
    switch (c.storage) {
        case SQLITE_INTEGER:
            c.integer = sqlite3_column_int64(s, i);
            break;
        case SQLITE_FLOAT:
            c.real = sqlite3_column_double(s, i);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB:
            c.bytes = ColumnBytes(s, i);
            break;
        default:
            break;
    }
    return c;
}

bool DigestMatches(sqlite3_stmt* s, int col, const Digest& expected) {
    return sqlite3_column_type(s, col) == SQLITE_BLOB &&
           sqlite3_column_bytes(s, col) == static_cast<int>(kDigestBytes) &&
           std::memcmp(sqlite3_column_blob(s, col), expected.data(), kDigestBytes) == 0;
}

bool ValidType(int64_t t) {
    return t >= static_cast<int>(StoreType::Bool) && t <= static_cast<int>(StoreType::StringList);
}

// The smallest string greater than every string that starts with `prefix` (byte order), or
// empty when there is none (the prefix is all 0xFF bytes).
std::string PrefixEnd(std::string_view prefix) {
    std::string end(prefix);
    while (!end.empty() && static_cast<unsigned char>(end.back()) == 0xFF) end.pop_back();
    if (!end.empty()) end.back() = static_cast<char>(static_cast<unsigned char>(end.back()) + 1);
    return end;
}

bool IsStorable(const StoreValue& value) {
    if (auto* t = std::get_if<engine::LocalDateTime>(&value)) return engine::IsStorableDateTime(*t);
    return true;
}

StoreStatus Fail(StoreStatusCode code, const fs::path& path, std::string_view why) {
    std::string message = fmt::format("Save data {}: {}", path.string(), why);
    Log::Error(message);
    return StoreStatus::Error(code, std::move(message));
}

fs::path FolderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// What a failed SQLite call means, in words the player can act on. Only SQLite's own finding
// of a damaged file is called damage: a full disk or a folder without write permission leaves
// a healthy save that works again once the disk or the folder is put right.
struct Problem {
    StoreStatusCode code;
    std::string words;
};

Problem Diagnose(const fs::path& path, int rc, int sysErrno, std::string_view sqliteMessage) {
    const int primary = rc & 0xFF;
    if (primary == SQLITE_FULL || sysErrno == ENOSPC || sysErrno == EDQUOT)
        return {StoreStatusCode::Io,
                fmt::format("there is no space left on the disk (no save was changed; free some "
                            "space in {})",
                            FolderOf(path).string())};
    if (primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_AUTH ||
        primary == SQLITE_CANTOPEN || sysErrno == EACCES || sysErrno == EPERM ||
        sysErrno == EROFS) {
        if (sysErrno == EROFS)
            return {StoreStatusCode::Io, "the disk holding it is mounted read-only"};
        const fs::path folder = FolderOf(path);
        if (::access(folder.c_str(), W_OK | X_OK) != 0)
            return {StoreStatusCode::Io,
                    fmt::format("no permission to write in the folder {}", folder.string())};
        if (::access(path.c_str(), R_OK | W_OK) != 0)
            return {StoreStatusCode::Io, "no permission to read and write the file"};
        return {StoreStatusCode::Io, fmt::format("cannot be written ({})", sqliteMessage)};
    }
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        return {StoreStatusCode::Damaged,
                fmt::format("the database is damaged ({})", sqliteMessage)};
    if (primary == SQLITE_IOERR)
        return {StoreStatusCode::Io,
                fmt::format("the disk reported an error ({}{}{})", sqliteMessage,
                            sysErrno ? ": " : "", sysErrno ? std::strerror(sysErrno) : "")};
    return {StoreStatusCode::Io, fmt::format("cannot be used ({})", sqliteMessage)};
}

Problem Diagnose(const fs::path& path, sqlite3* db) {
    return Diagnose(path, sqlite3_extended_errcode(db), sqlite3_system_errno(db),
                    sqlite3_errmsg(db));
}

StoreStatus FailWith(const fs::path& path, const Problem& problem) {
    return Fail(problem.code, path, problem.words);
}

// A folder, a named pipe or a device under the store's name is refused before anything opens
// it (opening a pipe would wait for a writer forever). Links are followed.
std::optional<std::string> NotARegularFile(const fs::path& path) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    switch (st.type()) {
        case fs::file_type::not_found:
        case fs::file_type::regular:
            return std::nullopt;
        case fs::file_type::directory:
            return "is a folder, not a save database file";
        case fs::file_type::fifo:
            return "is a named pipe, not a save database file";
        case fs::file_type::socket:
            return "is a socket, not a save database file";
        case fs::file_type::block:
        case fs::file_type::character:
            return "is a device, not a save database file";
        default:
            if (ec) return fmt::format("cannot be looked at ({})", ec.message());
            return "is not a regular file";
    }
}

// A log or journal left beside a store that is gone belongs to that store: SQLite would replay
// it into the new one (old saves coming back) or refuse the new one as damaged. They are moved
// aside under a dated name, never deleted, so that nothing of the player's is lost.
void MoveStrayCompanionsAside(const fs::path& path) {
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const fs::path stray = path.string() + suffix;
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(stray, ec))) continue;
        fs::path aside = fmt::format("{}.stray-{}", stray.string(), stamp);
        for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n)
            aside = fmt::format("{}.stray-{}-{}", stray.string(), stamp, n);
        fs::rename(stray, aside, ec);
        if (ec)
            Log::Errorf("Save data {}: cannot move the stray {} aside ({})", path.string(),
                        stray.string(), ec.message());
        else
            Log::Infof("Save data {}: a stray {} of an earlier store was moved aside to {}",
                       path.string(), stray.filename().string(), aside.string());
    }
}

bool SyncPath(const fs::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// A new store is built beside its final name and renamed into place, so a crash during
// creation never leaves a half-made database under the real name.
StoreStatus Create(const fs::path& path) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    const fs::path tmp = path.string() + ".creating";
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        fs::remove(tmp.string() + suffix, ec);

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string error;
    int sysErrno = 0;
    if (rc == SQLITE_OK) {
        const std::string sql = fmt::format(
            "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; BEGIN; {} PRAGMA "
            "application_id={}; PRAGMA user_version={}; COMMIT;",
            kSchema, SqliteDeviceStore::kApplicationId, SqliteDeviceStore::kSchemaVersion);
        char* msg = nullptr;
        rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg);
        if (rc != SQLITE_OK) {
            rc = sqlite3_extended_errcode(db);
            sysErrno = sqlite3_system_errno(db);
        }
        if (msg) {
            error = msg;
            sqlite3_free(msg);
        }
    } else {
        error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        if (db) {
            rc = sqlite3_extended_errcode(db);
            sysErrno = sqlite3_system_errno(db);
        }
    }
    // Closing the only connection checkpoints the WAL into the file and removes it.
    if (sqlite3_close(db) != SQLITE_OK && rc == SQLITE_OK) rc = SQLITE_ERROR;
    if (rc != SQLITE_OK) {
        fs::remove(tmp, ec);
        return Fail(
            StoreStatusCode::Io, path,
            fmt::format("cannot be created: {}", Diagnose(path, rc, sysErrno, error).words));
    }
    if (!SyncPath(tmp, O_RDONLY)) {
        fs::remove(tmp, ec);
        return Fail(StoreStatusCode::Io, path, "cannot be created: the new file does not sync");
    }
    std::error_code exists;
    if (!fs::exists(fs::symlink_status(path, exists))) MoveStrayCompanionsAside(path);
    // A link, unlike a rename, never replaces a file that appeared meanwhile (a second copy of
    // the game starting at the same moment): that one is kept and opened instead.
    int linked = ::link(tmp.c_str(), path.c_str());
    // A file system without hard links (FAT, a browser page's) gets a rename, after the same
    // check that nothing is there yet.
    if (linked != 0 &&
        (errno == EMLINK || errno == EPERM || errno == ENOSYS || errno == EOPNOTSUPP ||
         errno == ENOTSUP) &&
        !fs::exists(fs::symlink_status(path, exists)))
        linked = ::rename(tmp.c_str(), path.c_str());
    if (linked != 0 && errno != EEXIST) {
        const int err = errno;
        fs::remove(tmp, ec);
        return Fail(StoreStatusCode::Io, path,
                    fmt::format("cannot be created: {}", std::strerror(err)));
    }
    fs::remove(tmp, ec);
    SyncPath(path.has_parent_path() ? path.parent_path() : fs::path("."), O_RDONLY | O_DIRECTORY);
    return StoreStatus::Success();
}

// Looks at the header before SQLite does, to tell a foreign file from a damaged one.
StoreStatus CheckHeader(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(StoreStatusCode::Io, path, "cannot be read");
    std::array<char, 100> header{};
    in.read(header.data(), header.size());
    const auto got = static_cast<size_t>(in.gcount());
    static constexpr char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
    if (got == 0) return Fail(StoreStatusCode::Damaged, path, "the file is empty");
    if (std::memcmp(header.data(), kMagic, std::min<size_t>(got, sizeof kMagic)) != 0)
        return Fail(StoreStatusCode::NotOurs, path, "is not a Talvenor save database");
    if (got < header.size()) return Fail(StoreStatusCode::Damaged, path, "the file is truncated");
    uint32_t id = 0;
    for (int i = 68; i < 72; ++i) id = (id << 8) | static_cast<unsigned char>(header[i]);
    if (static_cast<int32_t>(id) != SqliteDeviceStore::kApplicationId)
        return Fail(StoreStatusCode::NotOurs, path, "is an SQLite database of another program");
    return StoreStatus::Success();
}

// Why a query failed, taken at the moment it failed.
struct QueryError {
    int rc = SQLITE_OK;
    int sysErrno = 0;
    std::string message;

    void Take(sqlite3* db) {
        rc = sqlite3_extended_errcode(db);
        sysErrno = sqlite3_system_errno(db);
        message = sqlite3_errmsg(db);
    }
};

// Single-value PRAGMA queries; empty when SQLite cannot answer (damage shows up here).
std::optional<std::string> Pragma(sqlite3* db, const char* sql, QueryError& error) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
        error.Take(db);
        return std::nullopt;
    }
    std::optional<std::string> out;
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(s, 0);
        out = t ? reinterpret_cast<const char*>(t) : "";
    } else {
        error.Take(db);
    }
    sqlite3_finalize(s);
    return out;
}

Problem Diagnose(const fs::path& path, const QueryError& e) {
    return Diagnose(path, e.rc, e.sysErrno, e.message);
}

// The one table of kSchema, as SQLite keeps its text; anything else in the schema (another
// table, an index, a view, a trigger) or a changed layout means the file was edited: a table
// without its key would collect duplicate saves, a trigger could delete them at the next write.
std::string ExpectedTableSql() {
    std::string_view sql = kSchema;
    while (!sql.empty() && (sql.front() == '\n' || sql.front() == ' ')) sql.remove_prefix(1);
    while (!sql.empty() && (sql.back() == '\n' || sql.back() == ';' || sql.back() == ' '))
        sql.remove_suffix(1);
    return std::string(sql);
}

std::optional<std::string> SchemaProblem(sqlite3* db, QueryError& error) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_schema ORDER BY name", -1, &s,
                           nullptr) != SQLITE_OK) {
        error.Take(db);
        return std::nullopt;
    }
    std::optional<std::string> problem;
    bool table = false;
    int rc;
    while (!problem && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        const std::string type = ColumnBytes(s, 0);
        const std::string name = ColumnBytes(s, 1);
        const std::string sql = ColumnBytes(s, 2);
        if (type == "table" && name == "stored_value") {
            table = true;
            if (sql != ExpectedTableSql())
                problem = "the layout of the save table has been changed (columns or key)";
        } else {
            problem = fmt::format("it holds a {} \"{}\" that the game never makes", type, name);
        }
    }
    if (!problem && rc != SQLITE_DONE) {
        error.Take(db);
    } else if (!problem && !table) {
        problem = "the save table is missing";
    }
    sqlite3_finalize(s);
    return problem;
}

}  // namespace

fs::path SqliteDeviceStore::DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    fs::path base;
    if (xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = fs::path(home) / ".local" / "share";
    } else {
        base = ".";
    }
    return base / "talvenor" / "store.db";
}

std::unique_ptr<SqliteDeviceStore> SqliteDeviceStore::Open(const fs::path& path,
                                                           StoreStatus& status) {
    if (sodium_init() < 0) {
        status = Fail(StoreStatusCode::Io, path, "the checksum library does not start");
        return nullptr;
    }
    if (auto odd = NotARegularFile(path)) {
        status = Fail(StoreStatusCode::NotOurs, path, *odd);
        return nullptr;
    }
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        status = Create(path);
        if (!status.ok()) return nullptr;
    }
    status = CheckHeader(path);
    if (!status.ok()) return nullptr;

    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const Problem problem =
            db ? Diagnose(path, db) : Diagnose(path, rc, errno, sqlite3_errstr(rc));
        status = Fail(problem.code, path, fmt::format("cannot be opened: {}", problem.words));
        sqlite3_close(db);
        return nullptr;
    }
    // SQLite quietly opens a file it may not write read-only; every save would then fail.
    if (sqlite3_db_readonly(db, "main") == 1) {
        sqlite3_close(db);
        status = Fail(StoreStatusCode::Io, path,
                      "the file is read-only, so no game could be saved; allow writing to it "
                      "(its saves are intact)");
        return nullptr;
    }
    // Until the file has passed every check nothing may be written to it, not even the
    // checkpoint SQLite makes when the last connection closes.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, 2000);
    std::unique_ptr<SqliteDeviceStore> store(new SqliteDeviceStore(path, db));

    QueryError error;
    auto version = Pragma(db, "PRAGMA user_version", error);
    if (!version) {
        status = FailWith(path, Diagnose(path, error));
        return nullptr;
    }
    const int v = std::atoi(version->c_str());
    if (v > kSchemaVersion) {
        status = Fail(StoreStatusCode::NewerVersion, path,
                      fmt::format("was written by a newer version of the game (save format {}, "
                                  "this version reads up to {}); update the game to use it",
                                  v, kSchemaVersion));
        return nullptr;
    }
    if (v < 1) {
        status = Fail(StoreStatusCode::Damaged, path, "the database has no save tables");
        return nullptr;
    }
    if (auto problem = SchemaProblem(db, error)) {
        status = Fail(StoreStatusCode::Damaged, path,
                      fmt::format("{}; the file is left as it is", *problem));
        return nullptr;
    }
    if (error.rc != SQLITE_OK) {
        status = FailWith(path, Diagnose(path, error));
        return nullptr;
    }
    status = store->Verify();
    if (!status.ok()) return nullptr;

    auto mode = Pragma(db, "PRAGMA journal_mode=WAL", error);
    if (!mode || *mode != "wal") {
        status = mode ? Fail(StoreStatusCode::Io, path,
                             fmt::format("cannot use a write-ahead log (journal mode {})", *mode))
                      : FailWith(path, Diagnose(path, error));
        return nullptr;
    }
    // NORMAL: a commit goes to the log without waiting for the disk, which syncs at checkpoints
    // (and when the store closes). The automatic save commits on the frame a turn ends, and a
    // sync per commit stalled that frame by tens of milliseconds on a busy disk. A crash of the
    // program loses nothing; a power cut can at worst take back the last saves, never tear one.
    if (!store->Exec("PRAGMA synchronous=NORMAL")) {
        status = Fail(StoreStatusCode::Io, path, "cannot set durable commits");
        return nullptr;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // A log emptied by a checkpoint is cut back to this size when it starts over, so a long run
    // never keeps the largest log it ever had.
    store->Exec("PRAGMA journal_size_limit=4194304");
    // A game that is killed (as phones do) never closes its store, and its log stays behind:
    // it is copied in now, once, rather than carried into every later run and read through at
    // every start.
    std::error_code walError;
    const auto walBytes = fs::file_size(path.string() + "-wal", walError);
    if (!walError && walBytes > kLargeLogBytes) {
        int logPages = -1, copied = -1;
        if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logPages,
                                      &copied) != SQLITE_OK)
            Log::Errorf("Save data {}: the log left by the last run was not copied in ({})",
                        path.string(), sqlite3_errmsg(db));
        else
            Log::Infof("Save data {}: copied {} pages of the log left by the last run",
                       path.string(), copied);
    }
#if TALVENOR_NO_THREADS
    // No second thread here (a browser page): SQLite's own check after each commit copies the log
    // in once it is as long as the worker's threshold. The page's files live in memory, so that
    // copy costs the frame little.
    sqlite3_wal_autocheckpoint(db, WalCheckpointer::kPagesBeforeCheckpoint);
#else
    store->checkpointer_ = WalCheckpointer::Start(path);
#endif
    if (store->checkpointer_) {
        sqlite3_wal_autocheckpoint(db, 0);
        sqlite3_wal_hook(
            db,
            [](void* worker, sqlite3* own, const char*, int pages) {
                if (pages >= WalCheckpointer::kPagesBeforeOwnCheckpoint)
                    sqlite3_wal_checkpoint_v2(own, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                              nullptr);
                else if (pages >= WalCheckpointer::kPagesBeforeCheckpoint)
                    static_cast<WalCheckpointer*>(worker)->Request();
                return SQLITE_OK;
            },
            store->checkpointer_.get());
    }
    return store;
}

SqliteDeviceStore::SqliteDeviceStore(fs::path path, sqlite3* db)
    : path_(std::move(path)), db_(db) {}

SqliteDeviceStore::~SqliteDeviceStore() {
    if (depth_ > 0 && !sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
    // The worker goes first, so that the last connection to close (ours) checkpoints the rest of
    // the log and removes it.
    if (db_) sqlite3_wal_hook(db_, nullptr, nullptr);
    checkpointer_.reset();
    for (auto& [sql, s] : statements_) sqlite3_finalize(s);
    sqlite3_close(db_);
}

int SqliteDeviceStore::BackgroundCheckpoints() const {
    return checkpointer_ ? checkpointer_->Completed() : 0;
}

int64_t SqliteDeviceStore::BackgroundFramesCopied() const {
    return checkpointer_ ? checkpointer_->FramesCopied() : 0;
}

StoreStatus SqliteDeviceStore::Verify() {
    QueryError error;
    auto check = Pragma(db_, "PRAGMA quick_check", error);
    if (!check) return FailWith(path_, Diagnose(path_, error));
    if (*check != "ok")
        return Fail(StoreStatusCode::Damaged, path_,
                    fmt::format("the database is damaged ({})", *check));

    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT file, tag, type, data, digest FROM stored_value", -1, &s,
                           nullptr) != SQLITE_OK)
        return FailWith(path_, Diagnose(path_, db_));
    StoreStatus status;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const std::string file = ColumnBytes(s, 0);
        const std::string tag = ColumnBytes(s, 1);
        const int64_t type = sqlite3_column_int64(s, 2);
        const Cell cell = ColumnCell(s, 3);
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT || sqlite3_column_type(s, 1) != SQLITE_TEXT ||
            !ValidType(type) ||
            !DigestMatches(s, 4, DigestOf(file, tag, static_cast<int32_t>(type), cell)) ||
            !Decode(static_cast<StoreType>(type), cell)) {
            status = Fail(StoreStatusCode::Damaged, path_,
                          fmt::format("the value {} is damaged", StoreCodec::Address(file, tag)));
            break;
        }
    }
    if (status.ok() && rc != SQLITE_DONE) status = FailWith(path_, Diagnose(path_, db_));
    sqlite3_finalize(s);
    return status;
}

sqlite3_stmt* SqliteDeviceStore::Prepared(const char* sql) {
    auto it = statements_.find(sql);
    if (it != statements_.end()) return it->second;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
        Log::Errorf("Save data {}: cannot prepare a query ({})", path_.string(),
                    sqlite3_errmsg(db_));
        return nullptr;
    }
    statements_.emplace(sql, s);
    return s;
}

bool SqliteDeviceStore::Exec(const char* sql) {
    sqlite3_stmt* s = Prepared(sql);
    if (!s) return false;
    Use use{s};
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) return Failed(sql, {});
    return true;
}

bool SqliteDeviceStore::Failed(const char* what, std::string_view address) {
    Log::Errorf("Save data {}: {} failed{}{}: {}", path_.string(), what,
                address.empty() ? "" : " for ", address, Diagnose(path_, db_).words);
    NoticeLostTransaction();
    return false;
}

void SqliteDeviceStore::NoticeLostTransaction() {
    if (depth_ > 0 && sqlite3_get_autocommit(db_)) lost_ = true;
}

bool SqliteDeviceStore::Write(std::string_view file, std::string_view tag,
                              const StoreValue& value) {
    if (file.empty() || !StoreCodec::IsValidName(file) || !StoreCodec::IsValidName(tag)) {
        Log::Errorf("Save data: cannot store {}: invalid file or tag name",
                    StoreCodec::Address(file, tag));
        return false;
    }
    if (!IsStorable(value)) {
        Log::Errorf(
            "Save data: cannot store {}: date-time outside years 0 to 9999 or not a real day",
            StoreCodec::Address(file, tag));
        return false;
    }
    if (lost_)
        return Failed("writing inside an abandoned transaction", StoreCodec::Address(file, tag));
    sqlite3_stmt* s = Prepared(
        "INSERT OR REPLACE INTO stored_value(file, tag, type, data, digest) VALUES(?1, ?2, ?3, ?4, "
        "?5)");
    if (!s) return false;
    const auto type = static_cast<int32_t>(engine::TypeOf(value));
    const Cell cell = Encode(value);
    const Digest digest = DigestOf(file, tag, type, cell);
    // Saves are made of many small writes: the buffers are bound in place, not copied, and
    // `use` (declared after them) resets the statement before they go away.
    Use use{s};
    BindText(s, 1, file, SQLITE_STATIC);
    BindText(s, 2, tag, SQLITE_STATIC);
    sqlite3_bind_int(s, 3, type);
    BindCell(s, 4, cell, SQLITE_STATIC);
    BindBlob(s, 5, digest.data(), digest.size(), SQLITE_STATIC);
    if (sqlite3_step(s) != SQLITE_DONE) return Failed("writing", StoreCodec::Address(file, tag));
    return true;
}

bool SqliteDeviceStore::WriteFileValue(std::string_view file, const StoreValue& value) {
    // Only the tagged values go: the untagged one is replaced in place by the write.
    auto replace = [&] {
        if (!StoreCodec::IsValidName(file)) return Write(file, {}, value);  // reports the name
        sqlite3_stmt* s = Prepared("DELETE FROM stored_value WHERE file = ?1 AND tag <> ''");
        if (!s) return false;
        {
            Use use{s};
            BindText(s, 1, file);
            if (sqlite3_step(s) != SQLITE_DONE) return Failed("replacing", file);
        }
        return Write(file, {}, value);
    };
    // Inside a save the surrounding transaction keeps the two steps together.
    return depth_ > 0 ? replace() : Transaction(replace);
}

std::optional<StoreValue> SqliteDeviceStore::Read(std::string_view file, std::string_view tag,
                                                  StoreType expected) {
    if (!StoreCodec::IsValidName(file) || !StoreCodec::IsValidName(tag)) return std::nullopt;
    sqlite3_stmt* s =
        Prepared("SELECT type, data, digest FROM stored_value WHERE file = ?1 AND tag = ?2");
    if (!s) return std::nullopt;
    Use use{s};
    BindText(s, 1, file, SQLITE_STATIC);
    BindText(s, 2, tag, SQLITE_STATIC);
    const int rc = sqlite3_step(s);
    auto address = [&] { return StoreCodec::Address(file, tag); };
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) {
        Failed("reading", address());
        return std::nullopt;
    }
    const int64_t type = sqlite3_column_int64(s, 0);
    const Cell cell = ColumnCell(s, 1);
    if (!ValidType(type) ||
        !DigestMatches(s, 2, DigestOf(file, tag, static_cast<int32_t>(type), cell))) {
        Log::Errorf("Save data {}: the value {} is damaged", path_.string(), address());
        return std::nullopt;
    }
    const auto stored = static_cast<StoreType>(type);
    if (stored != expected) {
        Log::Errorf("Stored value {} is of type {}, not {}", address(),
                    engine::StoreTypeName(stored), engine::StoreTypeName(expected));
        return std::nullopt;
    }
    auto value = Decode(stored, cell);
    if (!value) Log::Errorf("Save data {}: the value {} is damaged", path_.string(), address());
    return value;
}

std::optional<StoreType> SqliteDeviceStore::TypeOfValue(std::string_view file,
                                                        std::string_view tag) {
    if (!StoreCodec::IsValidName(file) || !StoreCodec::IsValidName(tag)) return std::nullopt;
    sqlite3_stmt* s = Prepared("SELECT type FROM stored_value WHERE file = ?1 AND tag = ?2");
    if (!s) return std::nullopt;
    Use use{s};
    BindText(s, 1, file);
    BindText(s, 2, tag);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        const int64_t type = sqlite3_column_int64(s, 0);
        if (ValidType(type)) return static_cast<StoreType>(type);
        Log::Errorf("Save data {}: the value {} is damaged", path_.string(),
                    StoreCodec::Address(file, tag));
    } else if (rc != SQLITE_DONE) {
        Failed("reading", StoreCodec::Address(file, tag));
    }
    return std::nullopt;
}

bool SqliteDeviceStore::FileExists(std::string_view file) {
    if (!StoreCodec::IsValidName(file)) return false;
    sqlite3_stmt* s = Prepared("SELECT 1 FROM stored_value WHERE file = ?1 LIMIT 1");
    if (!s) return false;
    Use use{s};
    BindText(s, 1, file);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Failed("looking up", file);
    return rc == SQLITE_ROW;
}

bool SqliteDeviceStore::TagExists(std::string_view file, std::string_view tag) {
    if (!StoreCodec::IsValidName(file) || !StoreCodec::IsValidName(tag)) return false;
    sqlite3_stmt* s = Prepared("SELECT 1 FROM stored_value WHERE file = ?1 AND tag = ?2");
    if (!s) return false;
    Use use{s};
    BindText(s, 1, file);
    BindText(s, 2, tag);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Failed("looking up", StoreCodec::Address(file, tag));
    return rc == SQLITE_ROW;
}

bool SqliteDeviceStore::DeleteFile(std::string_view file) {
    if (!StoreCodec::IsValidName(file)) return true;  // such a file can never have been stored
    sqlite3_stmt* s = Prepared("DELETE FROM stored_value WHERE file = ?1");
    if (!s) return false;
    Use use{s};
    BindText(s, 1, file);
    if (sqlite3_step(s) != SQLITE_DONE) return Failed("deleting", file);
    return true;
}

bool SqliteDeviceStore::DeleteTag(std::string_view file, std::string_view tag) {
    if (!StoreCodec::IsValidName(file) || !StoreCodec::IsValidName(tag)) return true;
    sqlite3_stmt* s = Prepared("DELETE FROM stored_value WHERE file = ?1 AND tag = ?2");
    if (!s) return false;
    Use use{s};
    BindText(s, 1, file);
    BindText(s, 2, tag);
    if (sqlite3_step(s) != SQLITE_DONE) return Failed("deleting", StoreCodec::Address(file, tag));
    return true;
}

bool SqliteDeviceStore::CopyFile(std::string_view from, std::string_view to) {
    if (!StoreCodec::IsValidName(from) || !StoreCodec::IsValidName(to) || to.empty()) {
        Log::Errorf("Save data: cannot copy {} to {}: invalid file name", from, to);
        return false;
    }
    if (from == to) return FileExists(from);

    // The source is read whole before anything is written, and every value is checked: a
    // damaged value is not spread to a second file.
    struct Row {
        std::string tag;
        int32_t type;
        Cell cell;
    };
    std::vector<Row> rows;
    {
        sqlite3_stmt* s =
            Prepared("SELECT tag, type, data, digest FROM stored_value WHERE file = ?1");
        if (!s) return false;
        Use use{s};
        BindText(s, 1, from);
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            Row row{ColumnBytes(s, 0), static_cast<int32_t>(sqlite3_column_int64(s, 1)),
                    ColumnCell(s, 2)};
            if (!ValidType(row.type) ||
                !DigestMatches(s, 3, DigestOf(from, row.tag, row.type, row.cell))) {
                Log::Errorf("Save data {}: the value {} is damaged; not copied", path_.string(),
                            StoreCodec::Address(from, row.tag));
                return false;
            }
            rows.push_back(std::move(row));
        }
        if (rc != SQLITE_DONE) return Failed("copying", from);
    }
    if (rows.empty()) return false;

    return Transaction([&] {
        if (!DeleteFile(to)) return false;
        sqlite3_stmt* s = Prepared(
            "INSERT INTO stored_value(file, tag, type, data, digest) VALUES(?1, ?2, ?3, ?4, ?5)");
        if (!s) return false;
        for (const Row& row : rows) {
            Use use{s};
            const Digest digest = DigestOf(to, row.tag, row.type, row.cell);
            BindText(s, 1, to);
            BindText(s, 2, row.tag);
            sqlite3_bind_int(s, 3, row.type);
            BindCell(s, 4, row.cell);
            BindBlob(s, 5, digest.data(), digest.size());
            if (sqlite3_step(s) != SQLITE_DONE) return Failed("copying", to);
        }
        return true;
    });
}

std::vector<std::string> SqliteDeviceStore::ListFiles(std::string_view pattern) {
    std::vector<std::string> names;
    if (!StoreCodec::IsValidName(pattern) || pattern.empty()) return names;
    if (pattern.back() != '*') {
        if (FileExists(pattern)) names.emplace_back(pattern);
        return names;
    }
    // A range over the primary key instead of LIKE or GLOB: no character of the prefix can act
    // as a wildcard, and the index does the work.
    const std::string_view prefix = pattern.substr(0, pattern.size() - 1);
    const std::string end = PrefixEnd(prefix);
    sqlite3_stmt* s =
        end.empty()
            ? Prepared("SELECT DISTINCT file FROM stored_value WHERE file >= ?1 ORDER BY file")
            : Prepared(
                  "SELECT DISTINCT file FROM stored_value WHERE file >= ?1 AND file < ?2 ORDER BY "
                  "file");
    if (!s) return names;
    Use use{s};
    BindText(s, 1, prefix);
    if (!end.empty()) BindText(s, 2, end);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) names.push_back(ColumnBytes(s, 0));
    if (rc != SQLITE_DONE) {
        Failed("listing", pattern);
        names.clear();
    }
    return names;
}

bool SqliteDeviceStore::BeginTransaction() {
    if (depth_ == 0) {
        lost_ = false;
        if (!Exec("BEGIN IMMEDIATE")) return false;
    } else if (lost_ || !Exec("SAVEPOINT nested")) {
        return false;
    }
    ++depth_;
    return true;
}

bool SqliteDeviceStore::CommitTransaction() {
    if (depth_ == 0) {
        Log::Errorf("Save data {}: commit without a transaction", path_.string());
        return false;
    }
    --depth_;
    if (lost_) {
        // Every level of a transaction that SQLite already rolled back reports the loss.
        Log::Errorf("Save data {}: the save was rolled back after a storage failure",
                    path_.string());
        if (depth_ == 0) lost_ = false;
        return false;
    }
    if (depth_ > 0) return Exec("RELEASE nested");
    if (Exec("COMMIT")) return true;
    if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
    return false;
}

bool SqliteDeviceStore::RollbackTransaction() {
    if (depth_ == 0) {
        Log::Errorf("Save data {}: rollback without a transaction", path_.string());
        return false;
    }
    --depth_;
    if (lost_) {
        if (depth_ == 0) lost_ = false;
        return true;  // already undone
    }
    if (depth_ > 0) return Exec("ROLLBACK TO nested") && Exec("RELEASE nested");
    return Exec("ROLLBACK");
}

}  // namespace talvenor::platform
