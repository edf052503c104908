#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/services/IDeviceInfo.h"

namespace talvenor::engine {

// What went wrong with a cloud request, so a routine can pick its message without parsing text.
enum class CloudError {
    None,
    NotFound,            // no such file on the server
    Unauthorized,        // 401 / 403: the endpoint's key or the administrator's credentials
    PreconditionFailed,  // 412: a conditional write lost against another writer
    Locked,              // 423: another writer holds the file's lock
    Server,              // any other refusal by the server (5xx, unexpected status)
    Timeout,             // the connect or the total time-out ran out
    Connection,          // no connection at all (refused, no route, bad host)
    Invalid,             // a request the client refuses to send (unsafe name, no endpoint)
    Damaged,             // the server answered, but not with what it promised (short body, bad XML)
};

// One file as the server lists it; the time is the server's, in UTC.
struct CloudFileEntry {
    std::string name;
    LocalDateTime modifiedUtc;
    std::string etag;
};

struct CloudResult {
    CloudError error = CloudError::None;
    int httpStatus = 0;
    // For log lines; never holds a key or a password.
    std::string message;
    std::string body;                     // a download's bytes
    std::string etag;                     // the entity tag of the copy read or written
    std::string lockToken;                // a Lock's token
    std::vector<CloudFileEntry> entries;  // a listing, in the server's order
    bool ok() const { return error == CloudError::None; }
};

struct CloudRequest {
    enum class Method { Get, Put, List, Stat, Delete, Move, Lock, Unlock };
    Method method = Method::Get;
    std::string name;
    std::string body;         // Put
    std::string destination;  // Move
    // Conditional writes: Put only while the server copy still has this entity tag, or only when
    // there is no server copy yet. A lost condition answers PreconditionFailed.
    std::string ifMatch;
    bool ifNoneMatch = false;
    bool overwrite = true;  // Move onto an existing name
    // Put under a lock this client holds; Unlock releases it. A lock ends by itself after
    // lockSeconds, so a device that vanishes holding one blocks nobody for long.
    std::string lockToken;
    int lockSeconds = 10;
    // Delete and Move are administrator operations and use the maintenance credentials.
    bool asAdministrator = false;
};

// A request in flight. The back end finishes it from any thread; the main thread polls done()
// once a frame (a routine awaits it) and reads the result only after that.
class CloudOperation {
  public:
    bool done() const { return done_.load(std::memory_order_acquire); }
    const CloudResult& result() const { return result_; }
    void Finish(CloudResult result) {
        result_ = std::move(result);
        done_.store(true, std::memory_order_release);
    }
    static std::shared_ptr<CloudOperation> Finished(CloudResult result) {
        auto op = std::make_shared<CloudOperation>();
        op->Finish(std::move(result));
        return op;
    }

  private:
    std::atomic<bool> done_{false};
    CloudResult result_;
};

// A cloud file service endpoint. Start never blocks the caller on the network; a request whose
// name could leave the endpoint's folder ("/", "..", "%", control characters) is refused with
// Invalid before anything is sent.
class ICloudFileClient {
  public:
    virtual ~ICloudFileClient() = default;
    virtual std::shared_ptr<CloudOperation> Start(CloudRequest request) = 0;

    std::shared_ptr<CloudOperation> DownloadFile(std::string name) {
        CloudRequest r;
        r.method = CloudRequest::Method::Get;
        r.name = std::move(name);
        return Start(std::move(r));
    }
    // An empty `if_match` with `if_none_match` false writes unconditionally.
    std::shared_ptr<CloudOperation> UploadFile(std::string name, std::string bytes,
                                               std::string if_match = {},
                                               bool if_none_match = false) {
        CloudRequest r;
        r.method = CloudRequest::Method::Put;
        r.name = std::move(name);
        r.body = std::move(bytes);
        r.ifMatch = std::move(if_match);
        r.ifNoneMatch = if_none_match;
        return Start(std::move(r));
    }
    // An exclusive write lock on one file (which need not exist yet): read-modify-write under
    // it cannot lose another writer's change. Locked while someone else holds it.
    std::shared_ptr<CloudOperation> LockFile(std::string name, int seconds = 10) {
        CloudRequest r;
        r.method = CloudRequest::Method::Lock;
        r.name = std::move(name);
        r.lockSeconds = seconds;
        return Start(std::move(r));
    }
    std::shared_ptr<CloudOperation> UnlockFile(std::string name, std::string token) {
        CloudRequest r;
        r.method = CloudRequest::Method::Unlock;
        r.name = std::move(name);
        r.lockToken = std::move(token);
        return Start(std::move(r));
    }
    std::shared_ptr<CloudOperation> UploadLocked(std::string name, std::string bytes,
                                                 std::string token, std::string if_match,
                                                 bool if_none_match) {
        CloudRequest r;
        r.method = CloudRequest::Method::Put;
        r.name = std::move(name);
        r.body = std::move(bytes);
        r.lockToken = std::move(token);
        r.ifMatch = std::move(if_match);
        r.ifNoneMatch = if_none_match;
        return Start(std::move(r));
    }
    std::shared_ptr<CloudOperation> DownloadFilenames() {
        CloudRequest r;
        r.method = CloudRequest::Method::List;
        return Start(std::move(r));
    }
    // The file's entry (time stamp and entity tag) alone.
    std::shared_ptr<CloudOperation> DownloadTimestamp(std::string name) {
        CloudRequest r;
        r.method = CloudRequest::Method::Stat;
        r.name = std::move(name);
        return Start(std::move(r));
    }
    std::shared_ptr<CloudOperation> DeleteFile(std::string name) {
        CloudRequest r;
        r.method = CloudRequest::Method::Delete;
        r.name = std::move(name);
        r.asAdministrator = true;
        return Start(std::move(r));
    }
    std::shared_ptr<CloudOperation> RenameFile(std::string from, std::string to,
                                               bool overwrite = false) {
        CloudRequest r;
        r.method = CloudRequest::Method::Move;
        r.name = std::move(from);
        r.destination = std::move(to);
        r.overwrite = overwrite;
        r.asAdministrator = true;
        return Start(std::move(r));
    }
};

// The two endpoints of the service: the main one holds the network-ID list, the player-data
// one the uploaded games. Either may be missing when the configuration names none.
class ICloudService {
  public:
    virtual ~ICloudService() = default;
    virtual ICloudFileClient* Main() = 0;
    virtual ICloudFileClient* PlayerData() = 0;
};

// Whether a file name may travel to a server: it must name a file inside the endpoint's folder,
// whatever the server does with "%", "/" or "..".
inline bool IsSafeCloudFileName(std::string_view name) {
    if (name.empty() || name.size() > 200 || name == "." || name == "..") return false;
    if (name.find("..") != std::string_view::npos) return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == '%' || c >= 0x80) return false;
    return true;
}

}  // namespace talvenor::engine
