/*
 * Tests the network clock against UDP servers on the local machine, then the daily orb that
 * depends on it. A clock is started with SyncDate, watched until its worker has ended and then
 * polled once, after which it either gives a time or stays unset. The servers are a real chrony
 * and a small fake whose answers each test shapes. The orb tests skip the network: they set the
 * clock directly inside a real main scene and follow the orb count across days and game modes.
 */
#include "platform/net/PosixUdpSocket.h"
#include "tests/network/NetworkWorld.h"
#include "tests/network/TestServers.h"

namespace network_tests {
namespace {

// Two attempts per server keep the failing cases short while still letting a server that starts
// late be asked again.
te::NetworkSettings Servers(std::vector<std::string> servers, int timeout_ms = 1000) {
    te::NetworkSettings s;
    s.timeServers = std::move(servers);
    s.timeReceiveTimeoutMs = timeout_ms;
    s.timeAttemptsPerServer = 2;
    return s;
}

// Polls like the frame loop does, for at most `seconds`.
bool WaitForAnswer(tg::NTPDate& clock, double seconds) {
    const auto start = std::chrono::steady_clock::now();
    // On a timeout the function returns without polling, so the clock has not taken in any answer.
    while (clock.threadRunning()) {
        if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(seconds))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The answer is taken in at a pretended running time of 1.0 s. The tests therefore read the
    // clock at 1.0 for the moment of the sync.
    clock.Poll(1.0);
    return true;
}

// A UDP server that answers every datagram with what `forge` makes of it.
class FakeTimeServer {
  public:
    // The forge function runs on the server's own thread, so whatever it captures must outlive the
    // server.
    explicit FakeTimeServer(std::function<std::string(const std::string&)> forge)
        : forge_(std::move(forge)) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        // The port stays 0, which lets the system choose a free one at bind. getsockname then
        // reads back which port it was.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Started last, once the socket and port are set, because the thread uses the socket at
        // once.
        thread_ = std::thread([this] {
            while (!stop_) {
                pollfd p{fd_, POLLIN, 0};
                // The wait is cut into 20 ms slices so that the loop sees stop_ soon. A plain
                // blocking receive would keep the destructor's join waiting for a datagram that
                // may never come.
                if (::poll(&p, 1, 20) <= 0) continue;
                char buf[512];
                sockaddr_in from{};
                socklen_t fl = sizeof from;
                const ssize_t n =
                    ::recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &fl);
                if (n <= 0) continue;
                // Counted before the reply is made, so a server that stays silent still shows how
                // often it was asked.
                ++requests;
                const std::string reply = forge_(std::string(buf, static_cast<size_t>(n)));
                // An empty string from the forge function means that no reply is sent.
                if (!reply.empty())
                    ::sendto(fd_, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from),
                             fl);
            }
        });
    }
    ~FakeTimeServer() {
        // The order matters: the thread must have ended before the socket closes, or it could poll
        // a descriptor that is already gone or in use elsewhere.
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    std::string Server() const { return "127.0.0.1:" + std::to_string(port_); }
    std::atomic<int> requests{0};

  private:
    std::function<std::string(const std::string&)> forge_;
    int fd_ = -1, port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A genuine-looking reply with the originate field set as given.
std::string ServerReply(const std::string& request, bool echo_nonce) {
    // An NTP packet without extensions is 48 bytes long.
    std::string r(48, '\0');
    // The low three bits of 0x0C are 4, the NTP mode of a server's reply.
    r[0] = 0x0C;
    r[1] = 3;
    // Bytes 40 to 47 of the request hold its transmit time and bytes 24 to 31 of a reply must
    // repeat it. This echo ties a reply to its request; without it the field stays zero.
    if (echo_nonce) r.replace(24, 8, request.substr(40, 8));
    // NTP counts seconds from 1900, not from 1970.
    const uint32_t secs = 3786825600u;  // 2020-01-01
    // Writes the seconds with the highest byte first, at bytes 40 to 43. The fraction after them
    // stays zero.
    for (int i = 0; i < 4; ++i) r[40 + i] = static_cast<char>((secs >> (24 - 8 * i)) & 0xff);
    return r;
}

TEST(NetworkClockTest, ChronyGivesAValidClockOverAnEphemeralPort) {
    Chrony chrony;
    tp::PosixUdpNetwork udp;
    tg::NTPDate clock;
    te::LogCapture log;
    // chrony answers from a fraction of a second after its start; the attempts cover that.
    clock.SyncDate(&udp, Servers({chrony.Server()}, 1500));
    ASSERT_TRUE(WaitForAnswer(clock, 10)) << chrony.Log();
    ASSERT_TRUE(clock.IsSet()) << ::testing::PrintToString(log.Lines()) << chrony.Log();
    const double now = static_cast<double>(std::time(nullptr));
    EXPECT_NEAR(*clock.UtcSeconds(1.0), now, 5.0);
    // Between syncs the clock follows the running time passed in, so ten seconds later there mean
    // ten seconds later in UTC.
    EXPECT_NEAR(*clock.UtcSeconds(11.0) - *clock.UtcSeconds(1.0), 10.0, 1e-6);
    const int year = clock.Date(1.0).year;
    EXPECT_GT(year, 2010);
    EXPECT_LT(year, 2050);
}

TEST(NetworkClockTest, NoReplyOrAForgedReplyLeavesTheClockInvalid) {
    FakeTimeServer silent([](const std::string&) { return std::string(); });
    FakeTimeServer forger([](const std::string& req) { return ServerReply(req, false); });
    // Echoes the request correctly but ends at byte 40, just before the transmit time. Only the
    // length can give it away.
    FakeTimeServer shortReply(
        [](const std::string& req) { return ServerReply(req, true).substr(0, 40); });
    FakeTimeServer genuine([](const std::string& req) { return ServerReply(req, true); });
    tp::PosixUdpNetwork udp;
    struct Case {
        const char* name;
        std::vector<std::string> servers;
        bool valid;
    };
    // The first four must leave the clock unset, each for a different reason. The last one shows
    // that a silent server does not end the search.
    const Case cases[] = {
        {"no reply", {silent.Server()}, false},
        {"wrong originate", {forger.Server()}, false},
        {"short reply", {shortReply.Server()}, false},
        {"bad entry", {"127.0.0.1:notaport"}, false},
        {"the next server answers", {silent.Server(), genuine.Server()}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tg::NTPDate clock;
        const auto start = std::chrono::steady_clock::now();
        // The 200 ms timeout is well above the 50 ms allowed below, so a start that waited for the
        // silent server would fail the check.
        clock.SyncDate(&udp, Servers(c.servers, 200));
        // Starting never blocks the caller: the frame goes on at once.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
        ASSERT_TRUE(WaitForAnswer(clock, 10));
        EXPECT_EQ(clock.IsSet(), c.valid);
        if (!c.valid) {
            EXPECT_EQ(clock.Date(1.0), tg::NTPDate::kUnset);
        }
    }
    EXPECT_GE(silent.requests, 2) << "each server is tried more than once";
}

TEST(NetworkClockTest, EndingTheClockWhileARequestHangsNeitherWaitsNorCrashes) {
    FakeTimeServer silent([](const std::string&) { return std::string(); });
    // Lives outside the loop and through the final sleep, because a worker can go on after its
    // clock is destroyed.
    tp::PosixUdpNetwork udp;
    for (int i = 0; i < 20; ++i) {
        auto clock = std::make_unique<tg::NTPDate>();
        // With a timeout of 5 s the worker is still waiting when the clock is destroyed. A
        // destructor that joined it would far exceed the 20 ms allowed.
        clock->SyncDate(&udp, Servers({silent.Server()}, 5000));
        const auto start = std::chrono::steady_clock::now();
        clock.reset();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
    }
    // The workers notice within a slice of their wait and end by themselves.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

// The orb and the scene: the network controller in a real main scene.
class OrbTest : public NetworkTest {};

TEST_F(OrbTest, OneOrbPerDayOfTheNetworkClockAndNoneWhenItGoesBack) {
    // Fixes the local time zone to UTC, so that the day changes at the UTC midnight the steps are
    // written for.
    setenv("TZ", "UTC0", 1);
    tzset();
    Play(GOD::HAN);
    gdc->orbAmount = 0;
    // A date long past makes any day of the clock count as new, so the first check grants an orb.
    gdc->dateTimeLastOrbObtained = {1900, 1, 1, 0, 0, 0};
    const double t = h.runtime.time().realtimeSinceStartup;
    struct Step {
        const char* name;
        double utc;
        bool granted;
        int orbs;
    };
    // An orb needs a day later than the last one granted, not merely a different day. After the
    // grant on 12-26 the clock set back to 12-25 gives nothing, and 12-27 gives the third orb.
    const Step steps[] = {
        {"first day", 1798192800.0, true, 1},         // 2026-12-25 10:00
        {"same day", 1798192800.0 + 3600, false, 1},  // 11:00
        {"next day", 1798192800.0 + 86400, true, 2},  // 12-26
        {"clock set back", 1798192800.0, false, 2},   // 12-25 again
        {"two days on", 1798192800.0 + 2 * 86400, true, 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        ndc->ntpDate.SetForTest(s.utc, t);
        // Emptied so that the comparison below sees only the notice of this step and would catch a
        // second one.
        notices.clear();
        EXPECT_EQ(ndc->CheckAndObtainTodaysOrb(), s.granted);
        EXPECT_EQ(gdc->orbAmount, s.orbs);
        // The amount must already be in the store when the call returns; the test asks for no save
        // of its own.
        EXPECT_EQ(store->LoadInt("TQ_Data_SV", "orbAmount"), s.orbs);
        if (s.granted) {
            EXPECT_EQ(notices, std::vector<std::string>{
                                   "The date has changed. You have obtained 1 orb for your first "
                                   "log-in today."});
        }
    }
    unsetenv("TZ");
    tzset();
}

TEST_F(OrbTest, TheOrbComesInMainModeOnceTheClockIsValidAndAgainWhenTheDayChanges) {
    gdc->orbAmount = 0;
    gdc->dateTimeLastOrbObtained = {1900, 1, 1, 0, 0, 0};
    // Without a network or servers the clock gets no time, so the first frames run with an unset
    // clock.
    ndc->ntpDate.SyncDate(nullptr, {});
    gdc->currentGameMode = tg::GAME_MODE::SELECT;
    h.Frames(3);
    EXPECT_EQ(gdc->orbAmount, 0) << "no clock";
    const double t = h.runtime.time().realtimeSinceStartup;
    ndc->ntpDate.SetForTest(1798243200.0 - 10, t);  // ten seconds before midnight (UTC)
    setenv("TZ", "UTC0", 1);
    tzset();
    // The clock is valid from here on, so only the game mode holds the orb back.
    h.Frames(3);
    EXPECT_EQ(gdc->orbAmount, 0) << "not in main mode";
    gdc->currentGameMode = tg::GAME_MODE::BATTLE;
    h.Frames(3);
    EXPECT_EQ(gdc->orbAmount, 0) << "not in a battle";
    Play(GOD::HAN);
    h.Frames(3);
    EXPECT_EQ(gdc->orbAmount, 1);
    // These frames must stay within the ten seconds left before midnight, or the day would change
    // too early.
    h.Frames(60);
    EXPECT_EQ(gdc->orbAmount, 1) << "same day";
    // Twelve seconds are more than the ten that were left, so midnight passes and exactly one more
    // orb comes.
    h.Seconds(12);  // past midnight while playing
    EXPECT_EQ(gdc->orbAmount, 2);
    unsetenv("TZ");
    tzset();
}

TEST(NetworkClockTest, AddOrbAmountNeverGoesBelowZero) {
    tg::GameDataController gdc;
    gdc.orbAmount = 2;
    // 2 - 5 would be -3; the amount stops at 0 instead.
    gdc.AddOrbAmount(-5);
    EXPECT_EQ(gdc.orbAmount, 0);
}

}  // namespace
}  // namespace network_tests
