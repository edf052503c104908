#pragma once
#include <utility>
#include <vector>

#include "engine/Scene.h"
#include "game/world/Enums.h"

namespace talvenor::engine {
class Scene;
}

namespace talvenor::game {

struct PlayableSceneParts;
class TutorialsController;

// The first-time hints of a playable main scene: the controller, one template per hint (the
// dialog "hint" + TUTORIAL name with its button "hint<NAME>OK" and its pointer frames), and the
// wiring from the moments of play that offer them (main mode begins, a command ends, a search
// finds something) and the dialog manager that counts a hint as an open dialog.
// One template per hint, in the order the controller lists them.
std::vector<std::pair<TUTORIAL, engine::NodeTemplate>> HintTemplates();

TutorialsController* BuildTutorials(engine::Scene& scene, PlayableSceneParts& parts,
                                    bool inJapanese);

}  // namespace talvenor::game
