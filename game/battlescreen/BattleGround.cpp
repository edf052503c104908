/*
 * Chooses the background picture for a battle in two steps. BattleGroundOf turns a region into one
 * of six kinds of landscape, and BattleGroundImage turns that kind into an asset name; EGYPT, for
 * example, becomes DESERT and then "bg/desert". Both are plain lookups without state, so the same
 * region always gives the same picture.
 */
#include "game/battlescreen/BattleGround.h"

namespace talvenor::game {

BattleGround BattleGroundOf(REGION_ID column) {
    using G = BattleGround;
    // Many regions share a ground, so changing one case alters that region alone, while changing a
    // picture in BattleGroundImage alters every region with that ground.
    switch (column) {
        case REGION_ID::NORTH_AFRICA_COAST:
            return G::COAST;
        case REGION_ID::IBERIA_WEST:
            return G::COAST;
        case REGION_ID::IBERIA_EAST:
            return G::MOUNTAINS;  // the Meseta and its sierras
        case REGION_ID::FRANCE_SOUTH:
            return G::FOREST;
        case REGION_ID::FRANCE_EAST:
            return G::FOREST;
        case REGION_ID::ITALY_NORTH:
            return G::RIVER_VALLEY;  // the Po
        case REGION_ID::ITALY_SOUTH:
            return G::COAST;
        case REGION_ID::GREECE:
            return G::COAST;
        case REGION_ID::MACEDONIA:
            return G::MOUNTAINS;
        case REGION_ID::EGYPT:
            return G::DESERT;
        case REGION_ID::ANATOLIA_WEST:
            return G::COAST;  // Ionia
        case REGION_ID::ANATOLIA_EAST:
            return G::MOUNTAINS;
        case REGION_ID::SYRIA_NORTH:
            return G::STEPPE;
        case REGION_ID::SYRIA_SOUTH:
            return G::DESERT;
        case REGION_ID::MESOPOTAMIA:
            return G::RIVER_VALLEY;
        case REGION_ID::PERSIAN_PLATEAU:
            return G::DESERT;
        case REGION_ID::NORTH_INDIA_WEST:
            return G::RIVER_VALLEY;  // the Indus and the Punjab
        case REGION_ID::NORTH_INDIA_EAST:
            return G::RIVER_VALLEY;  // the Ganges
        case REGION_ID::CTR_INDIA_WEST:
            return G::MOUNTAINS;  // the Western Ghats
        case REGION_ID::CTR_INDIA_EAST:
            return G::FOREST;
        case REGION_ID::EAST_INDIA_WEST:
            return G::RIVER_VALLEY;
        case REGION_ID::EAST_INDIA_EAST:
            return G::RIVER_VALLEY;  // the delta
        case REGION_ID::SOUTH_CHINA_WEST:
            return G::MOUNTAINS;  // Ba and Shu
        case REGION_ID::SOUTH_CHINA_CTR:
            return G::RIVER_VALLEY;  // the middle Yangtze
        case REGION_ID::SOUTH_CHINA_EAST:
            return G::COAST;
        case REGION_ID::NORTH_CHINA_WEST:
            return G::STEPPE;  // the loess and the Wei valley's edge
        case REGION_ID::NORTH_CHINA_CTR:
            return G::RIVER_VALLEY;  // the Yellow River
        case REGION_ID::NORTH_CHINA_EAST:
            return G::RIVER_VALLEY;
        case REGION_ID::MANCHURIA:
            return G::STEPPE;
        case REGION_ID::KOREA_NORTH:
            return G::MOUNTAINS;
        case REGION_ID::KOREA_SOUTH:
            return G::COAST;
        case REGION_ID::JAPAN_WEST:
            return G::COAST;
        case REGION_ID::JAPAN_EAST:
            return G::FOREST;
        // Also catches any region added to the enum without a case here. Because of this default,
        // compilers that warn about unhandled enumerators will usually stay silent about it.
        default:
            return G::RIVER_VALLEY;  // a god with no origin yet fights on open farmland
    }
}

std::string BattleGroundImage(BattleGround ground) {
    // Has no default on purpose of coverage: a new ground without a case can then draw a compiler
    // warning. The names are not all the enumerator in lower case, as RIVER_VALLEY maps to
    // "bg/river", so they can't be derived from it.
    switch (ground) {
        case BattleGround::STEPPE:
            return "bg/steppe";
        case BattleGround::DESERT:
            return "bg/desert";
        case BattleGround::RIVER_VALLEY:
            return "bg/river";
        case BattleGround::MOUNTAINS:
            return "bg/mountains";
        case BattleGround::COAST:
            return "bg/coast";
        case BattleGround::FOREST:
            return "bg/forest";
    }
    // Reached only by a value outside the enumerators, such as a bad cast. It keeps the function
    // from ending without a return value and gives the same picture as an unknown region.
    return "bg/river";
}

}  // namespace talvenor::game
