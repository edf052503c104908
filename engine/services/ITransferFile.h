#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/IDeviceStore.h"

namespace talvenor::engine {

// One self-contained file of typed values under keys, made to travel: it is written for an
// upload and read after a download, and must come back byte for byte. The same values always
// give the same bytes.
//
// Loading checks the whole file (syntax, format version, checksum, every value's type) before it
// replaces anything; a file that fails leaves the values held before in place and answers a
// status whose message says what is wrong. As in the device store, reading a missing key
// answers empty and reading it as another type answers empty with an "[ERROR] " log line.
class ITransferFile {
  public:
    virtual ~ITransferFile() = default;

    virtual bool Write(std::string_view key, const StoreValue& value) = 0;
    virtual std::optional<StoreValue> Read(std::string_view key, StoreType expected) const = 0;
    virtual bool KeyExists(std::string_view key) const = 0;
    virtual bool DeleteKey(std::string_view key) = 0;
    virtual std::vector<std::string> Keys() const = 0;  // in byte order
    virtual void Clear() = 0;
    // An empty file of the same kind, for a second file alongside this one.
    virtual std::unique_ptr<ITransferFile> NewEmpty() const = 0;

    virtual std::string SaveToBytes() const = 0;
    virtual StoreStatus LoadFromBytes(std::string_view bytes) = 0;
    // Replaces the file at `path` atomically: a crash leaves the old file or the new one.
    virtual StoreStatus SaveToPath(const std::filesystem::path& path) const = 0;
    virtual StoreStatus LoadFromPath(const std::filesystem::path& path) = 0;

    // --- Typed helpers.

    bool SaveBool(std::string_view k, bool v) { return Write(k, v); }
    bool SaveInt(std::string_view k, int32_t v) { return Write(k, v); }
    bool SaveFloat(std::string_view k, float v) { return Write(k, v); }
    bool SaveString(std::string_view k, std::string v) { return Write(k, std::move(v)); }
    bool SaveDateTime(std::string_view k, const LocalDateTime& v) { return Write(k, v); }
    bool SaveIntList(std::string_view k, std::vector<int32_t> v) { return Write(k, std::move(v)); }
    bool SaveFloatList(std::string_view k, std::vector<float> v) { return Write(k, std::move(v)); }
    bool SaveStringList(std::string_view k, std::vector<std::string> v) {
        return Write(k, std::move(v));
    }
    template <typename E>
    requires std::is_enum_v<E>
    bool SaveEnum(std::string_view k, E v) { return Write(k, static_cast<int32_t>(v)); }
    template <typename E>
    requires std::is_enum_v<E>
    bool SaveEnumList(std::string_view k, const std::vector<E>& v) {
        return Write(k, store_detail::EnumsToInts(v));
    }

    std::optional<bool> LoadBool(std::string_view k) const {
        return store_detail::As<bool>(Read(k, StoreType::Bool));
    }
    std::optional<int32_t> LoadInt(std::string_view k) const {
        return store_detail::As<int32_t>(Read(k, StoreType::Int));
    }
    std::optional<float> LoadFloat(std::string_view k) const {
        return store_detail::As<float>(Read(k, StoreType::Float));
    }
    std::optional<std::string> LoadString(std::string_view k) const {
        return store_detail::As<std::string>(Read(k, StoreType::String));
    }
    std::optional<LocalDateTime> LoadDateTime(std::string_view k) const {
        return store_detail::As<LocalDateTime>(Read(k, StoreType::DateTime));
    }
    std::optional<std::vector<int32_t>> LoadIntList(std::string_view k) const {
        return store_detail::As<std::vector<int32_t>>(Read(k, StoreType::IntList));
    }
    std::optional<std::vector<float>> LoadFloatList(std::string_view k) const {
        return store_detail::As<std::vector<float>>(Read(k, StoreType::FloatList));
    }
    std::optional<std::vector<std::string>> LoadStringList(std::string_view k) const {
        return store_detail::As<std::vector<std::string>>(Read(k, StoreType::StringList));
    }
    template <typename E>
    requires std::is_enum_v<E> std::optional<E> LoadEnum(std::string_view k)
    const {
        auto v = LoadInt(k);
        if (!v) return std::nullopt;
        return static_cast<E>(*v);
    }
    template <typename E>
    requires std::is_enum_v<E> std::optional<std::vector<E>> LoadEnumList(std::string_view k)
    const { return store_detail::IntsToEnums<E>(LoadIntList(k)); }
};

}  // namespace talvenor::engine
