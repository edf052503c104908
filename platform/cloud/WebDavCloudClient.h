#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/services/ICloudFileClient.h"

namespace talvenor::platform {

struct WebDavEndpoint {
    std::string url;  // the folder holding the files, e.g. "https://host/dav/player/"
    std::string user;
    std::string key;                       // the endpoint's key, sent as the basic-auth password
    std::string adminUser, adminPassword;  // for Delete and Move; empty refuses them
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 30000;
};

// WebDAV over libcurl on a worker thread of its own: Start queues the request and returns at
// once, the worker runs one request at a time and finishes its operation. Destroying the client
// aborts a running transfer (no wait for the time-outs) and joins the worker.
class WebDavCloudClient final : public engine::ICloudFileClient {
  public:
    explicit WebDavCloudClient(WebDavEndpoint endpoint);
    ~WebDavCloudClient() override;
    WebDavCloudClient(const WebDavCloudClient&) = delete;
    WebDavCloudClient& operator=(const WebDavCloudClient&) = delete;

    std::shared_ptr<engine::CloudOperation> Start(engine::CloudRequest request) override;

    // Unreserved characters stay, every other byte becomes %XX.
    static std::string PercentEncode(std::string_view name);
    // The entries of a PROPFIND multistatus answer, the requested folder itself left out.
    static bool ParseMultistatus(std::string_view xml, std::vector<engine::CloudFileEntry>& out,
                                 bool keep_first);

  private:
    using Job = std::pair<engine::CloudRequest, std::shared_ptr<engine::CloudOperation>>;
    void Work();
    engine::CloudResult Run(const engine::CloudRequest& request);

    WebDavEndpoint endpoint_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    std::atomic<bool> abort_{false};
    std::thread worker_;
};

}  // namespace talvenor::platform
