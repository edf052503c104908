/*
 * Encrypts text under a secret into one self-describing byte string and opens it again. Seal
 * writes the header with a fresh salt and nonce, derives the key and appends the authenticated
 * cipher text. Open has ParseHeader check the header first, then derives the key from the cost and
 * salt stored there, not from its own ops_ and memKiB_, so files sealed at another permitted cost
 * still open.
 */
#include "platform/cloud/SealedBox.h"

#include <sodium.h>

#include <cstring>
#include <vector>

namespace talvenor::platform {

using engine::StoreStatus;
using engine::StoreStatusCode;

namespace {

void PutU32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((v >> shift) & 0xff));
}

// The cast keeps bytes from 0x80 up from being sign-extended into the higher bits. The caller must
// ensure that four bytes exist from at onward.
uint32_t GetU32(std::string_view in, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(in[at + i]);
    return v;
}

// sodium_init gives 1 when the library was already initialised, so only negative values are
// failures. The static keeps the first answer for the rest of the process.
bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

bool DeriveKey(unsigned char* key, std::string_view secret, std::string_view salt, uint32_t ops,
               uint32_t memKiB) {
    // The cast comes before the multiplication so that it is done in size_t: 65536 KiB becomes
    // 67108864 bytes. The salt must hold kSaltBytes bytes, as the library takes no length for it.
    return crypto_pwhash(key, crypto_secretbox_KEYBYTES, secret.data(), secret.size(),
                         reinterpret_cast<const unsigned char*>(salt.data()), ops,
                         static_cast<size_t>(memKiB) * 1024, crypto_pwhash_ALG_ARGON2ID13) == 0;
}

}  // namespace

// These sizes fix the file's offsets, so a library that disagrees must stop the build.
static_assert(SealedBox::kSaltBytes == crypto_pwhash_SALTBYTES);
static_assert(SealedBox::kNonceBytes == crypto_secretbox_NONCEBYTES);
static_assert(SealedBox::kMacBytes == crypto_secretbox_MACBYTES);

// Costs should stay within the kMin and kMax bounds: they are not checked here, and ParseHeader
// refuses files outside them.
SealedBox::SealedBox(uint32_t ops, uint32_t memKiB) : ops_(ops), memKiB_(memKiB) {}

std::optional<std::string> SealedBox::Seal(std::string_view plain, std::string_view secret) const {
    if (!SodiumReady()) return std::nullopt;
    std::string out(kMagic, 8);
    out.push_back(static_cast<char>(kVersion));
    out.push_back(static_cast<char>(kAlgorithm));
    out.append(2, '\0');
    PutU32(out, ops_);
    PutU32(out, memKiB_);
    unsigned char salt[kSaltBytes], nonce[kNonceBytes];
    // New values on each call make two seals of the same text under the same secret differ.
    randombytes_buf(salt, sizeof salt);
    randombytes_buf(nonce, sizeof nonce);
    out.append(reinterpret_cast<const char*>(salt), sizeof salt);
    out.append(reinterpret_cast<const char*>(nonce), sizeof nonce);

    unsigned char key[crypto_secretbox_KEYBYTES];
    if (!DeriveKey(key, secret, std::string_view(reinterpret_cast<const char*>(salt), sizeof salt),
                   ops_, memKiB_))
        return std::nullopt;
    // The library puts the 16-byte tag before the cipher text: 100 bytes of text give 116 here and
    // 176 with the header.
    std::vector<unsigned char> cipher(kMacBytes + plain.size());
    crypto_secretbox_easy(cipher.data(), reinterpret_cast<const unsigned char*>(plain.data()),
                          plain.size(), nonce, key);
    // Unlike a plain memset, this wipe is not dropped by the optimiser.
    sodium_memzero(key, sizeof key);
    out.append(reinterpret_cast<const char*>(cipher.data()), cipher.size());
    return out;
}

StoreStatus SealedBox::ParseHeader(std::string_view sealed, Header& h) {
    if (sealed.size() < 8 || std::memcmp(sealed.data(), kMagic, 8) != 0)
        return StoreStatus::Error(StoreStatusCode::NotOurs, "Not a sealed transfer file");
    // The minimum is 60 + 16 = 76 bytes, the seal of an empty text. The fixed offsets below and
    // Open's subtraction of kMacBytes rely on it.
    if (sealed.size() < kHeaderBytes + kMacBytes)
        return StoreStatus::Error(StoreStatusCode::Damaged, "Sealed transfer file is truncated");
    h.version = static_cast<uint8_t>(sealed[8]);
    h.algorithm = static_cast<uint8_t>(sealed[9]);
    // Tested before the remaining fields, whose meaning a later format may change; version 0 falls
    // through to Damaged.
    if (h.version > kVersion)
        return StoreStatus::Error(StoreStatusCode::NewerVersion,
                                  "Sealed transfer file written by a newer version of the game");
    if (h.version != kVersion || h.algorithm != kAlgorithm || sealed[10] != 0 || sealed[11] != 0)
        return StoreStatus::Error(StoreStatusCode::Damaged,
                                  "Sealed transfer file header is damaged");
    h.ops = GetU32(sealed, 12);
    h.memKiB = GetU32(sealed, 16);
    if (h.ops < kMinOps || h.ops > kMaxOps || h.memKiB < kMinMemKiB || h.memKiB > kMaxMemKiB)
        return StoreStatus::Error(StoreStatusCode::Damaged,
                                  "Sealed transfer file asks for an unsupported key cost");
    h.salt = std::string(sealed.substr(20, kSaltBytes));
    h.nonce = std::string(sealed.substr(36, kNonceBytes));
    return StoreStatus::Success();
}

engine::ISealedBox::Opened SealedBox::Open(std::string_view sealed, std::string_view secret) const {
    Opened o;
    Header h;
    o.status = ParseHeader(sealed, h);
    if (!o.status.ok()) return o;
    if (!SodiumReady()) {
        o.status = StoreStatus::Error(StoreStatusCode::Io, "Cryptography library unavailable");
        return o;
    }
    unsigned char key[crypto_secretbox_KEYBYTES];
    if (!DeriveKey(key, secret, h.salt, h.ops, h.memKiB)) {
        o.status = StoreStatus::Error(StoreStatusCode::Io, "Not enough memory to open the file");
        return o;
    }
    const std::string_view cipher = sealed.substr(kHeaderBytes);
    std::string plain(cipher.size() - kMacBytes, '\0');
    const int rc = crypto_secretbox_open_easy(
        reinterpret_cast<unsigned char*>(plain.data()),
        reinterpret_cast<const unsigned char*>(cipher.data()), cipher.size(),
        reinterpret_cast<const unsigned char*>(h.nonce.data()), key);
    sodium_memzero(key, sizeof key);
    // The tag check cannot tell a wrong secret from altered bytes, hence one message for both;
    // o.plain stays empty.
    if (rc != 0) {
        o.status = StoreStatus::Error(
            StoreStatusCode::Damaged,
            "Sealed transfer file does not open: wrong passcode or damaged file");
        return o;
    }
    o.plain = std::move(plain);
    return o;
}

}  // namespace talvenor::platform
