#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/services/IDeviceInfo.h"
#include "engine/services/IUdpSocket.h"
#include "engine/services/NetworkSettings.h"

namespace talvenor::game {

// The network clock: one SNTP request per main scene on a worker thread, then the real time
// elapsed since the answer. The worker hands its answer over through one atomic flag (cleared
// with release after the answer is complete, read with acquire); nothing else is shared.
//
// The worker owns the socket and everything it touches, so the clock can go away at any moment:
// a scene change while a request hangs cancels it and returns at once, and the worker ends on
// its own within a tenth of a second.
class NTPDate {
  public:
    NTPDate() = default;
    ~NTPDate();
    NTPDate(const NTPDate&) = delete;
    NTPDate& operator=(const NTPDate&) = delete;

    // Starts the request over the configured servers (each tried `timeAttemptsPerServer` times
    // with the receive time-out). Without a network or a server the clock stays unset.
    void SyncDate(engine::IUdpNetwork* network, const engine::NetworkSettings& settings);
    // Main thread, once a frame: takes the answer when the worker has finished.
    void Poll(double realtime_since_startup);

    bool threadRunning() const;
    bool IsSet() const { return utcAtReceipt_.has_value(); }
    // Seconds since 1970 (UTC) now, by the network clock; empty while unset.
    std::optional<double> UtcSeconds(double realtime_since_startup) const;
    // The clock in the device's local time zone; the minimum date-time (year 1) while unset.
    engine::LocalDateTime Date(double realtime_since_startup) const;
    // For tests and tools: set the clock as if an answer had arrived now.
    void SetForTest(double utc_seconds, double realtime_since_startup);

    static engine::LocalDateTime LocalTimeOf(double utc_seconds);
    static engine::LocalDateTime UtcTimeOf(double utc_seconds);
    static constexpr engine::LocalDateTime kUnset{1, 1, 1, 0, 0, 0};

    struct Shared;

  private:
    std::shared_ptr<Shared> shared_;
    std::optional<double> utcAtReceipt_;
    double rcvAppDate_ = 0;
};

}  // namespace talvenor::game
