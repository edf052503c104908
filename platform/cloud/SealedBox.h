#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/ISealedBox.h"

namespace talvenor::platform {

// The sealed transfer file: a clear header, then the file encrypted and authenticated with
// XSalsa20-Poly1305 (crypto_secretbox) under a key derived by Argon2id (crypto_pwhash) from the
// secret and the header's salt.
//
//   offset  size  field
//        0     8  magic "TVSEALED"
//        8     1  format version (1)
//        9     1  algorithm (1: Argon2id v1.3 + XSalsa20-Poly1305)
//       10     2  zero
//       12     4  Argon2 operations, big-endian
//       16     4  Argon2 memory in KiB, big-endian
//       20    16  salt
//       36    24  nonce
//       60   16+n authentication tag and cipher text
//
// The cost parameters travel in the header so a later game can raise them; a header asking for
// more than this game allows is refused before any work is done, so a forged file cannot make
// the player's device spend gigabytes.
class SealedBox final : public engine::ISealedBox {
  public:
    static constexpr char kMagic[9] = "TVSEALED";
    static constexpr uint8_t kVersion = 1;
    static constexpr uint8_t kAlgorithm = 1;
    static constexpr size_t kHeaderBytes = 60;
    static constexpr size_t kSaltBytes = 16;
    static constexpr size_t kNonceBytes = 24;
    static constexpr size_t kMacBytes = 16;
    static constexpr uint32_t kMinOps = 1, kMaxOps = 10;
    static constexpr uint32_t kMinMemKiB = 8 * 1024, kMaxMemKiB = 256 * 1024;

    // The interactive cost by default (64 MiB, 2 passes: a fraction of a second on a phone).
    explicit SealedBox(uint32_t ops = 2, uint32_t memKiB = 64 * 1024);

    std::optional<std::string> Seal(std::string_view plain, std::string_view secret) const override;
    Opened Open(std::string_view sealed, std::string_view secret) const override;

    struct Header {
        uint8_t version = 0, algorithm = 0;
        uint32_t ops = 0, memKiB = 0;
        std::string salt, nonce;
    };
    // Checks the clear header alone: magic, version, algorithm, cost bounds, length.
    static engine::StoreStatus ParseHeader(std::string_view sealed, Header& header);

  private:
    uint32_t ops_, memKiB_;
};

}  // namespace talvenor::platform
