// libFuzzer target: the network-time reply check. The first eight bytes are the nonce we sent,
// the next one says whether the datagram came from the server asked, the rest is the datagram.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/network/NtpPacket.h"

using talvenor::game::NtpPacket;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 9) return 0;
    uint64_t nonce = 0;
    for (int i = 0; i < 8; ++i) nonce = (nonce << 8) | data[i];
    const bool fromServer = data[8] & 1;
    const std::string_view datagram(reinterpret_cast<const char*>(data + 9), size - 9);
    std::string why;
    const auto reply = NtpPacket::Parse(datagram, fromServer, nonce, why);
    if (reply) {
        // Accepted only as a server-mode answer of full length, from the server, to our nonce.
        if (!fromServer || datagram.size() < 48 || (datagram[0] & 7) != 4) std::abort();
        uint64_t originate = 0;
        for (int i = 24; i < 32; ++i)
            originate = (originate << 8) | static_cast<uint8_t>(datagram[i]);
        if (originate != nonce) std::abort();
        if (reply->fraction < 0 || reply->fraction >= 1) std::abort();
        // 1968 to 2104: the two eras of the 32-bit seconds.
        if (reply->unixSeconds < -60LL * 60 * 24 * 366 * 2 || reply->unixSeconds > 4294967296LL)
            std::abort();
    } else if (why.empty()) {
        std::abort();
    }
    return 0;
}
