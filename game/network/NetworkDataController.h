#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Routine.h"
#include "engine/services/ICloudFileClient.h"
#include "engine/services/ISealedBox.h"
#include "engine/services/ITransferFile.h"
#include "engine/services/IUdpSocket.h"
#include "engine/services/NetworkSettings.h"
#include "game/network/NTPDate.h"
#include "game/network/NetworkTexts.h"

namespace talvenor::game {

class GameDataController;

// The network ID, the transfer of saved games through the cloud file service, the network clock
// and the daily orb. One per main scene. Every cloud request is awaited by a routine on the main
// thread and the slow work (key derivation, sealing) runs on a worker, so no frame waits.
class NetworkDataController : public engine::Behaviour {
  public:
    // --- Fields ---------------------------------------------------------------------------
    bool syncing_data_online = false;
    NTPDate ntpDate;
    std::vector<std::string> networkIDList;
    const std::string networkIDListFileName = "TQ_SrvData_NetworkIDList.tq";
    static constexpr const char* kNetworkIDListKey = "NetworkIDList";
    GameDataController* gdc = nullptr;

    // Services; found in the runtime at Start unless a test set them first.
    engine::ICloudService* cloud = nullptr;
    engine::ISealedBox* sealer = nullptr;
    engine::IUdpNetwork* udp = nullptr;
    engine::NetworkSettings settings;
    bool settingsGiven = false;

    // What the scene shows. Without them the texts go to the log only.
    std::function<void(const TextPair& title, const TextPair& msg)> openNotice;
    std::function<void(bool open, bool upload)> creatingDataDialog;
    std::function<void(const std::string& nid, int32_t passcode)> openUploadComplete;
    // After a download is in place, once its notice is open.
    std::function<void()> afterDownload;
    // Leaves the scene for the downloaded game (its last game, else select mode): the running
    // scene holds none of it.
    std::function<void()> resumeDownloadedGame;

    // Bounds of the registration: attempts of the read-modify-write, each losing one to another
    // writer (412) or finding the list unreadable.
    static constexpr int kMaxRegistrationAttempts = 40;
    static constexpr int kRegistrationLockSeconds = 10;
    // The ID the last registration issued; empty when it failed.
    std::string lastRegisteredID;

    // What the last routine ended with, for tests and the server tools.
    enum class Outcome {
        None,
        Running,
        Done,
        ConnectionError,
        Refused,
        WrongPasscode,
        Damaged,
        NewerVersion,
        NoSaves,
        StoreRefused
    };
    Outcome lastOutcome = Outcome::None;

    void Start() override;
    void Update(float dt) override;

    // --- Network ID -----------------------------------------------------------------------
    std::string CalculateNewNetworkID();
    std::string GetNetworkIDString(bool with_header) const;
    void ObtainNetworkID();
    void DownloadNetworkIDList();
    // Empties the list on the server. Re-issued IDs would overwrite old players' files, so it
    // refuses without an explicit confirmation.
    bool ResetIDListOnServer(bool confirmed);
    std::vector<std::string> GetNetworkIDListWithTime() const;
    int32_t GetTotalNIDAmount() const { return static_cast<int32_t>(networkIDList.size()); }
    void OpenConnectionErrorMsgBox();
    engine::ICloudFileClient* CreateES3CloudMain() const;
    engine::ICloudFileClient* CreateES3CloudPlayerData() const;

    // --- Transfer -------------------------------------------------------------------------
    void UploadGameData();
    // False (and nothing started) while another network operation runs.
    bool DownloadGameData(const std::string& network_id, const std::string& passcode);
    bool busy() const { return syncing_data_online || downloading_ || uploading_; }

    // --- Network clock and orb ------------------------------------------------------------
    bool NtpDateIsValid() const;
    engine::LocalDateTime NetworkNow() const;
    bool CheckAndObtainTodaysOrb();
    // The secret the transfer file is sealed with.
    static std::string SealSecret(const std::string& nid, const std::string& passcode);

  private:
    engine::Routine ObtainNetworkIDRoutine();
    engine::Routine RegisterUnderLock(engine::ICloudFileClient& client, std::string token,
                                      std::string& id, engine::CloudError& outcome);
    engine::Routine DownloadNetworkIDListRoutine();
    engine::Routine ResetIDListRoutine();
    engine::Routine UploadRoutine();
    engine::Routine DownloadRoutine(std::string nid, std::string passcode);
    void Notice(const TextPair& title, const TextPair& msg);
    void Refuse(Outcome outcome, const TextPair& title, const TextPair& msg);
    double Realtime() const;
    std::unique_ptr<engine::ITransferFile> NewTransferFile() const;
    bool ReadIDList(const std::string& bytes, std::vector<std::string>& list) const;
    std::string IDListBytes(const std::vector<std::string>& list) const;

    bool downloading_ = false;
    bool uploading_ = false;
    bool orbCheckedThisScene_ = false;
    engine::LocalDateTime lastOrbCheckDay_{};
};

}  // namespace talvenor::game
