/*
 * Checks how NTP datagrams are built and read, without a network. Requests are compared byte by
 * byte, and replies are made by Reply and handed to Parse together with the nonce they should
 * echo. Parse returns a time or a reason for refusing, and the conversion tests carry that time on
 * to calendar dates.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/network/NTPDate.h"
#include "game/network/NtpPacket.h"

namespace {

using talvenor::engine::LocalDateTime;
using talvenor::game::NTPDate;
using talvenor::game::NtpPacket;

constexpr uint64_t kNonce = 0x0123456789abcdefULL;

// A well-formed server reply to kNonce, transmit time `seconds` + `fraction`.
std::string Reply(uint32_t seconds, uint32_t fraction = 0) {
    // Fields not set below stay zero, which also means no leap warning.
    std::string r(48, '\0');
    r[0] = 0x0C;  // version 1, server mode
    r[1] = 2;     // stratum
    // The originate field, bytes 24 to 31, echoes the client's transmit time, highest byte first:
    // byte 24 is 0x01 and byte 31 is 0xef.
    for (int i = 0; i < 8; ++i) r[24 + i] = static_cast<char>((kNonce >> (56 - 8 * i)) & 0xff);
    for (int i = 0; i < 4; ++i) {
        r[40 + i] = static_cast<char>((seconds >> (24 - 8 * i)) & 0xff);
        r[44 + i] = static_cast<char>((fraction >> (24 - 8 * i)) & 0xff);
    }
    return r;
}

TEST(NtpPacketTest, TheRequestIsAVersionOneClientDatagramCarryingTheNonce) {
    const std::string r = NtpPacket::Request(kNonce);
    ASSERT_EQ(r.size(), 48u);
    // 0x0B is binary 00 001 011: no leap warning, version 1, mode 3 for a client.
    EXPECT_EQ(static_cast<unsigned char>(r[0]), 0x0B);
    for (int i = 1; i < 40; ++i) EXPECT_EQ(r[i], 0) << i;
    EXPECT_EQ(static_cast<unsigned char>(r[40]), 0x01);
    EXPECT_EQ(static_cast<unsigned char>(r[47]), 0xef);
}

// NTP counts from 1900 and Unix from 1970, which is 2208988800 seconds later: 3786825600 -
// 2208988800 = 1577836800.
TEST(NtpPacketTest, TheFirstSecondOf2020) {
    std::string why;
    auto reply = NtpPacket::Parse(Reply(3786825600u), true, kNonce, why);
    ASSERT_TRUE(reply) << why;
    EXPECT_EQ(reply->unixSeconds, 1577836800);
    EXPECT_EQ(reply->fraction, 0);
    EXPECT_EQ(NTPDate::UtcTimeOf(1577836800), (LocalDateTime{2020, 1, 1, 0, 0, 0}));
    // The local form is the same instant in the device's zone.
    setenv("TZ", "JST-9", 1);  // POSIX form: needs no time-zone database
    tzset();
    EXPECT_EQ(NTPDate::LocalTimeOf(1577836800), (LocalDateTime{2020, 1, 1, 9, 0, 0}));
    // The zone belongs to the whole process, so it is removed again and reread before other tests
    // run.
    unsetenv("TZ");
    tzset();
}

// A value with its top bit set counts from 1900; one without it gets 2^32 added first, so 1000 is
// read as 4294968296.
TEST(NtpPacketTest, SecondsBelowTwoToTheThirtyFirstBelongToTheNextEra) {
    struct Case {
        uint32_t ntp;
        int64_t unix;
    };
    const Case cases[] = {
        {0xFFFFFFFFu, 4294967295LL - 2208988800LL},  // 2036-02-07 06:28:15, the last of era 0
        {0x80000000u, 2147483648LL - 2208988800LL},  // 1968: the first second still read in era 0
        {0u, 4294967296LL - 2208988800LL},           // 2036-02-07 06:28:16, the first of era 1
        {1000u, 4294968296LL - 2208988800LL},
    };
    for (const Case& c : cases) EXPECT_EQ(NtpPacket::UnixSecondsOf(c.ntp), c.unix) << c.ntp;
    EXPECT_EQ(NTPDate::UtcTimeOf(static_cast<double>(NtpPacket::UnixSecondsOf(0u))),
              (LocalDateTime{2036, 2, 7, 6, 28, 16}));
}

TEST(NtpPacketTest, RepliesThatDoNotAnswerOurRequestAreRefused) {
    struct Case {
        const char* name;
        std::string bytes;
        bool fromServer;
    };
    // Each bad reply starts from a good one and breaks a single thing, so no other check can be
    // the cause of the refusal.
    std::string wrongOriginate = Reply(3786825600u);
    wrongOriginate[31] ^= 1;
    std::string clientMode = Reply(3786825600u);
    clientMode[0] = 0x0B;
    std::string kissOfDeath = Reply(3786825600u);
    kissOfDeath[1] = 0;
    std::string unsynchronised = Reply(3786825600u);
    // 0xCC is binary 11 001 100: still version 1 and server mode, but leap indicator 3 says the
    // server's clock is not synchronised.
    unsynchronised[0] = static_cast<char>(0xCC);
    const Case cases[] = {
        {"short", Reply(3786825600u).substr(0, 47), true},
        {"empty", "", true},
        {"from another address", Reply(3786825600u), false},
        {"wrong originate", wrongOriginate, true},
        {"client mode", clientMode, true},
        {"kiss of death", kissOfDeath, true},
        {"unsynchronised", unsynchronised, true},
        {"zero transmit time", Reply(0, 0), true},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(NtpPacket::Parse(c.bytes, c.fromServer, kNonce, why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
    std::string why;
    // Bytes after the first 48 are allowed and do not spoil the reply.
    EXPECT_TRUE(NtpPacket::Parse(Reply(3786825600u) + "extension", true, kNonce, why)) << why;
}

}  // namespace
