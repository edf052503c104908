#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace talvenor::engine {

// A UDP socket bound to an ephemeral local port. Used from one worker thread at a time; Close()
// may come from another thread and ends a pending Receive.
class IUdpSocket {
  public:
    virtual ~IUdpSocket() = default;
    // Resolves `host` and sends one datagram to it; false (with `error`) when either fails.
    virtual bool SendTo(const std::string& host, uint16_t port, std::string_view bytes,
                        std::string& error) = 0;
    struct Datagram {
        std::string bytes;
        bool fromPeer = false;  // sent by the address and port of the last SendTo
    };
    // Waits at most `timeout_ms`; empty on time-out, error or close.
    virtual std::optional<Datagram> Receive(int timeout_ms) = 0;
    virtual void Close() = 0;
};

class IUdpNetwork {
  public:
    virtual ~IUdpNetwork() = default;
    // Empty when no socket could be opened.
    virtual std::unique_ptr<IUdpSocket> OpenUdp(std::string& error) = 0;
};

}  // namespace talvenor::engine
