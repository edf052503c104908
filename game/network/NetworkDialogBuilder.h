#pragma once
#include <functional>

#include "engine/Node.h"
#include "engine/Scene.h"

namespace talvenor::game {

class GameDataController;
class MessageBoxController;
class NetworkDataController;
class UploadGameDataMsgBoxController;
class InputDownloadInfoMsgBoxController;
class UploadCompleteMsgBoxController;
class CreatingDataFileMsgBoxController;

struct NetworkDialogs {
    NetworkDataController* ndc = nullptr;
    UploadGameDataMsgBoxController* upload = nullptr;
    UploadCompleteMsgBoxController* uploadComplete = nullptr;
    InputDownloadInfoMsgBoxController* download = nullptr;
    CreatingDataFileMsgBoxController* creatingData = nullptr;
    MessageBoxController* connecting = nullptr;
};

// The main scene's network controller and its dialogs (connecting, upload, upload complete,
// download, creating data), above the data menu that opens them. `notice` shows a plain
// message; `normal` is the dialog it uses, whose OK resumes the downloaded game once a download
// is in place.
NetworkDialogs BuildNetworkDialogs(engine::Scene& scene, engine::Node* canvas,
                                   GameDataController* gdc, MessageBoxController* normal,
                                   bool inJapanese);

}  // namespace talvenor::game
