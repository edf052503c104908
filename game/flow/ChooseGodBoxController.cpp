/*
 * Fills one god's box and passes its tap on to the chooser. Initialize reads the colour, save
 * state and labels, builds the face node and switches the parts on or off; it may run again, as it
 * rebuilds what it made before. OnButtonClick hands the god to the chooser's ShowBoxBelow unless
 * the chooser is busy. The nodes are optional, and a missing one just leaves its part out.
 */
#include "game/flow/ChooseGodBoxController.h"

#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/services/IDeviceStore.h"
#include "game/flow/LoadCharacterMsgBoxController.h"
#include "game/gods/GodData.h"
#include "game/world/GameDataController.h"
#include "game/world/WorldTexts.h"

namespace talvenor::game {

namespace {

void Show(engine::Node* n, bool on) {
    if (n) n->SetActive(on);
}

void SetText(engine::Node* n, const std::string& s) {
    if (auto* t = n ? n->ShapeAs<engine::TextShape>() : nullptr) t->text = s;
}

}  // namespace

// The lead byte tells how many bytes a UTF-8 character has, so no character of valid text is
// split. 0xE3, the lead byte of kana, lies between 0xE0 and 0xF0 and takes 3 bytes. The last
// character gets a newline too: "AB" becomes "A\nB\n", and empty text stays empty.
std::string ChooseGodBoxController::Vertical(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        out += text.substr(i, len) + "\n";
        i += len;
    }
    return out;
}

void ChooseGodBoxController::Initialize() {
    if (!gdc) gdc = scene()->FindBehaviour<GameDataController>();
    const GodData* gd = gdc ? gdc->GetGodData(god) : nullptr;
    engine::Color color = gd ? gd->color : engine::Color{0.5f, 0.5f, 0.5f, 1};
    color.a = 1;
    if (colorBox) colorBox->color = color;
    if (colorBackImage) colorBackImage->color = color;

    const bool saved = gdc && gdc->SavedDataExists(god);
    GOD faceGod = GOD::NONE;
    if (god != GOD::NEWGOD_1) {
        faceGod = god;
    } else if (saved) {
        // A created god wears the portrait it chose; a save that names none shows no face.
        if (auto* store = runtime().Get<engine::IDeviceStore>())
            faceGod = SavedGodSummary::Read(*store, god, false).portrait.value_or(GOD::NONE);
    }
    // Destroyed first, so that a repeated Initialize does not stack faces under the holder.
    if (face_) scene()->Destroy(face_);
    face_ = nullptr;
    if (faceHolder && faceGod != GOD::NONE) {
        face_ = scene()->CreateNode("Face", faceHolder);
        face_->shape = engine::ImageShape{"face/" + ToName(faceGod), {faceSize, faceSize}};
        face_->order = faceHolder->order + 1;
        face_->layer = faceHolder->layer;
    }

    const bool ja = gdc && gdc->inJapanese;
    SetText(nameJapaneseText, Vertical(GetGodLabelString(god, true)));
    SetText(nameEnglishText, GetGodLabelString(god, false));
    Show(nameJapaneseText, ja);
    Show(nameEnglishText, !ja);

    Show(savedGameMark, saved);
    Show(newGameMark, !saved);
    Show(colorBackImage, saved);
    disabled = false;
    Show(disabledOverlay, false);
}

void ChooseGodBoxController::OnButtonClick() {
    if (!chooser || chooser->busy()) return;
    if (gdc) gdc->PlayOKSound();
    chooser->ShowBoxBelow(god);
}

}  // namespace talvenor::game
