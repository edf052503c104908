#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/IDeviceStore.h"

namespace talvenor::engine {

// Authenticated encryption of a whole file under a key derived from a secret (the network ID and
// the passcode of a transfer). Key derivation is deliberately slow, so both calls belong on a
// worker thread; they touch no shared state and are safe from any thread.
class ISealedBox {
  public:
    virtual ~ISealedBox() = default;
    // Empty when the sealing itself failed (out of memory for the key derivation).
    virtual std::optional<std::string> Seal(std::string_view plain,
                                            std::string_view secret) const = 0;
    // The plain bytes, or Damaged when the secret is wrong or any byte was changed (the two are
    // indistinguishable by design), NotOurs for another kind of file, NewerVersion for a seal a
    // newer game wrote.
    struct Opened {
        StoreStatus status;
        std::string plain;
    };
    virtual Opened Open(std::string_view sealed, std::string_view secret) const = 0;
};

}  // namespace talvenor::engine
