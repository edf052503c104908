/*
 * Sends each log line to an optional file, an optional stderr echo and the registered sinks, with
 * one process-wide state behind a mutex. Info and Error both go through Write, which handles file
 * and echo under the lock and calls the sinks after releasing it. LogCapture is a sink for as long
 * as it lives and keeps its lines under a lock of its own.
 */
#include "engine/Log.h"

#include <cstdio>
#include <fstream>
#include <map>

namespace talvenor::engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    std::ofstream file;
    std::filesystem::path path;
    size_t maxBytes = 0;
    size_t written = 0;
    bool echo = false;
};

LogState& State() {
    static LogState s;
    return s;
}

// The caller holds the mutex. The check follows the write, so a line is never split: with a limit
// of 100, 95 bytes plus a 10-byte write reach 105 before rotating. The rename replaces an earlier
// ".1", so one old file is kept.
void RotateIfNeeded(LogState& s) {
    if (!s.file.is_open() || s.written < s.maxBytes) return;
    s.file.close();
    std::error_code ec;
    std::filesystem::rename(s.path, s.path.string() + ".1", ec);
    s.file.open(s.path, std::ios::out | std::ios::trunc);
    s.written = 0;
}

void Write(const std::string& line) {
    LogState& s = State();
    // Sinks are copied and run outside the lock, so a sink may itself log or add and remove sinks
    // without deadlocking.
    std::vector<Log::Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (s.file.is_open()) {
            s.file << line << '\n';
            s.file.flush();
            s.written += line.size() + 1;
            RotateIfNeeded(s);
        }
        if (s.echo) std::fprintf(stderr, "%s\n", line.c_str());
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    }
    for (auto& sink : sinks) sink(line);
}

}  // namespace

void Log::Info(const std::string& line) {
    Write(line);
}
void Log::Error(const std::string& line) {
    Write("[ERROR] " + line);
}

bool Log::OpenFile(const std::filesystem::path& dir, size_t maxBytes) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    s.path = dir / "talvenor.log";
    // An ofstream that is already open refuses a second open, so it is closed first.
    s.file.close();
    s.file.open(s.path, std::ios::out | std::ios::app);
    s.maxBytes = maxBytes;
    // Appending continues an existing file, so its present size counts towards the limit.
    s.written = s.file.is_open() ? static_cast<size_t>(std::filesystem::file_size(s.path, ec)) : 0;
    return s.file.is_open();
}

void Log::CloseFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.file.close();
}

void Log::SetEcho(bool toStderr) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = toStderr;
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Ids are not reused, and the map's order makes sinks run in the order they were added.
    int id = s.nextId++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

LogCapture::LogCapture() {
    id_ = Log::AddSink([this](const std::string& line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
    });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
}

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::Contains(const std::string& fragment) const {
    return Count(fragment) > 0;
}

size_t LogCapture::Count(const std::string& fragment) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    // Counts matching lines, not matches: a line holding the fragment twice adds one.
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace talvenor::engine
