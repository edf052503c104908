#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/services/IDeviceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace talvenor::platform {

class WalCheckpointer;

// The device store in one SQLite database. Every value carries a checksum, and the whole
// database is checked when it is opened, so a damaged file is reported before the game reads a
// single value from it. A file that is damaged, foreign or newer than this build is never
// written to: Open answers a status the app can show and leaves the file for the player (or
// support) to deal with.
class SqliteDeviceStore final : public engine::IDeviceStore {
  public:
    // Stored in the database header; a newer schema refuses to open in an older build.
    static constexpr int kSchemaVersion = 1;
    // "TVNR": tells our databases from any other SQLite file.
    static constexpr int32_t kApplicationId = 0x54564E52;

    // Opens the store at `path`, creating it (and its folder) when there is no file yet. On
    // failure answers null and says why in `status`; the file is left exactly as it was.
    static std::unique_ptr<SqliteDeviceStore> Open(const std::filesystem::path& path,
                                                   engine::StoreStatus& status);

    // "$XDG_DATA_HOME/talvenor/store.db", falling back to ~/.local/share.
    static std::filesystem::path DefaultPath();

    ~SqliteDeviceStore() override;
    SqliteDeviceStore(const SqliteDeviceStore&) = delete;
    SqliteDeviceStore& operator=(const SqliteDeviceStore&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // Checks the database structure and every value's checksum and type.
    engine::StoreStatus Verify();

    // How many times the log has been copied into the database off the game's thread, and how
    // many of its frames (pages) those checkpoints copied.
    int BackgroundCheckpoints() const;
    int64_t BackgroundFramesCopied() const;

    bool Write(std::string_view file, std::string_view tag,
               const engine::StoreValue& value) override;
    bool WriteFileValue(std::string_view file, const engine::StoreValue& value) override;
    std::optional<engine::StoreValue> Read(std::string_view file, std::string_view tag,
                                           engine::StoreType expected) override;
    std::optional<engine::StoreType> TypeOfValue(std::string_view file,
                                                 std::string_view tag) override;

    bool FileExists(std::string_view file) override;
    bool TagExists(std::string_view file, std::string_view tag) override;
    bool DeleteFile(std::string_view file) override;
    bool DeleteTag(std::string_view file, std::string_view tag) override;
    bool CopyFile(std::string_view from, std::string_view to) override;
    std::vector<std::string> ListFiles(std::string_view pattern) override;

    bool BeginTransaction() override;
    bool CommitTransaction() override;
    bool RollbackTransaction() override;
    int TransactionDepth() const override { return depth_; }

  private:
    SqliteDeviceStore(std::filesystem::path path, sqlite3* db);

    sqlite3_stmt* Prepared(const char* sql);
    bool Exec(const char* sql);
    bool Failed(const char* what, std::string_view address);
    // After a storage failure SQLite may have ended the transaction itself.
    void NoticeLostTransaction();

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    // Copies the write-ahead log into the database off the game's thread (see Open).
    std::unique_ptr<WalCheckpointer> checkpointer_;
    std::unordered_map<const char*, sqlite3_stmt*> statements_;
    int depth_ = 0;
    bool lost_ = false;  // the open transaction was ended by SQLite after a failure
};

}  // namespace talvenor::platform
