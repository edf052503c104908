// libFuzzer target for the transfer-file reader: whatever arrives from the cloud, loading either
// fails cleanly with nothing kept, or succeeds with values that save and load back unchanged.
//
// The readers of the game-level lists (god, item and rectangle lists inside a saved game) have a
// target of their own, fuzz_save_lists.cpp.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/store/TransferFile.h"

using talvenor::platform::TransferFile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    // An odd first byte feeds the input as it is. An even one first gives it a correct checksum,
    // since random bytes almost never pass it and the checks behind it would go untried.
    std::string bytes;
    if (data[0] & 1) {
        bytes = input;
    } else {
        auto sealed = TransferFile::Reseal(input);
        if (!sealed) return 0;
        bytes = std::move(*sealed);
    }

    TransferFile file;
    if (!file.LoadFromBytes(bytes).ok()) {
        if (file.Size() != 0) std::abort();  // a refused file must leave nothing behind
        return 0;
    }
    const std::string saved = file.SaveToBytes();
    TransferFile again;
    if (!again.LoadFromBytes(saved).ok()) std::abort();
    if (again.SaveToBytes() != saved) std::abort();
    if (again.Keys() != file.Keys()) std::abort();
    return 0;
}
