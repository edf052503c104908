#pragma once
#include <string>

#include "engine/Behaviour.h"
#include "engine/Types.h"
#include "game/world/Enums.h"

namespace talvenor::engine {
class Node;
}

namespace talvenor::game {

// One picture of a god, full-length or face. The node it sits on is the holder that is placed
// and mirrored; the picture is a child so that it can stand off-centre inside the holder.
class CharacterImageController : public engine::Behaviour {
  public:
    GOD god = GOD::NONE;
    // The way the authored art looks; every god's art looks right.
    bool facingRight = true;
    bool battleLeftPos = false;
    engine::Node* picture = nullptr;
    engine::Vec2 authoredSize{0, 0};

    void FaceRight();
    void FaceLeft();
    // Scales the picture so that its authored size becomes width x height.
    void SetSize(float width, float height);
    // Scales both axes by width / authored width, so the picture keeps its shape.
    void ScaleToWidth(float width);
};

// A face kept upright in a vertical list.
class CharacterVerticalFaceImage : public engine::Behaviour {
  public:
    GOD god = GOD::NONE;
};

// Makes the pictures of the gods. A god is drawn by its image god; the gods without pictures of
// their own (the later founded-god slots, NONE) borrow Macedonia's.
class CharacterImagesController : public engine::Behaviour {
  public:
    // Leaves the picture centred in its holder.
    static constexpr float kNoDeltaX = -999;
    engine::Vec2 fullImageSize{256, 512};
    engine::Vec2 faceImageSize{256, 256};

    static std::string FullImageName(GOD image_god);
    static std::string FaceImageName(GOD image_god);

    CharacterImageController* InstantiateFullImageObj(GOD god, engine::Node* parentObj,
                                                      float delta_x);
    CharacterImageController* InstantiateFaceImageObj(GOD god, engine::Node* parentObj);

  private:
    CharacterImageController* Make(GOD god, engine::Node* parentObj, const std::string& image,
                                   engine::Vec2 size, const char* name);
};

}  // namespace talvenor::game
