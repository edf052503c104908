#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/IDeviceStore.h"
#include "engine/services/ITransferFile.h"

namespace talvenor::game {

// One stored game, wherever it lives. A value is named by a part and a tag: the part is empty for
// the game file's own values, "GD" + god for a god file and "ID" + item for an item file. The
// device store keeps each part as a file (game file name + part); the transfer file keeps every
// value under one key (prefix + part + tag).
class GameFileAccess {
  public:
    // How a missing value is reported by a store that reports them. A value of kind Added came
    // with a later version; a file written before lacks it, which is not worth a line.
    enum class Kind { GameValue, GodList, ItemOrRectangle, Added };

    // The item files hold one untagged list; the transfer file names it "int_list".
    static constexpr std::string_view kItemTag = "";

    virtual ~GameFileAccess() = default;
    virtual bool Write(std::string_view part, std::string_view tag,
                       const engine::StoreValue& value) = 0;
    virtual std::optional<engine::StoreValue> Read(std::string_view part, std::string_view tag,
                                                   engine::StoreType type, Kind kind) = 0;
    virtual bool Exists(std::string_view part, std::string_view tag) = 0;
    // Where a value lives, for log lines.
    virtual std::string Address(std::string_view part, std::string_view tag) const = 0;

    template <typename T>
    std::optional<T> ReadAs(std::string_view part, std::string_view tag, engine::StoreType type,
                            Kind kind) {
        return engine::store_detail::As<T>(Read(part, tag, type, kind));
    }
};

// A game in the device store: "TQ_Data_" + god or "TQ_Data" + slot, with its god and item files.
class DeviceStoreGameFile final : public GameFileAccess {
  public:
    DeviceStoreGameFile(engine::IDeviceStore& store, std::string filename)
        : store_(store), filename_(std::move(filename)) {}

    bool Write(std::string_view part, std::string_view tag,
               const engine::StoreValue& value) override {
        return store_.Write(filename_ + std::string(part), tag, value);
    }
    std::optional<engine::StoreValue> Read(std::string_view part, std::string_view tag,
                                           engine::StoreType type, Kind) override {
        // Absence is the normal case for older saves and is not worth a line.
        return store_.Read(filename_ + std::string(part), tag, type);
    }
    bool Exists(std::string_view part, std::string_view tag) override {
        return store_.TagExists(filename_ + std::string(part), tag);
    }
    std::string Address(std::string_view part, std::string_view tag) const override {
        return filename_ + std::string(part) + "?tag=" + std::string(tag);
    }
    const std::string& filename() const { return filename_; }

  private:
    engine::IDeviceStore& store_;
    std::string filename_;
};

// One god's save inside the transfer file, every key prefixed by the god's name.
class TransferGameFile final : public GameFileAccess {
  public:
    TransferGameFile(engine::ITransferFile& file, std::string tagname)
        : file_(file), tagname_(std::move(tagname)) {}

    static std::string Key(std::string_view tagname, std::string_view part, std::string_view tag) {
        std::string key = std::string(tagname) + std::string(part);
        key += tag.empty() && part.starts_with("ID") ? std::string("int_list") : std::string(tag);
        return key;
    }

    bool Write(std::string_view part, std::string_view tag,
               const engine::StoreValue& value) override {
        return file_.Write(Key(tagname_, part, tag), value);
    }
    std::optional<engine::StoreValue> Read(std::string_view part, std::string_view tag,
                                           engine::StoreType type, Kind kind) override;
    bool Exists(std::string_view part, std::string_view tag) override {
        return file_.KeyExists(Key(tagname_, part, tag));
    }
    std::string Address(std::string_view part, std::string_view tag) const override {
        return Key(tagname_, part, tag);
    }

  private:
    engine::ITransferFile& file_;
    std::string tagname_;
};

}  // namespace talvenor::game
