/*
 * Builds the network controller and its message boxes for one scene and joins them with callbacks.
 * Control runs both ways: a button handler calls the controller of its dialog, and the network
 * controller reaches the boxes through hooks such as openNotice and creatingDataDialog. It is
 * created first because several dialogs are handed a pointer to it. The callbacks hold raw
 * pointers, so the nodes, `gdc` and `normal` must live for as long as a callback can run. Layers
 * are set last, when each box already has its texts and fields.
 */
#include "game/network/NetworkDialogBuilder.h"

#include "engine/ui/Button.h"
#include "engine/ui/TextInput.h"
#include "game/network/ConnectingMsgBoxController.h"
#include "game/network/CreatingDataFileMsgBoxController.h"
#include "game/network/InputDownloadInfoMsgBoxController.h"
#include "game/network/NetworkDataController.h"
#include "game/network/UploadCompleteMsgBoxController.h"
#include "game/network/UploadGameDataMsgBoxController.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/MessageBoxFactory.h"
#include "game/ui/NodeParts.h"
#include "game/world/GameDataController.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

namespace {

using engine::Color;
using engine::Node;
using engine::Scene;
using engine::TextAlign;
using engine::Vec2;
using engine::Vec3;
using palette::kInk;

// Above the data menu; the connecting and creating dialogs above everything they cover.
constexpr int kDialogLayer = 12;
constexpr int kBusyLayer = 15;
const Color kField = Color::FromRGBA8(253, 249, 240);
const Color kFieldFrame = Color::FromRGBA8(128, 100, 72);
const Color kMutedInk = Color::FromRGBA8(128, 100, 72);

Node* Text(Scene& s, Node* parent, const std::string& name, const std::string& str, Vec3 pos,
           float size, Color c = kInk, bool bold = false) {
    return node_parts::Text(s, parent, name, str, pos,
                            {size, c, TextAlign::Center, bold, {0, 0}, 7});
}

// Returns a reference to one of its arguments, without a copy. If an argument is a temporary, the
// result must be used within the same expression, as the calls below do by passing it straight to
// Text.
const std::string& L(bool ja, const std::string& jp, const std::string& en) {
    return ja ? jp : en;
}

// The frame is 6 larger than the field both ways: a width of 190 gives a frame of 196 by 62 around
// a field of 190 by 56, so a rim of 3 shows on each side. `pos` places the frame, and the field
// sits at its origin.
engine::TextInput* Field(Scene& s, Node* parent, const std::string& name, Vec3 pos, float width,
                         size_t limit, engine::TextInput::ContentType type,
                         const std::string& placeholder) {
    Node* frame = node_parts::Rect(s, parent, name + "Frame", pos, {width + 6, 62}, kFieldFrame, 5);
    Node* field = node_parts::Rect(s, frame, name, {0, 0, 0}, {width, 56}, kField, 6);
    auto* in = s.AddBehaviour<engine::TextInput>(field);
    in->contentType = type;
    in->characterLimit = limit;
    in->placeholder = placeholder;
    // The label starts with the placeholder's text, so the expected pattern stands in the field
    // from the start.
    in->label = Text(s, field, "Text", placeholder, {0, 0, 0}, 30, kInk, true);
    return in;
}

// Call it after the box is filled: the pass covers the nodes that exist at that moment.
void Layer(Node* n, int layer) {
    n->layer = layer;
    node_parts::PropagateLayer(*n, layer);
}

}  // namespace

