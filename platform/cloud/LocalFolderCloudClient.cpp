/*
 * Carries out cloud file requests on a plain directory, finishing each one inside Start. Run
 * checks the names, makes sure the folder exists and takes an exclusive flock on ".lock"; then one
 * switch case does the work. That lock is held until Run returns, so testing a condition and
 * acting on it is one step for every process that uses this class on the folder. Locks that
 * callers ask for are a second layer: a "<name>.lock" file with a token and an end time, which
 * outlives the request and is consulted by Put, Delete and Move.
 */
#include "platform/cloud/LocalFolderCloudClient.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

namespace talvenor::platform {

using engine::CloudError;
using engine::CloudRequest;
using engine::CloudResult;

namespace fs = std::filesystem;

namespace {

CloudResult Fail(CloudError e, std::string message) {
    CloudResult r;
    r.error = e;
    r.message = std::move(message);
    return r;
}

// Holds the folder's lock for as long as it lives.
class FolderLock {
  public:
    // Without LOCK_NB, flock waits for the present holder, so a request can block here. The lock
    // belongs to the open descriptor and not to the file's existence, which is why the file can
    // stay in the folder. O_CLOEXEC keeps a started program from inheriting the descriptor and
    // holding the lock on.
    explicit FolderLock(const fs::path& file) {
        fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            ::close(fd_);
            // Makes held() false and keeps the destructor from closing the descriptor a second
            // time.
            fd_ = -1;
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    bool held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

// An empty file gives an empty string, not nullopt: copying no characters sets a fail flag on ss,
// while only the state of in is tested.
std::optional<std::string> ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

// Writes a temporary file beside the target and renames it over the target, so a reader sees the
// old bytes or the new ones, never half of them. Being in the same folder keeps the rename within
// one file system. The inner block closes the stream before the rename.
bool WriteAtomically(const fs::path& path, std::string_view bytes) {
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    fs::path tmp = path;
    tmp += ".part" + std::to_string(rng());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        // Flushing first brings out errors such as a full disk while the target still has its old
        // content.
        if (!out) {
            std::error_code ec;
            fs::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) fs::remove(tmp, ec);
    return !ec;
}

// std::tm counts years from 1900 and months from 0, so tm_year 124 with tm_mon 0 becomes 2024 and
// 1.
engine::LocalDateTime UtcOf(fs::file_time_type t) {
    const auto sys = std::chrono::file_clock::to_sys(t);
    const std::time_t secs = std::chrono::system_clock::to_time_t(sys);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// Keeps the folder lock, the write locks and leftover temporary files out of listings. ".part" is
// searched for inside the name because random digits follow it.
bool IsOurFile(const fs::directory_entry& e) {
    const std::string name = e.path().filename().string();
    return e.is_regular_file() && name != ".lock" && !name.ends_with(".lock") &&
           name.find(".part") == std::string::npos;
}

// A file's write lock: its token and the time it ends, in a file beside it.
struct LockState {
    std::string token;
    std::chrono::system_clock::time_point until;
};

// A missing, malformed or expired lock file all give nullopt, so a writer that vanished blocks the
// file only until its end time. The two fields are split at the blank, so a token must not contain
// one.
std::optional<LockState> ReadLock(const fs::path& lockfile) {
    std::ifstream in(lockfile);
    LockState l;
    long long until = 0;
    if (!(in >> l.token >> until)) return std::nullopt;
    l.until = std::chrono::system_clock::time_point(std::chrono::seconds(until));
    if (l.until < std::chrono::system_clock::now()) return std::nullopt;
    return l;
}

// 16 random bytes become 32 hex digits plus a terminator, hence the 33-byte buffer; the token has
// no blanks, as ReadLock needs.
std::string NewToken() {
    unsigned char raw[16];
    randombytes_buf(raw, sizeof raw);
    char hex[sizeof raw * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, raw, sizeof raw);
    return std::string("local-") + hex;
}

}  // namespace

LocalFolderCloudClient::LocalFolderCloudClient(fs::path folder) : folder_(std::move(folder)) {}

// The tag depends on the content alone: writing the same bytes again keeps it, and an earlier
// ifMatch still holds.
std::string LocalFolderCloudClient::EntityTag(std::string_view bytes) {
    unsigned char hash[16];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(bytes.data()),
                       bytes.size(), nullptr, 0);
    char hex[sizeof hash * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
    return std::string("\"") + hex + "\"";
}

std::shared_ptr<engine::CloudOperation> LocalFolderCloudClient::Start(CloudRequest request) {
    return engine::CloudOperation::Finished(Run(request));
}

CloudResult LocalFolderCloudClient::Run(const CloudRequest& req) {
    // List carries no name to check. For the others this must come before any path is built, since
    // an absolute name would replace folder_ in the / operator.
    if (req.method != CloudRequest::Method::List && !engine::IsSafeCloudFileName(req.name))
        return Fail(CloudError::Invalid, "Refused an unsafe file name");
    if (req.method == CloudRequest::Method::Move && !engine::IsSafeCloudFileName(req.destination))
        return Fail(CloudError::Invalid, "Refused an unsafe file name");
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // The result of create_directories is not looked at; this test decides, whether the folder was
    // there before or has just been made.
    if (!fs::is_directory(folder_, ec))
        return Fail(CloudError::Connection, "Cloud folder not available: " + folder_.string());
    FolderLock lock(folder_ / ".lock");
    if (!lock.held()) return Fail(CloudError::Connection, "Cloud folder cannot be locked");

    const fs::path path = folder_ / req.name;
    const fs::path lockfile = folder_ / (req.name + ".lock");
    CloudResult r;
    if (req.method == CloudRequest::Method::Put || req.method == CloudRequest::Method::Delete ||
        req.method == CloudRequest::Method::Move) {
        // Only requests that change a file look at its write lock; reading goes on while it is
        // locked. Without a live lock, whatever token the request carries is accepted.
        const auto held = ReadLock(lockfile);
        if (held && held->token != req.lockToken)
            return Fail(CloudError::Locked, "File is locked: " + req.name);
    }
    switch (req.method) {
        case CloudRequest::Method::Get: {
            auto bytes = ReadWhole(path);
            if (!bytes) return Fail(CloudError::NotFound, "No such file: " + req.name);
            r.etag = EntityTag(*bytes);
            r.body = std::move(*bytes);
            r.httpStatus = 200;
            return r;
        }
        case CloudRequest::Method::Put: {
            // Taken before the write, because it also decides the status below: 204 for a replaced
            // file, 201 for a new one.
            const bool exists = fs::exists(path, ec);
            if (req.ifNoneMatch && exists)
                return Fail(CloudError::PreconditionFailed, "File exists: " + req.name);
            if (!req.ifMatch.empty()) {
                // Compares against the bytes on disk now. If two writers both read tag A and one
                // stores tag B, the other's Put with ifMatch A fails instead of overwriting. A
                // missing file matches no tag.
                auto current = exists ? ReadWhole(path) : std::nullopt;
                if (!current || EntityTag(*current) != req.ifMatch)
                    return Fail(CloudError::PreconditionFailed, "File changed: " + req.name);
            }
            if (!WriteAtomically(path, req.body))
                return Fail(CloudError::Server, "Cloud folder refused the write of " + req.name);
            r.etag = EntityTag(req.body);
            r.httpStatus = exists ? 204 : 201;
            return r;
        }
        case CloudRequest::Method::List: {
            std::vector<fs::directory_entry> files;
            for (const auto& e : fs::directory_iterator(folder_, ec))
                if (IsOurFile(e)) files.push_back(e);
            // Directory iteration has no defined order; sorting makes listings repeatable.
            std::sort(files.begin(), files.end(),
                      [](const auto& a, const auto& b) { return a.path() < b.path(); });
            for (const auto& f : files) {
                engine::CloudFileEntry e;
                e.name = f.path().filename().string();
                // The entry's tag is not filled in here, as that would mean reading every file;
                // Stat supplies it.
                e.modifiedUtc = UtcOf(f.last_write_time());
                r.entries.push_back(std::move(e));
            }
            r.httpStatus = 207;
            return r;
        }
        case CloudRequest::Method::Stat: {
            if (!fs::is_regular_file(path, ec))
                return Fail(CloudError::NotFound, "No such file: " + req.name);
            auto bytes = ReadWhole(path);
            engine::CloudFileEntry e;
            e.name = req.name;
            e.modifiedUtc = UtcOf(fs::last_write_time(path, ec));
            e.etag = bytes ? EntityTag(*bytes) : std::string();
            r.entries.push_back(std::move(e));
            r.etag = r.entries.back().etag;
            r.httpStatus = 207;
            return r;
        }
        case CloudRequest::Method::Delete: {
            if (!fs::exists(path, ec))
                return Fail(CloudError::NotFound, "No such file: " + req.name);
            if (!fs::remove(path, ec))
                return Fail(CloudError::Server, "Cloud folder refused to delete " + req.name);
            r.httpStatus = 204;
            return r;
        }
        case CloudRequest::Method::Move: {
            if (!fs::exists(path, ec))
                return Fail(CloudError::NotFound, "No such file: " + req.name);
            const fs::path to = folder_ / req.destination;
            // On POSIX systems rename replaces an existing target, so a Move without overwrite has
            // to test for one first.
            if (!req.overwrite && fs::exists(to, ec))
                return Fail(CloudError::PreconditionFailed, "File exists: " + req.destination);
            fs::rename(path, to, ec);
            if (ec) return Fail(CloudError::Server, "Cloud folder refused to rename " + req.name);
            r.httpStatus = 201;
            return r;
        }
        case CloudRequest::Method::Lock: {
            // A live lock refuses every new Lock, even from its holder, so it cannot be extended
            // this way. An expired one is simply overwritten.
            if (ReadLock(lockfile)) return Fail(CloudError::Locked, "File is locked: " + req.name);
            // Zero or negative durations become one second. The end is stored in whole seconds
            // with the fraction dropped: a 10-second lock taken at 100.7 ends at 110.
            const auto until = std::chrono::system_clock::now() +
                               std::chrono::seconds(std::max(1, req.lockSeconds));
            r.lockToken = NewToken();
            const std::string text =
                r.lockToken + " " +
                std::to_string(
                    std::chrono::duration_cast<std::chrono::seconds>(until.time_since_epoch())
                        .count());
            if (!WriteAtomically(lockfile, text))
                return Fail(CloudError::Server, "Cloud folder refused the lock of " + req.name);
            r.httpStatus = 200;
            return r;
        }
        case CloudRequest::Method::Unlock: {
            // Only a live lock with another token is refused. Unlocking a file whose lock is gone
            // or expired succeeds with 204.
            const auto held = ReadLock(lockfile);
            if (held && held->token != req.lockToken)
                return Fail(CloudError::Locked, "Lock held by another writer: " + req.name);
            fs::remove(lockfile, ec);
            r.httpStatus = 204;
            return r;
        }
    }
    return Fail(CloudError::Invalid, "Unknown request");
}

}  // namespace talvenor::platform
