// libFuzzer target: the clear header of a sealed transfer file. Whatever the bytes, the check
// answers, and a header it accepts never asks for more work than the game allows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/cloud/SealedBox.h"

using talvenor::platform::SealedBox;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    SealedBox::Header h;
    const auto status = SealedBox::ParseHeader(bytes, h);
    if (status.ok()) {
        if (h.ops < SealedBox::kMinOps || h.ops > SealedBox::kMaxOps) std::abort();
        if (h.memKiB < SealedBox::kMinMemKiB || h.memKiB > SealedBox::kMaxMemKiB) std::abort();
        if (h.salt.size() != SealedBox::kSaltBytes || h.nonce.size() != SealedBox::kNonceBytes)
            std::abort();
        if (size < SealedBox::kHeaderBytes + SealedBox::kMacBytes) std::abort();
    } else if (status.message.empty()) {
        std::abort();
    }
    return 0;
}
