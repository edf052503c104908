#pragma once
#include <string>

namespace talvenor::game {

// A shown text in both languages, Japanese first.
struct TextPair {
    std::string jpn, eng;
    const std::string& Pick(bool in_japanese) const { return in_japanese ? jpn : eng; }
};

// The network's fixed texts. The typos of the English texts are the game's own and stay.
namespace network_texts {

inline const TextPair kConnectionErrorTitle{"通信エラー", "CONNECTION ERROR"};
inline const TextPair kConnectionErrorMsg{
    "通信エラーが発生しました。通信環境を確認の上、再トライして下さい。",
    "A connection error occurred. Please check your connectiong status and try again."};
inline const TextPair kErrorTitle{"エラー", "ERROR"};
inline const TextPair kTimeoutTitle{"通信エラー", "ERROR"};
inline const TextPair kTimeoutMsg{
    "接続が時間切れになりました。通信環境を確認の上、再トライして下さい。",
    "Connectiong timed-up. Please check your connectiong status and try again."};
inline const TextPair kDownloadErrorMsg{
    "ダウンロード時にエラーが発生しました。通信環境とネットワークIDを確認して下さい。",
    "Error occurred during the download. Please check the connection status and the network ID."};
inline const TextPair kPasscodeMsg{
    "パスコードがマッチしません。ネットワークIDとパスコードを再確認して下さい。",
    "Invalid Passcode. Please check the network ID and the Passcode again"};
// A sealed file that does not open is either a wrong passcode or a damaged file; the player
// is told both.
inline const TextPair kPasscodeOrDamagedNote{
    "\n(パスコードが違うか、ダウンロードしたファイルが壊れています。)",
    "\n(Either the passcode is wrong or the downloaded file is damaged.)"};
inline const TextPair kDamagedMsg{
    "ダウンロードしたファイルが壊れています。もう一度アップロードしてから再トライして下さい。",
    "The downloaded file is damaged. Please upload it again and retry."};
inline const TextPair kNewerVersionMsg{
    "ダウンロードしたデータは新しいバージョンのゲームで作られています。ゲームを更新して下さい。",
    "The downloaded data was made by a newer version of the game. Please update the game."};
inline const TextPair kNoSavesInDownloadMsg{"ダウンロードしたデータにはセーブデータがありません。",
                                            "The downloaded data holds no saved game."};
inline const TextPair kBadIDMsg{"ネットワークIDかパスコードの形式が正しくありません。",
                                "The network ID or the passcode is not in the right form."};
inline const TextPair kNoIDForUploadMsg{
    "ネットワークIDがまだありません。通信環境を確認の上、再トライして下さい。",
    "You have no network ID yet. Please check the connection status and try again."};
inline const TextPair kNoSavesForUploadMsg{
    "アップロードするセーブデータがありません。ゲームを一度セーブしてから再トライして下さい。",
    "There is no saved game to upload. Please save a game first and try again."};
inline const TextPair kStoreRefusedMsg{
    "データを書き込めませんでした。端末の空き容量を確認して下さい。元のデータはそのままです。",
    "The data could not be written. Please check the free space of the device. Your own data is "
    "unchanged."};
inline const TextPair kTransferredTitle{"データ移行完了", "DATA TRANSFERRED"};
inline const TextPair kTransferredMsg{"データ移行が完了しました！", "Data transfer complete!"};
inline const TextPair kCreatingUpload{
    "アップロードデータを作成しています・・・\n暫くお待ち下さい。",
    "Creating a data file to upload... \nPlease wait for a while."};
inline const TextPair kCreatingDownload{
    "ダウンロードしたデータを展開しています・・・\n暫くお待ち下さい。",
    "Extracting data from the downloaded file... \nPlease wait for a while."};
inline const TextPair kOrbTitle{"オーブ取得", "GOT ORB"};
inline const TextPair kOrbMsg{
    "日付が変わりました。ログインボーナスとして、オーブ1個を入手しました！",
    "The date has changed. You have obtained 1 orb for your first log-in today."};

}  // namespace network_texts
}  // namespace talvenor::game
