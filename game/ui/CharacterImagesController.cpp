/*
 * Builds each god picture as a holder node with a picture child, through Make for both the
 * full-length and the face version. Mirroring sets the holder's scale and sizing sets the
 * picture's, so neither undoes the other.
 */
#include "game/ui/CharacterImagesController.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/ui/GameAssets.h"

namespace talvenor::game {

void CharacterImageController::FaceRight() {
    // Scale 1 shows the art as drawn, so art that looks left is mirrored with -1 to look right.
    node()->localScale.x = facingRight ? 1.0f : -1.0f;
}

void CharacterImageController::FaceLeft() {
    node()->localScale.x = facingRight ? -1.0f : 1.0f;
}

void CharacterImageController::SetSize(float width, float height) {
    if (picture == nullptr || authoredSize.x <= 0 || authoredSize.y <= 0) return;
    // Each axis has its own factor: 256 x 512 art set to 128 x 128 gets 0.5 and 0.25, which
    // changes its proportions.
    picture->localScale = {width / authoredSize.x, height / authoredSize.y};
}

void CharacterImageController::ScaleToWidth(float width) {
    if (picture == nullptr || authoredSize.x <= 0) return;
    const float f = width / authoredSize.x;
    picture->localScale = {f, f};
}

std::string CharacterImagesController::FullImageName(GOD image_god) {
    return "full/" + ImageGodOf(static_cast<int>(image_god));
}

std::string CharacterImagesController::FaceImageName(GOD image_god) {
    return "face/" + ImageGodOf(static_cast<int>(image_god));
}

CharacterImageController* CharacterImagesController::Make(GOD god, engine::Node* parentObj,
                                                          const std::string& image,
                                                          engine::Vec2 size, const char* name) {
    engine::Scene& s = *scene();
    engine::Node* holder = s.CreateNode(name, parentObj);
    holder->localPosition = {0, 0, 0};
    holder->localScale = {1, 1};
    // Made after the layers were handed down: take the parent's, or it would draw under it.
    if (parentObj) holder->layer = parentObj->layer;
    engine::Node* pic = s.CreateNode("Picture", holder);
    pic->shape = engine::ImageShape{image, size};
    pic->layer = holder->layer;
    // One above the parent's order, so the picture draws over the parent's own shape.
    pic->order = parentObj ? parentObj->order + 1 : 1;
    auto* c = s.AddBehaviour<CharacterImageController>(holder);
    c->god = god;
    c->picture = pic;
    // Must match the size given to the shape, since SetSize and ScaleToWidth divide by it.
    c->authoredSize = size;
    return c;
}

CharacterImageController* CharacterImagesController::InstantiateFullImageObj(
    GOD god, engine::Node* parentObj, float delta_x) {
    engine::Log::Info("Instantiating God Full Image of " + ToName(god));
    CharacterImageController* c =
        Make(god, parentObj, FullImageName(god), fullImageSize, "FullImage");
    // The offset goes on the picture, not the holder, so mirroring the holder also flips it: 20 to
    // the right becomes 20 to the left.
    if (delta_x != kNoDeltaX) c->picture->localPosition.x = c->facingRight ? delta_x : -delta_x;
    return c;
}

CharacterImageController* CharacterImagesController::InstantiateFaceImageObj(
    GOD god, engine::Node* parentObj) {
    return Make(god, parentObj, FaceImageName(god), faceImageSize, "FaceImage");
}

}  // namespace talvenor::game
