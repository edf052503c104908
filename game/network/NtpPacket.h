#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace talvenor::game {

// The SNTP request and the checks on its reply. The request carries a random transmit
// timestamp; a genuine reply copies it into its originate field, which is how a reply to
// someone else's request, a stale one or a forged one is told apart.
class NtpPacket {
  public:
    static constexpr size_t kBytes = 48;
    // Seconds from 1900-01-01 to 1970-01-01.
    static constexpr int64_t kUnixEpochInNtpSeconds = 2208988800LL;

    // First byte 0x0B (no leap warning, version 1, client mode); the nonce in bytes 40-47.
    static std::string Request(uint64_t nonce);

    struct Reply {
        int64_t unixSeconds = 0;  // the server's transmit time, whole seconds since 1970 (UTC)
        double fraction = 0;      // and its part of a second
    };
    // Empty (with the reason) unless the reply is at least 48 bytes, came from the server asked,
    // is in server mode, names a stratum, carries a non-zero transmit time and echoes `nonce`.
    static std::optional<Reply> Parse(std::string_view bytes, bool from_server, uint64_t nonce,
                                      std::string& why);

    // The 32-bit seconds wrap on 2036-02-07: a value below 2^31 belongs to the next era, so the
    // clock stays right from 1968 to 2104.
    static int64_t UnixSecondsOf(uint32_t ntp_seconds);
};

}  // namespace talvenor::game
