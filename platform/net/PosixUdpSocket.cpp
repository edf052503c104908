/*
 * Sends datagrams to a named host and receives datagrams with a mark telling whether they came
 * from that host. The descriptor is made by the first SendTo that finds a usable address, so
 * Receive has nothing to wait on before then. fd_ and closed_ are atomic and peerMutex_ guards
 * peer_, which SendTo writes and Receive compares. Close is final: later sends are refused.
 */
#include "platform/net/PosixUdpSocket.h"

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace talvenor::platform {

namespace {

// Compares family, port and address rather than raw bytes, because the structures also hold
// padding and fields that may differ for the same peer.
bool SameEndpoint(const std::string& peer, const sockaddr_storage& from) {
    // Before the first successful send the peer is empty, and nothing matches it.
    if (peer.size() < sizeof(sockaddr_in)) return false;
    sockaddr_storage p{};
    // Copied into properly aligned storage, since a string's bytes cannot simply be read as a
    // sockaddr.
    std::memcpy(&p, peer.data(), std::min(peer.size(), sizeof p));
    if (p.ss_family != from.ss_family) return false;
    if (p.ss_family == AF_INET) {
        const auto& a = reinterpret_cast<const sockaddr_in&>(p);
        const auto& b = reinterpret_cast<const sockaddr_in&>(from);
        return a.sin_port == b.sin_port && a.sin_addr.s_addr == b.sin_addr.s_addr;
    }
    if (p.ss_family == AF_INET6) {
        const auto& a = reinterpret_cast<const sockaddr_in6&>(p);
        const auto& b = reinterpret_cast<const sockaddr_in6&>(from);
        return a.sin6_port == b.sin6_port &&
               std::memcmp(&a.sin6_addr, &b.sin6_addr, sizeof a.sin6_addr) == 0;
    }
    return false;
}

}  // namespace

PosixUdpSocket::~PosixUdpSocket() {
    Close();
}

void PosixUdpSocket::Close() {
    // Set before the descriptor goes, so Receive's loop ends. The exchange lets just one of
    // several Close calls, the destructor's included, close the descriptor.
    closed_ = true;
    const int fd = fd_.exchange(-1);
    if (fd >= 0) ::close(fd);
}

bool PosixUdpSocket::SendTo(const std::string& host, uint16_t port, std::string_view bytes,
                            std::string& error) {
    if (closed_) {
        error = "socket closed";
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0) {
        error = "cannot resolve " + host + ": " + gai_strerror(rc);
        return false;
    }
    bool sent = false;
    // A host may resolve to several IPv4 and IPv6 addresses; they are tried in order until one
    // takes the datagram.
    for (addrinfo* a = found; a && !sent; a = a->ai_next) {
        int fd = fd_.load();
        if (fd < 0) {
            fd = ::socket(a->ai_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            if (fd < 0) continue;
            // Port 0: the system's ephemeral range.
            sockaddr_storage any{};
            any.ss_family = static_cast<sa_family_t>(a->ai_family);
            const socklen_t len =
                a->ai_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
            if (::bind(fd, reinterpret_cast<sockaddr*>(&any), len) != 0) {
                ::close(fd);
                continue;
            }
            int expected = -1;
            // If another SendTo installed its socket first, ours is closed and expected now holds
            // the winner's descriptor.
            if (!fd_.compare_exchange_strong(expected, fd)) {
                ::close(fd);
                fd = expected;
            }
        }
        if (::sendto(fd, bytes.data(), bytes.size(), 0, a->ai_addr, a->ai_addrlen) ==
            static_cast<ssize_t>(bytes.size())) {
            // Recorded after a successful send, so a failed one leaves the former peer in place.
            std::lock_guard lock(peerMutex_);
            peer_.assign(reinterpret_cast<const char*>(a->ai_addr), a->ai_addrlen);
            sent = true;
        }
    }
    ::freeaddrinfo(found);
    if (!sent) error = "cannot send to " + host + ": " + std::strerror(errno);
    return sent;
}

std::optional<engine::IUdpSocket::Datagram> PosixUdpSocket::Receive(int timeout_ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!closed_) {
        const int fd = fd_.load();
        if (fd < 0) return std::nullopt;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        // A timeout of 0 or less returns here without looking at the socket.
        if (left <= 0) return std::nullopt;
        pollfd p{fd, POLLIN, 0};
        // With 120 ms to wait and no data, the polls last about 50, 50 and 20 ms, and closed_ is
        // tested between them.
        const int rc = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 50)));
        if (rc < 0 && errno != EINTR) return std::nullopt;
        if (rc <= 0 || !(p.revents & POLLIN)) continue;
        // A longer datagram is cut to this size; an empty one is still returned.
        char buffer[1024];
        sockaddr_storage from{};
        socklen_t fromLen = sizeof from;
        const ssize_t n =
            ::recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
        if (n < 0) continue;
        Datagram d;
        d.bytes.assign(buffer, static_cast<size_t>(n));
        std::lock_guard lock(peerMutex_);
        // Datagrams from others are marked, not dropped; the caller decides.
        d.fromPeer = SameEndpoint(peer_, from);
        return d;
    }
    return std::nullopt;
}

// Cannot fail for lack of a socket: that error shows up in the first SendTo.
std::unique_ptr<engine::IUdpSocket> PosixUdpNetwork::OpenUdp(std::string&) {
    return std::make_unique<PosixUdpSocket>();
}

}  // namespace talvenor::platform
