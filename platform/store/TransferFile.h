#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/ITransferFile.h"

namespace talvenor::platform {

// The transfer file as one JSON document:
//   {"checksum":"blake2b-256:<hex>","format":"talvenor-transfer",
//    "values":{"<key>":{"type":"int","value":5},...},"version":1}
// Members are written in byte order and without spaces, so the same values always give the
// same bytes. The checksum covers that canonical form of everything but itself.
class TransferFile final : public engine::ITransferFile {
  public:
    static constexpr int kFormatVersion = 1;
    static constexpr const char* kFormatName = "talvenor-transfer";
    // Far above any real game (a full transfer is a few hundred kilobytes); a bigger download
    // is refused before it is parsed.
    static constexpr size_t kMaxBytes = 64u << 20;

    bool Write(std::string_view key, const engine::StoreValue& value) override;
    std::optional<engine::StoreValue> Read(std::string_view key,
                                           engine::StoreType expected) const override;
    bool KeyExists(std::string_view key) const override;
    bool DeleteKey(std::string_view key) override;
    std::vector<std::string> Keys() const override;
    void Clear() override { values_.clear(); }
    std::unique_ptr<engine::ITransferFile> NewEmpty() const override {
        return std::make_unique<TransferFile>();
    }
    size_t Size() const { return values_.size(); }

    std::string SaveToBytes() const override;
    engine::StoreStatus LoadFromBytes(std::string_view bytes) override;
    engine::StoreStatus SaveToPath(const std::filesystem::path& path) const override;
    engine::StoreStatus LoadFromPath(const std::filesystem::path& path) override;

    // The document with its checksum recomputed, in canonical form; empty when `bytes` is not
    // a JSON object. For tests and fuzzing, which need files that pass the checksum but break
    // another rule.
    static std::optional<std::string> Reseal(std::string_view bytes);

  private:
    std::map<std::string, engine::StoreValue, std::less<>> values_;
};

}  // namespace talvenor::platform
