#pragma once
#include <functional>

#include "engine/services/IDeviceStore.h"

namespace talvenor::platform {

// The device store of a page: every change that SQLite has committed (a whole transaction, or a
// single write outside one) is then copied to the browser's persistent storage (`flush`), so a
// reload finds the last save. The copy is asynchronous: the page's own file system holds the
// committed save at once, the browser's database a moment later.
class FlushingDeviceStore final : public engine::IDeviceStore {
  public:
    FlushingDeviceStore(engine::IDeviceStore& inner, std::function<void()> flush)
        : inner_(inner), flush_(std::move(flush)) {}

    bool Write(std::string_view file, std::string_view tag,
               const engine::StoreValue& value) override {
        return Committed(inner_.Write(file, tag, value));
    }
    std::optional<engine::StoreValue> Read(std::string_view file, std::string_view tag,
                                           engine::StoreType expected) override {
        return inner_.Read(file, tag, expected);
    }
    std::optional<engine::StoreType> TypeOfValue(std::string_view file,
                                                 std::string_view tag) override {
        return inner_.TypeOfValue(file, tag);
    }
    bool FileExists(std::string_view file) override { return inner_.FileExists(file); }
    bool TagExists(std::string_view file, std::string_view tag) override {
        return inner_.TagExists(file, tag);
    }
    bool DeleteFile(std::string_view file) override { return Committed(inner_.DeleteFile(file)); }
    bool DeleteTag(std::string_view file, std::string_view tag) override {
        return Committed(inner_.DeleteTag(file, tag));
    }
    bool CopyFile(std::string_view from, std::string_view to) override {
        return Committed(inner_.CopyFile(from, to));
    }
    std::vector<std::string> ListFiles(std::string_view pattern) override {
        return inner_.ListFiles(pattern);
    }
    bool BeginTransaction() override { return inner_.BeginTransaction(); }
    bool CommitTransaction() override { return Committed(inner_.CommitTransaction()); }
    bool RollbackTransaction() override { return inner_.RollbackTransaction(); }
    int TransactionDepth() const override { return inner_.TransactionDepth(); }
    bool WriteFileValue(std::string_view file, const engine::StoreValue& value) override {
        return Committed(inner_.WriteFileValue(file, value));
    }

    int flushes() const { return flushes_; }

  private:
    // Only a change that is on the page's disk as a whole is copied: inside a transaction
    // nothing is until the outermost commit.
    bool Committed(bool ok) {
        if (ok && inner_.TransactionDepth() == 0) {
            ++flushes_;
            flush_();
        }
        return ok;
    }

    engine::IDeviceStore& inner_;
    std::function<void()> flush_;
    int flushes_ = 0;
};

}  // namespace talvenor::platform
