#pragma once
#include <string>
#include <vector>

#include "engine/services/IDeviceInfo.h"
#include "game/persistence/GameFileAccess.h"
#include "game/persistence/GodRecord.h"
#include "game/persistence/ItemRecord.h"
#include "game/world/Enums.h"

namespace talvenor::game {

class GameDataController;
class GodData;
class ItemData;
class ItemList;

// Moves one game between the running main scene and a stored game file: the game values, every
// god, every catalogue item and the two rectangle lists. The store and the transfer file share it
// through GameFileAccess, so both write the same values in the same order.
class SavedGameIO {
  public:
    // Tags of the game file.
    static constexpr const char* kGameLevel = "gameLevel";
    static constexpr const char* kPlayerGod = "playerGod";
    static constexpr const char* kPlayedSecs = "playedSecs";
    static constexpr const char* kPassedMainSceneSecs = "passedMainSceneSecs";
    static constexpr const char* kSecsUntilNewGodAppearance = "secsUntilNewGodAppearance";
    static constexpr const char* kGameSavedDateTime = "gameSavedDateTime";
    static constexpr const char* kOrcAmount = "ORC_amount";
    static constexpr const char* kOrcList = "ORC_save_int_list";
    static constexpr const char* kExpandingOrcAmount = "Expanding_ORC_amount";
    static constexpr const char* kExpandingOrcList = "Expanding_ORC_save_int_list";
    // Tags of a god file; an item file keeps its float list under kFloatList too.
    static constexpr const char* kIntList = "int_list";
    static constexpr const char* kFloatList = "float_list";
    static constexpr const char* kStrList = "str_list";

    static std::string GodPart(GOD god) { return "GD" + ToName(god); }
    static std::string ItemPart(const std::string& item) { return "ID" + item; }

    // Writes the running game; false when any value could not be stored.
    static bool Write(GameDataController& gdc, GameFileAccess& file,
                      const engine::LocalDateTime& now);
    // Reads a game into the running scene: values that are missing keep their running value,
    // rectangles of a kind whose list is missing are all removed. Main mode is the caller's.
    static void Read(GameDataController& gdc, GameFileAccess& file);

    // The god files alone, of every god object whose god is not NONE.
    static bool WriteGods(GameDataController& gdc, GameFileAccess& file);
    static void ReadGods(GameDataController& gdc, GameFileAccess& file);

    // Copies one stored game to another place value by value, without touching a scene: the
    // game values (the saved time becomes `now`), the god files of `gods`, the item files of
    // `items` and the rectangle lists. Values that are missing stay missing.
    static bool Copy(GameFileAccess& from, GameFileAccess& to, const std::vector<GOD>& gods,
                     const std::vector<std::string>& items, const engine::LocalDateTime& now);

    // Whether every value present has the type the format gives it; the first one that has not
    // is described in `error`.
    static bool Validate(GameFileAccess& file, const std::vector<GOD>& gods,
                         const std::vector<std::string>& items, std::string& error);

    // Reads one god file into a god record that is not one of the scene's (the slot boxes and
    // the god chooser preview a save this way); the record keeps its object name.
    static void PreviewGod(GodData& detached, GameFileAccess& file, const ItemList* items);

    // New Game Plus carries part of a god's strength into a new game: from the god's own god
    // file in "TQ_Data_" + god, the names, the colour, the portrait, the first ten ints and the
    // maxima; then the items of that game, every one without an owner. The rest of the god is
    // set up new by the caller. False when the god has no stored game.
    static bool LoadForNewGamePlus(GameDataController& gdc, GodData& gd,
                                   engine::IDeviceStore& store);

    static GodRecord RecordOf(const GodData& gd);
    // `set_label` renames the god object after entry 0 of its string list; a preview does not.
    static void Apply(const GodRecord& record, GodData& gd, const ItemList* items, bool set_label);
    static ItemRecord RecordOf(const ItemData& item);
    static void Apply(const ItemRecord& record, ItemData& item);

  private:
    // Answers the length of the god's int list, 0 when it has none.
    static size_t ReadGod(GodData& gd, GameFileAccess& file, const ItemList* items, bool set_label);
    static void ReadNormalRectangles(GameDataController& gdc, GameFileAccess& file);
    static void ReadExpandingRectangles(GameDataController& gdc, GameFileAccess& file);
};

}  // namespace talvenor::game
