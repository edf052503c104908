#pragma once
#include <string>

#include "engine/Behaviour.h"

namespace talvenor::game {

class DataMigrationMBController;
class InterSceneParameters;

// The first scene of every run: decides whether the stored data predates per-god game files and
// must be migrated before the title scene.
class PreloadSceneController : public engine::Behaviour {
  public:
    InterSceneParameters* interSceneParameters = nullptr;
    DataMigrationMBController* dataMigrationMBC = nullptr;
    // Where the run goes once the check is done: the title, or the main scene when the command
    // line asked for a game at once (a shortcut never skips the migration).
    std::string nextScene = "TitleScene";

    void Start() override;
    // True when the migration dialog was opened; its OK button leads on to the title.
    bool CheckDataMigration();
};

}  // namespace talvenor::game
