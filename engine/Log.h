#pragma once
#include <fmt/format.h>

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace talvenor::engine {

// Plain log lines; errors start with "[ERROR] ". The game's documented lines are part of its
// behaviour, so tests capture them.
class Log {
  public:
    using Sink = std::function<void(const std::string&)>;

    static void Info(const std::string& line);
    static void Error(const std::string& line);  // prefixes "[ERROR] "

    template <typename... Args>
    static void Infof(fmt::format_string<Args...> f, Args&&... args) {
        Info(fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Errorf(fmt::format_string<Args...> f, Args&&... args) {
        Error(fmt::format(f, std::forward<Args>(args)...));
    }

    // A file in `dir` that rotates to .1 when it passes maxBytes.
    static bool OpenFile(const std::filesystem::path& dir, size_t maxBytes = 1 << 20);
    static void CloseFile();
    static void SetEcho(bool toStderr);

    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Collects every line while alive; for tests.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const;
    bool Contains(const std::string& fragment) const;
    size_t Count(const std::string& fragment) const;
    void Clear();

  private:
    int id_;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace talvenor::engine
