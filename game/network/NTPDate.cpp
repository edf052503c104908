/*
 * Asks the configured time servers for the time on a detached worker thread and turns the first
 * accepted answer into a running clock. SyncDate fills a Shared block and starts Work on it; Work
 * stores the reply and clears the running flag; Poll then takes the block and keeps the UTC time
 * beside the app's own time. From there the clock is arithmetic on elapsed app time, and without
 * an answer it stays unset.
 */
#include "game/network/NTPDate.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <random>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "game/network/NtpPacket.h"

namespace talvenor::game {

// Held by shared_ptr from both the clock and the worker, so whichever lets go last frees it.
// SyncDate fills the plain fields before the thread starts.
struct NTPDate::Shared {
    std::atomic<bool> running{true};
    std::atomic<bool> cancelled{false};
    std::unique_ptr<engine::IUdpSocket> socket;
    std::vector<std::string> servers;
    int timeoutMs = 1500;
    int attempts = 2;
    // Written by the worker before `running` is cleared.
    std::optional<NtpPacket::Reply> reply;
    std::string outcome;
};

namespace {

// Accepts a host alone or with a port, which defaults to 123: "host:1123" gives 1123, while
// "host:99999" is refused as above 65535.
bool SplitHostPort(const std::string& entry, std::string& host, uint16_t& port) {
    host = entry;
    port = 123;
    const size_t colon = entry.rfind(':');
    // A bare IPv6 address has several colons; "[::1]:123" names the port.
    if (colon != std::string::npos && entry.find(':') == colon) {
        host = entry.substr(0, colon);
        const std::string p = entry.substr(colon + 1);
        // At most five digits, so std::stoi cannot overflow or throw.
        if (p.empty() || p.size() > 5 || p.find_first_not_of("0123456789") != std::string::npos)
            return false;
        const int v = std::stoi(p);
        if (v < 1 || v > 65535) return false;
        port = static_cast<uint16_t>(v);
    } else if (entry.size() > 2 && entry.front() == '[') {
        const size_t close = entry.find(']');
        if (close == std::string::npos) return false;
        host = entry.substr(1, close - 1);
        if (close + 1 < entry.size()) {
            if (entry[close + 1] != ':') return false;
            const int v = std::atoi(entry.c_str() + close + 2);
            if (v < 1 || v > 65535) return false;
            port = static_cast<uint16_t>(v);
        }
    }
    return !host.empty();
}

// Tries the servers in order and stops at the first reply that parses. Two silent servers with 2
// attempts of 1500 ms each take about 6 seconds. After a cancel the remaining attempts are
// skipped.
void Work(std::shared_ptr<NTPDate::Shared> s) {
    std::random_device device;
    std::mt19937_64 rng((static_cast<uint64_t>(device()) << 32) ^ device());
    std::string last = "no time server configured";
    for (const std::string& entry : s->servers) {
        std::string host;
        uint16_t port = 0;
        if (!SplitHostPort(entry, host, port)) {
            last = "time server entry is not host[:port]";
            continue;
        }
        for (int attempt = 0; attempt < s->attempts && !s->cancelled; ++attempt) {
            const uint64_t nonce = rng() | 1;  // never zero: a zeroed field must not match
            std::string error;
            if (!s->socket->SendTo(host, port, NtpPacket::Request(nonce), error)) {
                last = error;
                // A failed send gives up on this server without using its other attempts.
                break;
            }
            const auto deadline =
                std::chrono::steady_clock::now() + std::chrono::milliseconds(s->timeoutMs);
            while (!s->cancelled && std::chrono::steady_clock::now() < deadline) {
                auto d = s->socket->Receive(100);
                if (!d) continue;
                std::string why;
                if (auto reply = NtpPacket::Parse(d->bytes, d->fromPeer, nonce, why)) {
                    s->reply = reply;
                    s->outcome = "Network time received from " + entry;
                    s->running.store(false, std::memory_order_release);
                    return;
                }
                last = why;  // keep listening: the genuine answer may still come
            }
            if (last.empty() || last == "no time server configured") last = "no reply";
        }
    }
    s->outcome = "No network time: " + last;
    s->running.store(false, std::memory_order_release);
}

// std::tm counts years from 1900 and months from 0, so 125 and 0 become January 2025.
engine::LocalDateTime FromTm(const std::tm& tm) {
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace

NTPDate::~NTPDate() {
    if (shared_) shared_->cancelled = true;
}

// An earlier request is abandoned and the clock goes back to unset, so no old time is served while
// the new answer is awaited.
void NTPDate::SyncDate(engine::IUdpNetwork* network, const engine::NetworkSettings& settings) {
    if (shared_) shared_->cancelled = true;
    shared_ = std::make_shared<Shared>();
    utcAtReceipt_.reset();
    std::string error;
    if (network) shared_->socket = network->OpenUdp(error);
    if (!shared_->socket || settings.timeServers.empty()) {
        engine::Log::Info(!shared_->socket ? "No network time: " + error
                                           : "No network time: no time server configured");
        // The next Poll drops this block without a second log line, because its outcome is empty.
        shared_->running = false;
        return;
    }
    shared_->servers = settings.timeServers;
    shared_->timeoutMs = settings.timeReceiveTimeoutMs;
    shared_->attempts = std::max(1, settings.timeAttemptsPerServer);
    // Detached: the worker owns what it uses, so nobody has to wait for it.
    std::thread(Work, shared_).detach();
}

bool NTPDate::threadRunning() const {
    return shared_ && shared_->running.load(std::memory_order_acquire);
}

void NTPDate::Poll(double realtime) {
    if (!shared_ || shared_->running.load(std::memory_order_acquire)) return;
    // Moved out so that an answer is taken once; later polls return at the first test.
    auto done = std::move(shared_);
    if (!done->outcome.empty()) engine::Log::Info(done->outcome);
    if (!done->reply) return;
    rcvAppDate_ = realtime;
    utcAtReceipt_ = static_cast<double>(done->reply->unixSeconds) + done->reply->fraction;
}

void NTPDate::SetForTest(double utc_seconds, double realtime) {
    rcvAppDate_ = realtime;
    utcAtReceipt_ = utc_seconds;
}

std::optional<double> NTPDate::UtcSeconds(double realtime) const {
    if (!utcAtReceipt_) return std::nullopt;
    // With 1000.25 received at app time 12.0, a call at app time 15.5 gives 1003.75.
    return *utcAtReceipt_ + (realtime - rcvAppDate_);
}

engine::LocalDateTime NTPDate::LocalTimeOf(double utc_seconds) {
    // Floor rather than a plain cast, which would round times before 1970 towards zero: -0.5 must
    // become -1.
    const std::time_t t = static_cast<std::time_t>(std::floor(utc_seconds));
    std::tm tm{};
    localtime_r(&t, &tm);
    return FromTm(tm);
}

engine::LocalDateTime NTPDate::UtcTimeOf(double utc_seconds) {
    const std::time_t t = static_cast<std::time_t>(std::floor(utc_seconds));
    std::tm tm{};
    gmtime_r(&t, &tm);
    return FromTm(tm);
}

engine::LocalDateTime NTPDate::Date(double realtime) const {
    const auto utc = UtcSeconds(realtime);
    return utc ? LocalTimeOf(*utc) : kUnset;
}

}  // namespace talvenor::game
