#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "engine/services/IUdpSocket.h"

namespace talvenor::platform {

// A UDP socket on an ephemeral local port (port 0: the system picks one, so no player needs the
// rights to bind a low port). Receive waits in short slices so Close() from another thread ends
// it promptly.
class PosixUdpSocket final : public engine::IUdpSocket {
  public:
    PosixUdpSocket() = default;
    ~PosixUdpSocket() override;
    bool SendTo(const std::string& host, uint16_t port, std::string_view bytes,
                std::string& error) override;
    std::optional<Datagram> Receive(int timeout_ms) override;
    void Close() override;

  private:
    std::atomic<int> fd_{-1};
    std::atomic<bool> closed_{false};
    std::mutex peerMutex_;
    std::string peer_;  // the raw address of the last SendTo
};

class PosixUdpNetwork final : public engine::IUdpNetwork {
  public:
    std::unique_ptr<engine::IUdpSocket> OpenUdp(std::string& error) override;
};

}  // namespace talvenor::platform