// `gdc` and `normal` may be null: the sounds, the link back from `gdc` and the notices are each
// skipped then. `canvas` becomes the parent of the boxes made here.
NetworkDialogs BuildNetworkDialogs(Scene& scene, Node* canvas, GameDataController* gdc,
                                   MessageBoxController* normal, bool ja) {
    NetworkDialogs out;
    auto* ndc =
        scene.AddBehaviour<NetworkDataController>(scene.CreateNode("NetworkDataController"));
    ndc->gdc = gdc;
    if (gdc) gdc->ndc = ndc;
    out.ndc = ndc;
    // Both languages are handed over and the box is left to choose. With a null `normal` the hook
    // is still set but shows nothing.
    ndc->openNotice = [normal](const TextPair& title, const TextPair& msg) {
        if (normal) normal->Open(title.jpn, title.eng, msg.jpn, msg.eng);
    };

    // Connecting: no buttons, only the wait.
    MessageBoxLook busyLook;
    busyLook.size = {440, 220};
    MessageBoxController* connecting = MakeMessageBox(scene, canvas, "mbConnecting", busyLook);
    connecting->setTitleText(FixedText("network.connecting").ja,
                             FixedText("network.connecting").en);
    connecting->setMessageText(FixedText("network.talkingToTheServer").ja,
                               FixedText("network.talkingToTheServer").en);
    connecting->HideOKButton();
    auto* connectingCtr = scene.AddBehaviour<ConnectingMsgBoxController>(connecting->node());
    connectingCtr->mbc = connecting;
    connectingCtr->ndc = ndc;
    // The plain box is returned here, not its ConnectingMsgBoxController, unlike the other
    // dialogs.
    out.connecting = connecting;

    MessageBoxController* creating = MakeMessageBox(scene, canvas, "mbCreatingData", busyLook);
    creating->setTitleText(FixedText("network.pleaseWait").ja, FixedText("network.pleaseWait").en);
    creating->HideOKButton();
    auto* creatingCtr = scene.AddBehaviour<CreatingDataFileMsgBoxController>(creating->node());
    creatingCtr->mbc = creating;
    out.creatingData = creatingCtr;
    // With its OK button hidden this box is closed from code, so an open needs a later call with
    // `open` false. `upload` only matters when opening.
    ndc->creatingDataDialog = [creatingCtr](bool open, bool upload) {
        if (open)
            creatingCtr->InstantOpen(upload);
        else
            creatingCtr->InstantClose();
    };

    // Upload: the ID line and what the upload does.
    MessageBoxLook uploadLook;
    uploadLook.size = {500, 420};
    uploadLook.cancelButton = true;
    uploadLook.okJPN = FixedText("network.upload").ja;
    uploadLook.okENG = FixedText("network.upload").en;
    MessageBoxController* uploadMb = MakeMessageBox(scene, canvas, "mbUploadGameData", uploadLook);
    uploadMb->setTitleText(FixedText("network.uploadData").ja, FixedText("network.uploadData").en);
    uploadMb->setMessageText(FixedText("network.allYourSavedGamesWill").ja,
                             FixedText("network.allYourSavedGamesWill").en);
    // Moves the message down to leave room for the ID line, which sits at y = 100.
    uploadMb->messageText->localPosition.y = -10;
    auto* upload = scene.AddBehaviour<UploadGameDataMsgBoxController>(uploadMb->node());
    upload->mbc = uploadMb;
    upload->gdc = gdc;
    upload->ndc = ndc;
    // Created empty; the upload controller gets the pointer so that the ID can be filled in later.
    upload->idText =
        Text(scene, uploadMb->msgBoxObj, "NetworkIDText", "", {0, 100, 0}, 24, kInk, true);
    if (auto* b = uploadMb->OkButton())
        b->onClick = [upload, gdc] {
            if (gdc) gdc->PlayOKSound();
            upload->OnButtonStartUpload();
        };
    // Cancel only closes the box; it does not touch the upload controller, so nothing is started
    // or undone.
    if (auto* b = uploadMb->CancelButton())
        b->onClick = [uploadMb, gdc] {
            if (gdc) gdc->PlayCancelSound();
            uploadMb->Close();
        };
    out.upload = upload;

    // Upload complete: the ID and the passcode, large.
    MessageBoxLook doneLook;
    doneLook.size = {500, 460};
    MessageBoxController* doneMb = MakeMessageBox(scene, canvas, "mbUploadComplete", doneLook);
    doneMb->setTitleText(FixedText("network.uploadComplete").ja,
                         FixedText("network.uploadComplete").en);
    doneMb->setMessageText(FixedText("network.enterBothOnTheOther").ja,
                           FixedText("network.enterBothOnTheOther").en);
    // The box reads from top to bottom: ID caption at 140, ID at 104, passcode caption at 52,
    // passcode at 14, and the message below them at -70. Moving one of these means checking its
    // neighbours.
    doneMb->messageText->localPosition.y = -70;
    auto* done = scene.AddBehaviour<UploadCompleteMsgBoxController>(doneMb->node());
    done->mbc = doneMb;
    // Captions get a single language, picked by `ja` while building, whereas titles and messages
    // are given both.
    Text(scene, doneMb->msgBoxObj, "IdCaption",
         L(ja, FixedText("network.networkId").ja, FixedText("network.networkId").en), {0, 140, 0},
         22, kMutedInk);
    done->idText = Text(scene, doneMb->msgBoxObj, "IdValue", "", {0, 104, 0}, 36, kInk, true);
    Text(scene, doneMb->msgBoxObj, "PasscodeCaption",
         L(ja, FixedText("network.passcode").ja, FixedText("network.passcode").en), {0, 52, 0}, 22,
         kMutedInk);
    done->passcodeText =
        Text(scene, doneMb->msgBoxObj, "PasscodeValue", "", {0, 14, 0}, 40, kInk, true);
    if (auto* b = doneMb->OkButton()) b->onClick = [doneMb] { doneMb->Close(); };
    ndc->openUploadComplete = [done](const std::string& nid, int32_t passcode) {
        done->Open(nid, passcode);
    };
    out.uploadComplete = done;

    // Download: ID in two halves and the passcode; proceed only when all three are full.
    MessageBoxLook downLook;
    downLook.size = {520, 520};
    downLook.cancelButton = true;
    downLook.okJPN = FixedText("network.download").ja;
    downLook.okENG = FixedText("network.download").en;
    MessageBoxController* downMb = MakeMessageBox(scene, canvas, "mbInputDownloadInfo", downLook);
    downMb->setTitleText(FixedText("network.downloadData").ja,
                         FixedText("network.downloadData").en);
    downMb->setMessageText(FixedText("network.theSavedGamesOnThis").ja,
                           FixedText("network.theSavedGamesOnThis").en);
    downMb->messageText->localPosition.y = 140;
    auto* down = scene.AddBehaviour<InputDownloadInfoMsgBoxController>(downMb->node());
    down->mbc = downMb;
    down->ndc = ndc;
    using CT = engine::TextInput::ContentType;
    Text(scene, downMb->msgBoxObj, "IdCaption",
         L(ja, FixedText("network.networkId").ja, FixedText("network.networkId").en), {0, 74, 0},
         22, kMutedInk);
    // Five characters per half make up the ten of NetworkID::kLength, split where DisplayForm puts
    // its dash. Centres at -112 and 112 with frames 196 wide leave 28 between the halves for the
    // dash.
    down->idFirst = Field(scene, downMb->msgBoxObj, "inputNetworkID1", {-112, 30, 0}, 190, 5,
                          CT::NetworkID, "xxxxx");
    Text(scene, downMb->msgBoxObj, "Dash", "-", {0, 30, 0}, 34, kInk, true);
    down->idSecond = Field(scene, downMb->msgBoxObj, "inputNetworkID2", {112, 30, 0}, 190, 5,
                           CT::NetworkID, "xxxxx");
    Text(scene, downMb->msgBoxObj, "PasscodeCaption",
         L(ja, FixedText("network.passcode").ja, FixedText("network.passcode").en), {0, -26, 0}, 22,
         kMutedInk);
    down->passcode = Field(scene, downMb->msgBoxObj, "inputPasscode", {0, -70, 0}, 160, 4,
                           CT::IntegerNumber, "0000");
    // One handler serves the three fields and ignores the text it is passed, since whether to
    // proceed depends on all of them together.
    for (engine::TextInput* in : {down->idFirst, down->idSecond, down->passcode})
        in->onValueChanged = [down](const std::string&) { down->OnValueChanged(); };
    // The controller keeps the button because its use depends on the fields. It can be null, hence
    // the check before the handler is set.
    down->proceed = downMb->OkButton();
    if (down->proceed)
        down->proceed->onClick = [down, gdc] {
            if (gdc) gdc->PlayOKSound();
            down->OnButtonProceed();
        };
    if (auto* b = downMb->CancelButton())
        b->onClick = [downMb, gdc] {
            if (gdc) gdc->PlayCancelSound();
            downMb->Close();
        };
    out.download = down;

    // After a download the normal dialog's OK leads into the downloaded game.
    ndc->afterDownload = [normal, ndc] {
        // The button is looked up when a download ends, not while building. Without one there is
        // no handler to replace.
        engine::Button* ok = normal ? normal->OkButton() : nullptr;
        if (!ok) return;
        // The same box also shows ordinary notices, so its usual handler is kept and replaced for
        // one press only.
        auto previous = ok->onClick;
        ok->onClick = [normal, ndc, ok, previous] {
            // Closing comes first because `normal` is a capture and cannot be read once the
            // handler has been replaced.
            normal->Close();
            // Putting the previous handler back destroys this one and its captures: what is
            // still needed is copied out first.
            auto* controller = ndc;
            // The assignment copies `previous` before the running handler is destroyed. It comes
            // before resuming, which leaves the scene; from here on only the local `controller`
            // may be used.
            ok->onClick = previous;
            // With no resume hook set, the press just closes the notice.
            if (controller->resumeDownloadedGame) controller->resumeDownloadedGame();
        };
    };

    // Input boxes share one layer, and the two waiting boxes go above them, so a wait covers the
    // box that led to it.
    Layer(uploadMb->node(), kDialogLayer);
    Layer(doneMb->node(), kDialogLayer);
    Layer(downMb->node(), kDialogLayer);
    Layer(connecting->node(), kBusyLayer);
    Layer(creating->node(), kBusyLayer);
    return out;
}

}  // namespace talvenor::game
