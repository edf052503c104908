/*
 * Builds a time request and turns the reply into Unix time, or into a reason for rejecting it. No
 * state is kept between the two, so the caller must hold on to the nonce: it is sent in bytes
 * 40-47 and expected back in bytes 24-31.
 */
#include "game/network/NtpPacket.h"

namespace talvenor::game {

namespace {

// Reads big-endian without a bounds check, relying on Parse to test the length first. The unsigned
// cast stops a byte such as 0xFF from being sign-extended over the higher bits.
uint32_t U32(std::string_view b, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

uint64_t U64(std::string_view b, size_t at) {
    return (static_cast<uint64_t>(U32(b, at)) << 32) | U32(b, at + 4);
}

}  // namespace

std::string NtpPacket::Request(uint64_t nonce) {
    std::string r(kBytes, '\0');
    r[0] = 0x0B;
    // Highest byte first, the order in which U64 reads the echo.
    for (int i = 0; i < 8; ++i) r[40 + i] = static_cast<char>((nonce >> (56 - 8 * i)) & 0xff);
    return r;
}

int64_t NtpPacket::UnixSecondsOf(uint32_t ntp_seconds) {
    int64_t s = ntp_seconds;
    // For example, 0 counts as 2^32 and gives 2085978496, a moment in 2036.
    if (ntp_seconds < 0x80000000u) s += int64_t{1} << 32;
    return s - kUnixEpochInNtpSeconds;
}

std::optional<NtpPacket::Reply> NtpPacket::Parse(std::string_view b, bool from_server,
                                                 uint64_t nonce, std::string& why) {
    if (b.size() < kBytes) {
        why = "reply shorter than 48 bytes";
        return std::nullopt;
    }
    if (!from_server) {
        why = "reply from another address than the server asked";
        return std::nullopt;
    }
    // The low three bits are the mode and the top two the leap indicator: 0x24 gives mode 4, leap
    // 0.
    const int mode = static_cast<unsigned char>(b[0]) & 0x07;
    const int leap = (static_cast<unsigned char>(b[0]) >> 6) & 0x03;
    if (mode != 4) {
        why = "reply not in server mode";
        return std::nullopt;
    }
    const int stratum = static_cast<unsigned char>(b[1]);
    // Stratum 0 is a "kiss of death" (the server refuses us); 3 for leap means unsynchronised.
    if (stratum == 0 || stratum > 15 || leap == 3) {
        why = "server not synchronised";
        return std::nullopt;
    }
    if (U64(b, 24) != nonce) {
        why = "reply does not answer our request";
        return std::nullopt;
    }
    const uint32_t seconds = U32(b, 40);
    const uint32_t fraction = U32(b, 44);
    if (seconds == 0 && fraction == 0) {
        why = "reply without a transmit time";
        return std::nullopt;
    }
    Reply r;
    r.unixSeconds = UnixSecondsOf(seconds);
    // Dividing by 2^32 keeps the result below 1; 0x80000000 gives 0.5.
    r.fraction = fraction / 4294967296.0;
    return r;
}

}  // namespace talvenor::game
