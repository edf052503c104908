/*
 * Starts throwaway servers on the loopback address and stops them when their objects are
 * destroyed. The two real servers share one path: pick a free port, write a configuration into a
 * scratch folder, hand folders to the server's user, spawn the program and keep its PID for the
 * destructor. The scripted server runs on a thread of the test process instead and needs no files.
 */
#pragma once
// Real servers on 127.0.0.1 for the network tests: Apache with mod_dav and chrony, each with its
// own configuration in a scratch folder, started by the test and stopped by its PID; and a
// scripted HTTP server for the answers a real server gives only when something is wrong.
#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/harness/ScratchDir.h"

namespace network_tests {

namespace fs = std::filesystem;

// A port nobody listens on right now.
inline int FreePort(int type = SOCK_STREAM) {
    // Port 0 asks the kernel to choose, and getsockname tells which port it chose. The socket is
    // closed before returning, so nothing reserves the number and the caller should put it to use
    // at once.
    const int fd = ::socket(AF_INET, type, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

// A probe for readiness: on loopback a connection is refused at once while nobody listens. No data
// is sent.
inline bool TcpAccepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

// Running as root (CI), the servers drop to their own users, which must own their folders.
inline void GiveTo(const fs::path& path, const char* user) {
    // Changing the owner needs root; without it the servers run as the current user, who owns the
    // folders already.
    if (::geteuid() != 0) return;
    const passwd* pw = ::getpwnam(user);
    // An unknown user leaves the ownership as it is.
    if (!pw) return;
    for (const auto& e : fs::recursive_directory_iterator(path))
        if (::chown(e.path().c_str(), pw->pw_uid, pw->pw_gid) != 0) return;
    // The iterator visits only what lies inside the folder, so the folder itself comes separately.
    if (::chown(path.c_str(), pw->pw_uid, pw->pw_gid) != 0) return;
}

// The program must be given as a full path, because execv does not search PATH. Output and errors
// are appended to the log. If the program cannot be started the child exits with 127, using _exit
// so that it does not run the test process's exit handlers. A failed fork returns -1, which
// StopByPid ignores.
inline pid_t Spawn(const std::vector<std::string>& argv, const fs::path& log) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
        }
        // The pointers borrow the strings in argv, which live until execv replaces the process.
        // The list must end in a null pointer.
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    return pid;
}

inline void StopByPid(pid_t pid) {
    // To kill, 0 means the caller's whole process group and -1 every process it may signal, so
    // neither may get through.
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    // Allows 500 * 10 ms, about five seconds, for an orderly end before SIGKILL. waitpid also
    // collects the child, which would otherwise remain as a zombie.
    for (int i = 0; i < 500; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// A file that is missing or cannot be opened reads as an empty string.
inline std::string ReadText(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Apache with two WebDAV folders: /main/ (the ID list) and /player/ (uploaded games). The game's
// user may read and write; deleting and renaming need the administrator.
class ApacheDav {
  public:
    static constexpr const char* kUser = "game";
    static constexpr const char* kKey = "0123456789ab";
    static constexpr const char* kAdmin = "admin";
    static constexpr const char* kAdminPassword = "Adm1n-Pass#";

    ApacheDav() {
        // The port is chosen first because the configuration contains it.
        port_ = FreePort();
        const fs::path d = dir_.path();
        for (const char* sub : {"run", "logs", "davlock", "davroot/main", "davroot/player"})
            fs::create_directories(d / sub);
        const std::string htpasswd = "/usr/bin/htpasswd";
        // The -c option creates the password file, so this call must come before the one that adds
        // the administrator; a second -c would wipe the first user.
        std::system((htpasswd + " -bcB " + (d / "htpasswd").string() + " " + kUser + " " + kKey +
                     " >/dev/null 2>&1")
                        .c_str());
        std::system((htpasswd + " -bB " + (d / "htpasswd").string() + " " + kAdmin + " '" +
                     kAdminPassword + "' >/dev/null 2>&1")
                        .c_str());
        const std::string D = d.string(), P = std::to_string(port_);
        std::ofstream conf(d / "httpd.conf");
        conf << "ServerRoot \"" << D << "\"\nServerName 127.0.0.1\nListen 127.0.0.1:" << P
             << "\nPidFile " << D << "/run/httpd.pid\nDefaultRuntimeDir " << D << "/run\nErrorLog "
             << D << "/logs/error.log\n";
        for (const char* m : {"mpm_event", "authz_core", "authz_user", "authn_core", "authn_file",
                              "auth_basic", "dav", "dav_fs"})
            conf << "LoadModule " << m << "_module /usr/lib/apache2/modules/mod_" << m << ".so\n";
        // A request needs a valid user and, besides that, either a listed method or the
        // administrator. PUT by the game's user passes, while its DELETE or MOVE is refused
        // because neither is listed.
        conf << "User www-data\nGroup www-data\nDavLockDB " << D << "/davlock/DavLock\n"
             << "<VirtualHost 127.0.0.1:" << P << ">\n  DocumentRoot " << D << "/davroot\n"
             << "  <Directory />\n    AllowOverride None\n  </Directory>\n"
             << "  <Directory " << D
             << "/davroot>\n    Dav On\n    AllowOverride None\n    AuthType Basic\n"
             << "    AuthName \"talvenor\"\n    AuthUserFile " << D << "/htpasswd\n"
             << "    <RequireAll>\n      Require valid-user\n"
             << "      <RequireAny>\n        Require method GET HEAD PUT PROPFIND OPTIONS LOCK "
                "UNLOCK\n"
             << "        Require user " << kAdmin << "\n      </RequireAny>\n    </RequireAll>\n"
             << "  </Directory>\n</VirtualHost>\n";
        // Closing flushes the text to disk before Apache reads it.
        conf.close();
        // The scratch folder is private to us; the server's own user must pass through it.
        fs::permissions(d, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
        fs::permissions(d / "htpasswd", fs::perms::owner_read | fs::perms::owner_write |
                                            fs::perms::group_read | fs::perms::others_read);
        // Only the served files and the lock database are written by Apache's own user; the rest
        // of the folder stays ours.
        GiveTo(d / "davroot", "www-data");
        GiveTo(d / "davlock", "www-data");
        // With -DFOREGROUND Apache does not detach itself, so the PID kept here is the process
        // that the destructor has to stop.
        pid_ = Spawn({"/usr/sbin/apache2", "-f", (d / "httpd.conf").string(), "-DFOREGROUND"},
                     d / "logs" / "stdout.log");
        for (int i = 0; i < 500 && !TcpAccepts(port_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // A server that did not come up within about five seconds leaves ready() false rather than
        // failing here, so a test should ask before using it.
        ready_ = TcpAccepts(port_);
    }
    ~ApacheDav() { StopByPid(pid_); }

    bool ready() const { return ready_; }
    int port() const { return port_; }
    // The result ends in a slash, so a file name can be appended directly.
    std::string Url(const std::string& folder) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/" + folder + "/";
    }
    // The same folder as seen on disk, for looking at or placing files without going through HTTP.
    fs::path Folder(const std::string& folder) const { return dir_.path() / "davroot" / folder; }
    std::string ErrorLog() const {
        return ReadText(dir_.path() / "logs" / "error.log") +
               ReadText(dir_.path() / "logs" / "stdout.log");
    }

    // What an independent client (the curl command) finds on the server.
    std::string CurlGet(const std::string& folder, const std::string& encoded_name,
                        int* status = nullptr) const {
        // The body goes to a file and only the status code to standard output, so the two cannot
        // mix. The name must already be percent-encoded, as it is put into the URL unchanged.
        const fs::path out = dir_.path() / "curl.out";
        const std::string cmd = "curl -s -o " + out.string() + " -w '%{http_code}' -u " + kUser +
                                ":" + kKey + " '" + Url(folder) + encoded_name + "'";
        FILE* p = ::popen(cmd.c_str(), "r");
        char buf[16] = {};
        const size_t n = p ? std::fread(buf, 1, sizeof buf - 1, p) : 0;
        if (p) ::pclose(p);
        // If curl could not be run, the buffer is empty and the status becomes 0.
        if (status) *status = std::atoi(std::string(buf, n).c_str());
        return ReadText(out);
    }

  private:
    talvenor::testing::ScratchDir dir_;
    int port_ = 0;
    pid_t pid_ = -1;
    bool ready_ = false;
};

// chrony answering NTP on 127.0.0.1, never touching the system clock.
class Chrony {
  public:
    Chrony() {
        // NTP runs over UDP, so the free port is looked for with a datagram socket.
        port_ = FreePort(SOCK_DGRAM);
        const fs::path d = dir_.path();
        std::ofstream conf(d / "chrony.conf");
        // "local stratum 8" lets chrony answer as a synchronised server although it has no time
        // source of its own. Port 0 and the path "/" turn its command channels off, so it cannot
        // clash with another chrony on the machine.
        conf << "port " << port_ << "\nbindaddress 127.0.0.1\nallow 127.0.0.1\nlocal stratum 8\n"
             << "cmdport 0\nbindcmdaddress /\npidfile " << (d / "chronyd.pid").string()
             << "\ndriftfile " << (d / "chrony.drift").string() << "\n";
        conf.close();
        GiveTo(d, "_chrony");
        // -d keeps chrony in the foreground, so the PID stays valid, and sends its messages to the
        // log; -x stops it from adjusting the system clock.
        pid_ = Spawn({"/usr/sbin/chronyd", "-d", "-x", "-f", (d / "chrony.conf").string()},
                     d / "chronyd.log");
    }
    ~Chrony() { StopByPid(pid_); }
    int port() const { return port_; }
    std::string Server() const { return "127.0.0.1:" + std::to_string(port_); }
    std::string Log() const { return ReadText(dir_.path() / "chronyd.log"); }

  private:
    talvenor::testing::ScratchDir dir_;
    int port_ = 0;
    pid_t pid_ = -1;
};

// An HTTP server that answers every request with one scripted reply (or never answers).
class ScriptedHttp {
  public:
    explicit ScriptedHttp(std::string reply, bool hang = false)
        : reply_(std::move(reply)), hang_(hang) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        ::listen(fd_, 16);
        // The thread starts last, when the socket is already listening and the members Serve reads
        // are set. A client may therefore connect as soon as the constructor returns.
        thread_ = std::thread([this] { Serve(); });
    }
    ~ScriptedHttp() {
        // The order matters: the flag ends the loop, the join waits for it, and only then is the
        // socket closed that the loop was polling.
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/player/"; }

  private:
    void Serve() {
        std::vector<int> open;
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The 20 ms limit brings the loop back to check stop_; a plain blocking accept could
            // keep the destructor waiting forever.
            if (::poll(&p, 1, 20) <= 0) continue;
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            char buf[8192];
            // Read the request head (bodies of these tests are small and come with it).
            (void)::recv(c, buf, sizeof buf, 0);
            if (hang_) {
                // An open connection without an answer makes the client run into its own timeout;
                // closing it would show up as an error at once. The sockets are kept and closed at
                // shutdown.
                open.push_back(c);
                continue;
            }
            (void)::send(c, reply_.data(), reply_.size(), MSG_NOSIGNAL);
            ::close(c);
        }
        for (int c : open) ::close(c);
    }
    std::string reply_;
    bool hang_;
    int fd_ = -1, port_ = 0;
    // Atomic because the destructor sets it on one thread while Serve reads it on another.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace network_tests
