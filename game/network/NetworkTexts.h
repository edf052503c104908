#pragma once
#include <string>

#include "game/world/TextCatalog.h"

namespace talvenor::game {

// A shown text in both languages, Japanese first.
struct TextPair {
    std::string jpn, eng;
    const std::string& Pick(bool in_japanese) const { return in_japanese ? jpn : eng; }
};

// The network's fixed texts, in content/texts/network.json. The typos of the English texts are
// the game's own and stay.
namespace network_texts {

inline TextPair Pair(const BilingualText& t) {
    return {t.ja, t.en};
}

inline TextPair ConnectionErrorTitle() {
    return Pair(FixedText("network.connectionErrorTitle"));
}
inline TextPair ConnectionErrorMsg() {
    return Pair(FixedText("network.connectionErrorMsg"));
}
inline TextPair ErrorTitle() {
    return Pair(FixedText("network.errorTitle"));
}
inline TextPair TimeoutTitle() {
    return Pair(FixedText("network.timeoutTitle"));
}
inline TextPair TimeoutMsg() {
    return Pair(FixedText("network.timeoutMsg"));
}
inline TextPair DownloadErrorMsg() {
    return Pair(FixedText("network.downloadErrorMsg"));
}
inline TextPair PasscodeMsg() {
    return Pair(FixedText("network.passcodeMsg"));
}
// A sealed file that does not open is either a wrong passcode or a damaged file; the player
// is told both.
inline TextPair PasscodeOrDamagedNote() {
    return Pair(FixedText("network.passcodeOrDamagedNote"));
}
inline TextPair DamagedMsg() {
    return Pair(FixedText("network.damagedMsg"));
}
inline TextPair NewerVersionMsg() {
    return Pair(FixedText("network.newerVersionMsg"));
}
inline TextPair NoSavesInDownloadMsg() {
    return Pair(FixedText("network.noSavesInDownloadMsg"));
}
inline TextPair BadIDMsg() {
    return Pair(FixedText("network.badIDMsg"));
}
inline TextPair NoIDForUploadMsg() {
    return Pair(FixedText("network.noIDForUploadMsg"));
}
inline TextPair NoSavesForUploadMsg() {
    return Pair(FixedText("network.noSavesForUploadMsg"));
}
inline TextPair StoreRefusedMsg() {
    return Pair(FixedText("network.storeRefusedMsg"));
}
inline TextPair TransferredTitle() {
    return Pair(FixedText("network.transferredTitle"));
}
inline TextPair TransferredMsg() {
    return Pair(FixedText("network.transferredMsg"));
}
inline TextPair CreatingUpload() {
    return Pair(FixedText("network.creatingUpload"));
}
inline TextPair CreatingDownload() {
    return Pair(FixedText("network.creatingDownload"));
}
inline TextPair OrbTitle() {
    return Pair(FixedText("network.orbTitle"));
}
inline TextPair OrbMsg() {
    return Pair(FixedText("network.orbMsg"));
}

}  // namespace network_texts
}  // namespace talvenor::game
