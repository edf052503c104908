/*
 * Checks the game content loader from two sides: the real content folder must load and keep a set
 * of historical, musical and colour rules, and damaged copies of it must be refused with a precise
 * message. The first group reads one shared GameContent, loaded on first use and never changed, so
 * those tests can run in any order. Colour checks pass through a small chain: sRGB to linear
 * light, then a vision matrix, then Lab, then a distance. The second group uses a fixture that
 * copies the content files to a temporary folder, edits one of them, loads the folder and searches
 * the error text. Many expected values quote names, years and list positions of the real files, so
 * edits to the content may need matching edits here.
 */
#include "game/world/ContentLoader.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/ui/LabelInk.h"
#include "game/world/WorldTexts.h"

namespace talvenor::game {
namespace {

namespace fs = std::filesystem;

// The function-local static is built on the first call and lives until the program ends, so tests
// may keep pointers and references into it. If loading throws, the static stays uninitialised: the
// exception reaches the calling test and the next call tries to load again.
const GameContent& RealContent() {
    static const GameContent content = LoadGameContent(TALVENOR_CONTENT_DIR);
    return content;
}

// Both ranges include their end years, and each must run from earlier to later. Ranges that share
// a single year overlap; ranges that merely follow each other do not: for -500..-28 and -27..476,
// b0 = -27 is greater than a1 = -28, so the result is false.
bool Overlap(int32_t a0, int32_t a1, int32_t b0, int32_t b1) {
    return b0 <= a1 && b1 >= a0;
}

TEST(Content, RealContentLoadsComplete) {
    // A pointer, because the assignment happens inside the macro's statement and a reference could
    // not be bound there and used afterwards. The fatal assertion ends the test on an exception,
    // so the null value is never dereferenced.
    const GameContent* content = nullptr;
    ASSERT_NO_THROW(content = &RealContent());
    // Fatal, because the loop below uses the same index for the loaded columns and for
    // kRegionIdOrderList. The columns must come out in exactly the order of that list, not merely
    // be complete.
    ASSERT_EQ(content->columns.size(), static_cast<size_t>(kRegionColumnCount));
    for (size_t i = 0; i < content->columns.size(); ++i) {
        EXPECT_EQ(content->columns[i].regionID, kRegionIdOrderList[i]);
    }
    // One of the values counted by kGodCount has no entry of its own in the loaded list, hence the
    // minus one.
    EXPECT_EQ(content->gods.size(), static_cast<size_t>(kGodCount - 1));
    // Whatever is not a WEAPON is counted as a book. The limits below are minimums, so adding
    // items does not break the test while removing many does.
    size_t swords = 0, books = 0;
    for (const auto& item : content->items) {
        (item.itemType == ITEM_TYPE::WEAPON ? swords : books)++;
    }
    EXPECT_GE(swords, 40u);
    EXPECT_GE(books, 20u);
}

TEST(Content, ColumnNamesReadAsPlacesInBothLanguages) {
    // Every column joins to a name without the separators an absent large part would leave.
    for (const auto& c : RealContent().columns) {
        const std::string eng = GetRegionNameString(c.regionL, c.regionM, c.regionS, false);
        const std::string jpn = GetRegionNameString(c.regionL, c.regionM, c.regionS, true);
        EXPECT_FALSE(eng.empty()) << ToName(c.regionID);
        EXPECT_NE(eng.back(), ' ') << eng;
        // The search starts one particle's length before the end, so it can match only a trailing
        // particle. Particles inside the name are normal, as in the Iberian name checked below.
        EXPECT_EQ(jpn.find("の", jpn.size() - std::string("の").size()), std::string::npos) << jpn;
    }
    // This column fills all three name parts, so it shows both joining orders: Japanese runs from
    // the largest area to the smallest, English from the smallest to the largest with a comma
    // before the last.
    const auto* iberia = RealContent().FindColumn(REGION_ID::IBERIA_WEST);
    ASSERT_NE(iberia, nullptr);
    EXPECT_EQ(GetRegionNameString(iberia->regionL, iberia->regionM, iberia->regionS, true),
              "ヨーロッパのイベリア半島西部");
    EXPECT_EQ(GetRegionNameString(iberia->regionL, iberia->regionM, iberia->regionS, false),
              "Western Iberia Peninsula, Europe");
}

// Anchors of the historical record that the starting table must keep.
TEST(Content, StartingTerritoryFollowsHistory) {
    // One question to the territory table: does this god hold this column in this year? Negative
    // years are BC. A false answer is as much a requirement as a true one.
    struct Case {
        GOD god;
        REGION_ID column;
        int32_t year;
        bool held;
    };
    // Pairs of neighbouring years fix a border exactly. The Roman Republic holds southern Italy in
    // -28 but not in -27, where the Empire takes over; one true case alone would let the range
    // grow unnoticed. Single cases only require that the year lies somewhere inside a range.
    const Case cases[] = {
        {GOD::ROMAN_REP, REGION_ID::ITALY_SOUTH, -28, true},
        {GOD::ROMAN_REP, REGION_ID::ITALY_SOUTH, -27, false},
        {GOD::ROMAN_EMP, REGION_ID::ITALY_SOUTH, -27, true},
        {GOD::ROMAN_EMP, REGION_ID::ITALY_SOUTH, 476, true},
        {GOD::ROMAN_EMP, REGION_ID::ITALY_SOUTH, 477, false},
        {GOD::HAN, REGION_ID::NORTH_CHINA_WEST, -206, true},
        {GOD::HAN, REGION_ID::NORTH_CHINA_WEST, 220, true},
        {GOD::HAN, REGION_ID::NORTH_CHINA_WEST, 221, false},
        {GOD::QIN, REGION_ID::NORTH_CHINA_WEST, -221, true},
        {GOD::CARTHAGE, REGION_ID::NORTH_AFRICA_COAST, -147, true},
        {GOD::CARTHAGE, REGION_ID::NORTH_AFRICA_COAST, -146, false},
        {GOD::PTOLEMAIC, REGION_ID::EGYPT, -100, true},
        {GOD::PERSIAN_EMP, REGION_ID::PERSIAN_PLATEAU, -500, true},
        {GOD::SASANIAN, REGION_ID::PERSIAN_PLATEAU, 300, true},
        {GOD::BYZANTINE, REGION_ID::MACEDONIA, 395, true},
        {GOD::GUPTA, REGION_ID::EAST_INDIA_WEST, 320, true},
        {GOD::YAMATO, REGION_ID::JAPAN_WEST, 400, true},
        // The Seleucids kept Media until Mithridates I, in the 140s BC; the column is theirs
        // until then, though the Parthians rose in its north-east a century before.
        {GOD::SELEUCID, REGION_ID::PERSIAN_PLATEAU, -150, true},
        {GOD::PARTHIAN, REGION_ID::PERSIAN_PLATEAU, -150, false},
        {GOD::PARTHIAN, REGION_ID::PERSIAN_PLATEAU, -140, true},
        // Cappadocia and Cilicia between Ipsus and Apamea.
        {GOD::SELEUCID, REGION_ID::ANATOLIA_EAST, -250, true},
        {GOD::SELEUCID, REGION_ID::ANATOLIA_EAST, -180, false},
        // The later Kushans, reduced to Gandhara and the Punjab, into the 360s.
        {GOD::KUSHAN, REGION_ID::NORTH_INDIA_WEST, 350, true},
        {GOD::KUSHAN, REGION_ID::NORTH_INDIA_WEST, 400, false},
        // Keyhole mounds of the Yamato kind in the Kanto from the late 3rd century.
        {GOD::YAMATO, REGION_ID::JAPAN_EAST, 300, true},
    };
    for (const auto& c : cases) {
        const GodContent* god = RealContent().FindGod(c.god);
        ASSERT_NE(god, nullptr);
        bool held = false;
        // A god may hold the same column in several separate periods, so the results are combined
        // over all its territories. Both end years count as held: with toYear 476, the year 476 is
        // inside and 477 is outside.
        for (const auto& t : god->territory) {
            held |= t.occupiedRegionID == c.column && t.fromYear <= c.year && c.year <= t.toYear;
        }
        EXPECT_EQ(held, c.held) << ToName(c.god) << " " << ToName(c.column) << " " << c.year;
    }
    // History leaves blanks to colonize: the Japanese east before the Yamato reached it.
    const auto& all = RealContent().gods;
    // Any overlap with -500..0 fails, even by one year, whichever god it belongs to. This fits the
    // case above that requires the Yamato there in 300.
    for (const auto& g : all) {
        for (const auto& t : g.territory) {
            EXPECT_FALSE(t.occupiedRegionID == REGION_ID::JAPAN_EAST &&
                         Overlap(t.fromYear, t.toYear, -500, 0))
                << ToName(g.god);
        }
    }
}

TEST(Content, GodsKeepTheirOriginAndItsMusic) {
    // Keyed by the large part of the origin column's name. An area absent from this map expects
    // WEST_EUROPE, so a new area with music of its own must be added here or its gods will fail.
    const std::map<REGION, BGM> musicByArea = {
        {REGION::BALKAN, BGM::EAST_EUROPE}, {REGION::EGYPT, BGM::EAST_EUROPE},
        {REGION::WEST_ASIA, BGM::PERSIAN},  {REGION::SOUTH_ASIA, BGM::INDIAN},
        {REGION::CHINA, BGM::CHINESE},      {REGION::KOREA, BGM::KOREAN},
        {REGION::JAPAN, BGM::JAPANESE},
    };
    for (const auto& g : RealContent().gods) {
        // Slots for created gods are held to none of the rules below: neither the image, nor the
        // origin, nor the music.
        if (IsCreatedGodSlot(g.god)) continue;
        EXPECT_EQ(g.imageGod, g.god) << ToName(g.god);
        const ColumnContent* origin = RealContent().FindColumn(g.originRegionID);
        ASSERT_NE(origin, nullptr) << ToName(g.god);
        // The expected music comes from the origin column's area alone, not from the other columns
        // a god holds. The single exception has to come after this lookup, since it overrides the
        // result.
        const auto music = musicByArea.find(origin->regionL);
        BGM expected = music == musicByArea.end() ? BGM::WEST_EUROPE : music->second;
        // A Korean kingdom that rose north of the Yalu, in a column of the Chinese area.
        if (g.god == GOD::GOGURYEO) expected = BGM::KOREAN;
        EXPECT_EQ(g.mainBGM, expected) << ToName(g.god);
    }
}

// Colour distance as a reader of the table sees it: CIE76 in Lab, also after simulating the
// three kinds of dichromacy (Machado, Oliveira and Fernandes 2009, full severity).
struct Lab {
    double l, a, b;
};

// Undoes the sRGB transfer curve for a channel in 0..1: a short straight piece near black, a power
// curve above it. For example 0.5 becomes (0.555 / 1.055)^2.4, about 0.214. The vision matrices
// and the XYZ conversion are defined on linear light, so this step must come before both.
double ToLinear(float c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Expects linear RGB, not stored colour values. Dividing x and z by the D65 white point makes
// white come out as about 1, 1, 1, which gives lightness 100 and a and b very close to 0.
Lab ToLab(const std::array<double, 3>& rgb) {
    const double x = (0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2]) / 0.95047;
    const double y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
    const double z = (0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2]) / 1.08883;
    // The straight piece below 0.008856 replaces the cube root, whose slope grows without limit
    // towards zero and would exaggerate differences between near-black colours. At t = 0 it yields
    // 16/116, so the lightness of black is 116 * 16/116 - 16 = 0.
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

using Matrix = std::array<std::array<double, 3>, 3>;
// The identity matrix must stay first: the test below uses kVisions[0] as ordinary vision. Each
// row of the other three sums to 1 within rounding, so greys pass through unchanged and only hues
// shift.
constexpr std::array<Matrix, 4> kVisions = {{
    {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {{{0.152286, 1.052583, -0.204868},
      {0.114503, 0.786281, 0.099216},
      {-0.003882, -0.048116, 1.051998}}},
    {{{0.367322, 0.860646, -0.227968},
      {0.280085, 0.672501, 0.047413},
      {-0.011820, 0.042940, 0.968881}}},
    {{{1.255528, -0.076749, -0.178779},
      {-0.078411, 0.930809, 0.147602},
      {0.004733, 0.691367, 0.303900}}},
}};

// Passes both colours through the same vision matrix and measures how far apart they end up. Alpha
// plays no part.
double Distance(const engine::Color& p, const engine::Color& q, const Matrix& m) {
    auto seen = [&m](const engine::Color& c) {
        const std::array<double, 3> lin = {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)};
        std::array<double, 3> out{};
        for (int i = 0; i < 3; ++i) {
            // The matrices have negative entries and entries above 1, so strong colours leave the
            // displayable range: pure green gives 1.052583 in the first row of the second matrix
            // and pure blue gives -0.204868. Clamping brings them back to what a screen could show
            // before they are compared.
            out[i] = std::clamp(m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2], 0.0, 1.0);
        }
        return ToLab(out);
    };
    const Lab a = seen(p), b = seen(q);
    return std::hypot(a.l - b.l, a.a - b.a, a.b - b.b);
}

// The worst case is the smallest distance over the four visions. The identity is among them, so
// the result is never larger than the ordinary distance. The start value only has to exceed any
// real Lab distance.
double WorstDistance(const engine::Color& p, const engine::Color& q) {
    double worst = 1e9;
    for (const auto& m : kVisions) worst = std::min(worst, Distance(p, q, m));
    return worst;
}

// Tells whether two territories can be seen next to each other, either in adjacent columns during
// a shared year or one directly after the other in the same column. With the Republic ending in
// -28 and the Empire starting in -27, toYear + 1 equals fromYear and they touch; one blank year
// between them would separate them. The result does not depend on the order of the arguments.
bool Touch(const TerritoryContent& a, const TerritoryContent& b) {
    const bool sideBySide = AreAdjacentRegions(a.occupiedRegionID, b.occupiedRegionID) &&
                            Overlap(a.fromYear, a.toYear, b.fromYear, b.toYear);
    const bool onTop = a.occupiedRegionID == b.occupiedRegionID &&
                       (b.toYear + 1 == a.fromYear || a.toYear + 1 == b.fromYear);
    return sideBySide || onTop;
}

// Three limits apply. Each god must stand out from the paper by more than 25 in all four visions;
// any two gods must differ by more than 10 in ordinary vision; and two that touch must differ by
// more than 30 in all four. The strictest limit is kept for neighbours because only there does a
// reader rely on colour to see the border.
TEST(Content, NeighbouringGodsStayApartForEveryReader) {
    const auto& gods = RealContent().gods;
    const engine::Color paper = engine::Color::FromRGBA8(0xF2, 0xE6, 0xCC);
    for (size_t i = 0; i < gods.size(); ++i) {
        EXPECT_GT(WorstDistance(gods[i].color, paper), 25) << ToName(gods[i].god) << " on paper";
        // Starting at i + 1 visits each pair once and never compares a god with itself, which
        // would give distance 0. One visit is enough because the distances and Touch are
        // symmetric.
        for (size_t j = i + 1; j < gods.size(); ++j) {
            EXPECT_GT(Distance(gods[i].color, gods[j].color, kVisions[0]), 10)
                << ToName(gods[i].god) << " and " << ToName(gods[j].god);
            // One touching pair of territories is enough to make the two gods neighbours for the
            // whole table, since a god has one colour for all its territories.
            bool neighbours = false;
            for (const auto& a : gods[i].territory) {
                for (const auto& b : gods[j].territory) neighbours |= Touch(a, b);
            }
            if (neighbours) {
                EXPECT_GT(WorstDistance(gods[i].color, gods[j].color), 30)
                    << ToName(gods[i].god) << " borders " << ToName(gods[j].god);
            }
        }
    }
}

// Every god's colour carries a readable name (WCAG AA, 4.5:1), dark ink on light colours and
// light ink on dark ones; the column names read through their halo on every colour.
TEST(Content, EveryTerritoryColourCarriesReadableNames) {
    namespace ink = label_ink;
    for (const auto& g : RealContent().gods) {
        // Alpha is set to 1 so that contrast is measured on the solid colour, whatever alpha the
        // content carries.
        const engine::Color c{g.color.r, g.color.g, g.color.b, 1};
        EXPECT_GE(ink::ContrastRatio(ink::InkOn(c), c), 4.5) << ToName(g.god);
        // The column name is measured against the halo laid over the god's colour, not against the
        // bare colour, so changing the halo can fail this check even when the god colours stay the
        // same.
        const engine::Color halo = ink::Over(ink::kColumnNameHalo, c);
        EXPECT_GE(ink::ContrastRatio(ink::kColumnName, halo), 4.5) << ToName(g.god);
    }
    // Both inks are in use: the colours are not all light.
    EXPECT_EQ(ink::InkOn(engine::Color::FromRGBA8(0x33, 0x33, 0x33)), ink::kLight);
    EXPECT_EQ(ink::InkOn(engine::Color::FromRGBA8(0xF3, 0xC3, 0x00)), ink::kDark);
}

// Checks places and years, then renamed items, then rules that hold for the whole catalogue:
// unique Japanese names and no owner at the start.
TEST(Content, ItemsLieInTheirHistory) {
    // A few pieces whose place and time are well known.
    struct Case {
        const char* name;
        REGION_ID column;
        // A year that must lie within the item's range, ends included. It does not fix the ends
        // themselves.
        int32_t year;
    };
    const Case cases[] = {
        {"Sword of Goujian", REGION_ID::SOUTH_CHINA_EAST, -480},
        {"Seven-Branched Sword", REGION_ID::KOREA_SOUTH, 369},
        {"Inariyama Sword", REGION_ID::JAPAN_EAST, 471},
        {"Commentaries on the Gallic War", REGION_ID::FRANCE_EAST, -50},
        {"Elements", REGION_ID::EGYPT, -300},
        {"Analects", REGION_ID::NORTH_CHINA_EAST, -450},
        {"Pompeii Gladius", REGION_ID::ITALY_SOUTH, 100},
        {"Sword of Caesar", REGION_ID::FRANCE_SOUTH, -52},
        {"Feijing", REGION_ID::NORTH_CHINA_EAST, 219},
        {"Liucai", REGION_ID::NORTH_CHINA_EAST, 219},
    };
    // The fatal check also protects the unguarded lookup of the Pompeii Gladius after the loop,
    // because that item is in the table. Together the two checks place its first year between 40
    // and 100.
    for (const auto& c : cases) {
        const ItemContent* item = RealContent().FindItem(c.name);
        ASSERT_NE(item, nullptr) << c.name;
        EXPECT_EQ(item->originRegionID, c.column) << c.name;
        EXPECT_LE(item->fromYear, c.year) << c.name;
        EXPECT_GE(item->toYear, c.year) << c.name;
    }
    // The Pompeii type is of the mid-1st century AD, not of the Republic.
    EXPECT_GE(RealContent().FindItem("Pompeii Gladius")->fromYear, 40);
    // Names from medieval fiction and chronicles are gone; saves that used them still find the
    // item under its new name.
    const std::pair<const char*, const char*> renamed[] = {{"Yitian", "Feijing"},
                                                           {"Qinggang", "Liucai"},
                                                           {"Crocea Mors", "Sword of Caesar"},
                                                           {"La Tene Sword", "La Tène Sword"}};
    // FindItem knows current names only, so the old name must give null while the renamed item
    // carries it in formerNames. The list is compared as a whole: an additional former name would
    // fail here too.
    for (const auto& [old, now] : renamed) {
        EXPECT_EQ(RealContent().FindItem(old), nullptr) << old;
        const ItemContent* item = RealContent().FindItem(now);
        ASSERT_NE(item, nullptr) << now;
        EXPECT_EQ(item->formerNames, (std::vector<std::string>{old})) << now;
    }
    std::set<std::string> japanese;
    for (const auto& item : RealContent().items) {
        // insert reports false in second when the name is already in the set, which makes the
        // second item with the same Japanese name fail.
        EXPECT_TRUE(japanese.insert(item.nameJPN).second) << item.nameJPN;
        EXPECT_EQ(item.ownerGod, GOD::NONE) << item.name;
    }
    EXPECT_EQ(RealContent().FindItem("No Such Sword"), nullptr);
}

// An item is found by a god holding its column in its years. Those no god holds at the start
// (the swords of Wu, Yue and Chu, the Liaoning dagger, the Analects of Lu) lie in blank centuries
// of states the game does not play; they are prizes of colonization, which reaches any blank
// year of a column a god holds. An item in a column no god ever enters could never be found.
TEST(Content, EveryItemCanBeFoundAtTheStartOrByColonizing) {
    // Groups the territories of all gods by column. The pointers lead into the shared content,
    // which outlives the test.
    std::map<REGION_ID, std::vector<const TerritoryContent*>> held;
    for (const auto& g : RealContent().gods)
        for (const auto& t : g.territory) held[t.occupiedRegionID].push_back(&t);
    std::set<std::string> prizes;
    for (const auto& item : RealContent().items) {
        const auto column = held.find(item.originRegionID);
        // Fatal, because the code below dereferences the iterator, which must not be the end of
        // the map.
        ASSERT_NE(column, held.end()) << item.name << ": no god ever holds its column";
        bool atStart = false;
        // One shared year between the item and any god's stay in the column is enough to count as
        // found at the start.
        for (const TerritoryContent* t : column->second)
            atStart |= Overlap(t->fromYear, t->toYear, item.fromYear, item.toYear);
        // The collected names are compared with an exact list, so the test fails in both
        // directions: when an item loses its last holder and when a listed prize gains one. Moving
        // a territory or an item's years may therefore require editing the list.
        if (!atStart) prizes.insert(item.name);
    }
    // Kusanagi left this set once the Yamato reached the Kanto in the 3rd century.
    EXPECT_EQ(prizes,
              (std::set<std::string>{"Sword of Goujian", "Sword of Fuchai", "Ganjiang", "Moye",
                                     "Zhanlu", "Chunjun", "Taie", "Longyuan",
                                     "Liaoning Bronze Dagger", "The Art of War", "Analects"}));
}

// ---------------------------------------------------------------------------------------------
// Broken content: each case copies the real files into a fresh folder, damages one of them and
// expects a ContentError naming the file, the entry and the problem.

std::string ReadAll(const fs::path& p) {
    // Binary mode and the raw buffer iterators keep every byte, including spaces and line breaks.
    // A file that cannot be opened gives an empty string, which Replace then reports as text not
    // found.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A test damages the copy through Write or Replace and then calls LoadError. The real content
// folder is only read.
class BrokenContent : public ::testing::Test {
  protected:
    // Besides the framework's call before each test, the tests below call this by hand inside
    // their loops to return to undamaged files.
    void SetUp() override {
        // The process id keeps two checkouts testing at once on one machine out of each other's
        // folder.
        dir_ = fs::temp_directory_path() /
               ("talvenor_content_" + std::to_string(::getpid()) + "_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Needed for those repeated calls: copy_file refuses to overwrite an existing file, and a
        // leftover from the previous case would spoil the next one.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Each file the loader requires has to be in this list; otherwise the cases would fail on
        // the absent file instead of on the damage they introduce.
        for (auto name : {kColumnsFileName, kGodsFileName, kItemsFileName, kFrontDoorFileName}) {
            fs::copy_file(fs::path(TALVENOR_CONTENT_DIR) / name, dir_ / name);
        }
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Replaces the whole file, since opening for output truncates it. The temporary stream is
    // closed at the end of the statement, so the text is on disk before the loader reads it.
    void Write(std::string_view file, const std::string& text) {
        std::ofstream(dir_ / file, std::ios::binary) << text;
    }
    // Replaces the first occurrence of from with to in file; the case is wrong if from is absent.
    void Replace(std::string_view file, const std::string& from, const std::string& to) {
        std::string text = ReadAll(dir_ / file);
        const auto at = text.find(from);
        // A fatal assertion in a helper leaves only the helper, not the calling test. The file
        // then stays undamaged and the case goes on to fail again on the text "(loaded without
        // error)".
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        Write(file, text);
    }
    // Turns the outcome into text so that a case can search it. Only ContentError is caught; an
    // exception of another type escapes and fails the test, which keeps the loader to a single
    // error type.
    std::string LoadError() {
        try {
            LoadGameContent(dir_);
        } catch (const ContentError& e) {
            return e.what();
        }
        return "(loaded without error)";
    }

    fs::path dir_;
};

// One table row per kind of damage, each applied alone to a fresh copy, so a message can be traced
// to a single cause.
TEST_F(BrokenContent, EachProblemNamesFileEntryAndCause) {
    struct Case {
        const char* what;
        std::string_view file;
        // Must match the file's text exactly, spacing included. As only the first occurrence is
        // replaced, it also decides which entry is hit: the first "maxDurability": 7 belongs to
        // the Gladius Hispaniensis, and a new item with that value placed earlier would move the
        // damage.
        std::string from;
        // An empty text deletes the passage, which is how the missing-field cases are made.
        std::string to;
        std::vector<std::string> expected;  // all must appear in the message
    };
    const std::vector<Case> cases = {
        {"duplicate item name",
         kItemsFileName,
         R"("name": "Kopis")",
         R"("name": "Falcata")",
         {"items.json", "item \"Falcata\" (items[10])", "duplicate name", "items[1]"}},
        {"unknown column",
         kItemsFileName,
         R"("originRegionID": "GREECE")",
         R"("originRegionID": "GRECE")",
         {"items.json", "Spartan Xiphos", "unknown REGION_ID \"GRECE\""}},
        {"unknown grade",
         kItemsFileName,
         R"("offense": "A", "defense": "B", "trick": "B")",
         R"("offense": "AA", "defense": "B", "trick": "B")",
         {"items.json", "Gladius Hispaniensis", "unknown GRADE \"AA\""}},
        {"book with a grade",
         kItemsFileName,
         R"("itemType": "BOOK", "originRegionID": "NORTH_AFRICA_COAST", "fromYear": -500, "toYear": -450, "maxDurability": 0, "offense": "NONE")",
         R"("itemType": "BOOK", "originRegionID": "NORTH_AFRICA_COAST", "fromYear": -500, "toYear": -450, "maxDurability": 0, "offense": "S")",
         {"items.json", "Periplus of Hanno", "a book carries no grades"}},
        {"sword without grade",
         kItemsFileName,
         R"("name": "Kopis", "nameJPN": "コピス", "itemType": "WEAPON", "originRegionID": "GREECE", "fromYear": -500, "toYear": -150, "maxDurability": 5, "offense": "B")",
         R"("name": "Kopis", "nameJPN": "コピス", "itemType": "WEAPON", "originRegionID": "GREECE", "fromYear": -500, "toYear": -150, "maxDurability": 5, "offense": "NONE")",
         {"items.json", "Kopis", "a sword needs offense, defense and trick grades"}},
        {"item before the table",
         kItemsFileName,
         R"("fromYear": -500, "toYear": -50, "maxDurability": 6)",
         R"("fromYear": -753, "toYear": -50, "maxDurability": 6)",
         {"items.json", "Falcata", "-753..-50 lie outside the table"}},
        {"item years reversed",
         kItemsFileName,
         R"("fromYear": 369, "toYear": 400)",
         R"("fromYear": 400, "toYear": 369)",
         {"items.json", "Seven-Branched Sword", "fromYear 400 is after toYear 369"}},
        {"item wrong type",
         kItemsFileName,
         R"("maxDurability": 7)",
         R"("maxDurability": "7")",
         {"items.json", "Gladius Hispaniensis",
          "\"maxDurability\" must be an integer, found string"}},
        {"item missing field",
         kItemsFileName,
         R"("nameJPN": "ファルカタ", )",
         "",
         {"items.json", "Falcata", "missing required field \"nameJPN\""}},
        {"item misspelt optional field",
         kItemsFileName,
         R"("specialAttack": "NONE"})",
         R"("specialAttack": "NONE", "ownerGood": "HAN"})",
         {"items.json", "La Tène Sword", "unknown field \"ownerGood\""}},
        {"former name used by another item",
         kItemsFileName,
         R"("formerNames": ["Qinggang"])",
         R"("formerNames": ["Yitian"])",
         {"items.json", "Liucai", "former name \"Yitian\" is already used by items["}},
        {"former name of a current item",
         kItemsFileName,
         R"("formerNames": ["Qinggang"])",
         R"("formerNames": ["Kopis"])",
         {"items.json", "Liucai", "former name \"Kopis\" is already used by items["}},
        {"former name not a string",
         kItemsFileName,
         R"("formerNames": ["Yitian"])",
         R"("formerNames": [7])",
         {"items.json", "Feijing", "\"formerNames\" must hold non-empty strings"}},
        {"former name with a slash",
         kItemsFileName,
         R"("formerNames": ["Yitian"])",
         R"("formerNames": ["Yi/tian"])",
         {"items.json", "Feijing", "former name \"Yi/tian\" is not usable as a stored name"}},
        {"zero breadth",
         kColumnsFileName,
         R"("regionID": "EGYPT", "breadth": 30)",
         R"("regionID": "EGYPT", "breadth": 0)",
         {"columns.json", "column \"EGYPT\" (columns[9])", "breadth must be greater than 0"}},
        {"negative breadth",
         kColumnsFileName,
         R"("regionID": "KOREA_SOUTH", "breadth": 11)",
         R"("regionID": "KOREA_SOUTH", "breadth": -11)",
         {"columns.json", "KOREA_SOUTH", "breadth must be greater than 0, found -11"}},
        {"unknown name part",
         kColumnsFileName,
         R"("regionM": "IBERIA")",
         R"("regionM": "IBERIAN")",
         {"columns.json", "IBERIA_WEST", "unknown REGION \"IBERIAN\""}},
        {"column listed twice",
         kColumnsFileName,
         R"("regionID": "IBERIA_EAST")",
         R"("regionID": "IBERIA_WEST")",
         {"columns.json", "columns[2]", "listed twice"}},
        {"breadth as text",
         kColumnsFileName,
         R"("breadth": 77)",
         R"("breadth": "77")",
         {"columns.json", "NORTH_AFRICA_COAST", "\"breadth\" must be an integer"}},
        {"territory before the table",
         kGodsFileName,
         R"({"occupiedRegionID": "ITALY_SOUTH", "fromYear": -500, "toYear": -28})",
         R"({"occupiedRegionID": "ITALY_SOUTH", "fromYear": -509, "toYear": -28})",
         {"gods.json", "god \"ROMAN_REP\" (gods[1]) territory[0]", "outside the table"}},
        {"territory reversed",
         kGodsFileName,
         R"({"occupiedRegionID": "GREECE", "fromYear": -500, "toYear": -339})",
         R"({"occupiedRegionID": "GREECE", "fromYear": -339, "toYear": -500})",
         {"gods.json", "god \"ATHENS\"", "fromYear -339 is after toYear -500"}},
        {"territories overlap",
         kGodsFileName,
         R"({"occupiedRegionID": "GREECE", "fromYear": -500, "toYear": -339})",
         R"({"occupiedRegionID": "GREECE", "fromYear": -500, "toYear": -300})",
         {"gods.json", "ATHENS", "MACEDONIA", "GREECE -338..-197", "overlaps"}},
        {"territory in an unknown column",
         kGodsFileName,
         R"({"occupiedRegionID": "KOREA_SOUTH", "fromYear": -57, "toYear": 500})",
         R"({"occupiedRegionID": "KOREA", "fromYear": -57, "toYear": 500})",
         {"gods.json", "god \"SILLA\"", "territory[0]", "unknown REGION_ID \"KOREA\""}},
        {"unknown god",
         kGodsFileName,
         R"("god": "NANDA")",
         R"("god": "NANDAA")",
         {"gods.json", "gods[29]", "unknown GOD \"NANDAA\""}},
        {"god missing",
         kGodsFileName,
         R"("god": "NANDA")",
         R"("god": "ZHOU")",
         {"gods.json", "ZHOU", "listed twice"}},
        {"god missing field",
         kGodsFileName,
         R"("mainBGM": "KOREAN",)",
         "",
         {"gods.json", "god \"GOGURYEO\"", "missing required field \"mainBGM\""}},
        {"god wrong type",
         kGodsFileName,
         R"("baseSpeed": 5,)",
         R"("baseSpeed": [5],)",
         {"gods.json", "god \"PARTHIAN\"", "\"baseSpeed\" must be a number, found array"}},
        {"pure black colour",
         kGodsFileName,
         R"("color": "#333333")",
         R"("color": "#000000")",
         {"gods.json", "god \"QIN\"", "pure black"}},
        {"malformed colour",
         kGodsFileName,
         R"("color": "#7B2D8E")",
         R"("color": "purple")",
         {"gods.json", "god \"ROMAN_EMP\"", "must be a colour"}},
        {"origin not at the start",
         kGodsFileName,
         R"("originRegionID": "ITALY_SOUTH")",
         R"("originRegionID": "JAPAN_EAST")",
         {"gods.json", "god \"ROMAN_EMP\"", "does not hold the earliest year -27"}},
        {"syntax error",
         kItemsFileName,
         R"("name": "Kopis",)",
         R"("name": "Kopis" )",
         {"items.json:", "JSON syntax error"}},
        // The title shows the introduction up to each line break: a last line without one
        // would silently never appear.
        {"introduction without a final line break",
         kFrontDoorFileName,
         R"(the god of Yamatai quietly wakes.\n")",
         R"(the god of Yamatai quietly wakes.")",
         {"front_door.json", "introduction", "\"en\" text must end with a line break"}},
        {"a text in one language only",
         kFrontDoorFileName,
         R"("en": "Skip")",
         R"("english": "Skip")",
         {"front_door.json", "texts.title.skip", "missing required field \"en\""}},
        {"an empty text",
         kFrontDoorFileName,
         R"("ja": "スキップ")",
         R"("ja": "")",
         {"front_door.json", "texts.title.skip", "\"ja\" must not be empty"}},
        {"number beyond any type",
         kColumnsFileName,
         R"("breadth": 77)",
         R"("breadth": 1e400)",
         {"columns.json", "columns[0].breadth", "too large"}},
        {"breadth beyond its range",
         kColumnsFileName,
         R"("breadth": 77)",
         R"("breadth": 10000000)",
         {"columns.json", "NORTH_AFRICA_COAST", "breadth must be at most 1000, found 10000000"}},
        {"breadth beyond 32 bits",
         kColumnsFileName,
         R"("breadth": 77)",
         R"("breadth": 18446744073709551615)",
         {"columns.json", "NORTH_AFRICA_COAST", "out of range: 18446744073709551615"}},
        {"parameter limit beyond its range",
         kGodsFileName,
         R"("maxTerritorialBattleOffense": 130)",
         R"("maxTerritorialBattleOffense": 2147483647)",
         {"gods.json", "god \"ROMAN_EMP\"", "must be at most 999, found 2147483647"}},
        {"gold limit beyond its range",
         kGodsFileName,
         R"("maxGold": 999)",
         R"("maxGold": 100000)",
         {"gods.json", "god \"ROMAN_EMP\"", "\"maxGold\" must be at most 99999"}},
        {"stone limit beyond its range",
         kGodsFileName,
         R"("maxEnhancementStoneAmount": 99)",
         R"("maxEnhancementStoneAmount": 1000)",
         {"gods.json", "god \"ROMAN_EMP\"", "must be at most 999, found 1000"}},
        {"durability beyond its range",
         kItemsFileName,
         R"("maxDurability": 5, "offense": "B", "defense": "C", "trick": "B")",
         R"("maxDurability": 100000, "offense": "B", "defense": "C", "trick": "B")",
         {"items.json", "Kopis", "maxDurability must be at most 99, found 100000"}},
        {"NUL in an item name",
         kItemsFileName,
         R"("name": "Kopis")",
         R"("name": "Ko\u0000pis")",
         {"items.json", "item \"Ko\\u0000pis\" (items[10])", "must not hold control characters"}},
        {"tab in a god's name",
         kGodsFileName,
         R"("nameJapanese": "ローマ帝国")",
         R"("nameJapanese": "ローマ\t帝国")",
         {"gods.json", "god \"ROMAN_EMP\"", "\"nameJapanese\" must not hold control characters",
          "ローマ\\u0009帝国"}},
        {"control character in an unknown value",
         kGodsFileName,
         R"("god": "NANDA")",
         R"("god": "NAN\u0001DA")",
         {"gods.json", "unknown GOD \"NAN\\u0001DA\""}},
        {"overlong name",
         kItemsFileName,
         R"("name": "Kopis")",
         "\"name\": \"" + std::string(200, 'K') + "\"",
         {"items.json", "\"name\" is 200 bytes long, more than 120"}},
    };
    for (const auto& c : cases) {
        // Restores all files before each case, so damage never adds up. In the first round it
        // merely repeats what the framework has just done.
        SetUp();
        Replace(c.file, c.from, c.to);
        // The message is checked for the expected parts and then for control characters. The
        // second check casts to unsigned char because the bytes of Japanese text are negative
        // where char is signed, and would otherwise count as below 0x20.
        const std::string message = LoadError();
        // Each part is searched for on its own, so their order and the wording between them are
        // free to change.
        for (const auto& part : c.expected) {
            EXPECT_NE(message.find(part), std::string::npos)
                << c.what << ": \"" << part << "\" not in: " << message;
        }
        // Shown as a C string anywhere, the message must come out whole.
        EXPECT_TRUE(std::none_of(message.begin(), message.end(),
                                 [](char ch) { return static_cast<unsigned char>(ch) < 0x20; }))
            << c.what << ": control character in: " << message;
    }
}

// Builds a catalogue one item over the limit. The expected message spells out 1000 and 1001, so
// changing kMaxCatalogueItems means changing the text here as well.
TEST_F(BrokenContent, TheCatalogueHasABoundedSize) {
    std::string items = R"({"items": [)";
    // The <= is deliberate: counting from 0 through the limit gives one item more than allowed.
    for (size_t i = 0; i <= kMaxCatalogueItems; ++i) {
        if (i > 0) items += ',';
        // Doubled braces come out of fmt as single ones, and the adjacent raw strings join into
        // one format string. The entries follow the rules for books, with no grades and numbered
        // names that differ, which leaves the item count as the fault to report.
        items += fmt::format(
            R"({{"name": "Book {}", "nameJPN": "本{}", "itemType": "BOOK", "originRegionID": )"
            R"("GREECE", "fromYear": -500, "toYear": 500, "maxDurability": 0, "offense": "NONE", )"
            R"("defense": "NONE", "trick": "NONE", "specialAttack": "NONE"}})",
            i, i);
    }
    Write(kItemsFileName, items + "]}");
    const std::string message = LoadError();
    EXPECT_NE(message.find("items.json: items: the catalogue holds at most 1000 items, found 1001"),
              std::string::npos)
        << message;
}

// Positions count from one. In the third line the four spaces, the brace, the key, the colon, the
// space and the value fill columns 1 to 24; the first comma is at 25 and the unexpected second one
// at 26.
TEST_F(BrokenContent, SyntaxErrorGivesLineAndColumn) {
    Write(kColumnsFileName, "{\n  \"columns\": [\n    {\"regionID\": \"EGYPT\",, }\n  ]\n}\n");
    const std::string message = LoadError();
    EXPECT_NE(message.find("columns.json:3:26: JSON syntax error"), std::string::npos) << message;
}

// Covers damage that is easier to write as a whole small file than as a replacement, and then a
// content file that is absent or is a folder.
TEST_F(BrokenContent, MissingPiecesAreNamed) {
    struct Case {
        std::string_view file;
        std::string text;
        std::string expected;
    };
    // Some texts contain more than one problem, and the expected part fixes which is reported:
    // "column" in place of "columns" counts as a missing field, while an empty god list beside
    // "godz" is reported for the unknown field. A field given twice must be refused, not settled
    // by keeping one of the values.
    const Case cases[] = {
        {kColumnsFileName,
         R"({"columns": [{"regionID": "EGYPT", "breadth": 30, "regionL": "EGYPT", "regionM": "NONE", "regionS": "NONE"}]})",
         "column \"NORTH_AFRICA_COAST\": missing"},
        {kColumnsFileName, R"({"column": []})", "missing required field \"columns\""},
        {kGodsFileName, R"({"gods": {}})", "\"gods\" must be an array, found object"},
        {kGodsFileName, R"({"gods": [], "godz": []})", "unknown field \"godz\""},
        {kItemsFileName, R"({"items": [{"name": "A", "name": "B"}]})",
         "field \"name\" appears twice"},
    };
    for (const auto& c : cases) {
        SetUp();
        Write(c.file, c.text);
        const std::string message = LoadError();
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        // Checked separately from the cause, so that a message with the right complaint but the
        // wrong file still fails.
        EXPECT_NE(message.find(c.file), std::string::npos) << message;
    }
    // The last case of the loop left a damaged items file behind; the checks below need the other
    // files intact so that only the absent one is reported.
    SetUp();
    // Also clears the name for the folder created below, which could not be made while a file of
    // that name exists.
    fs::remove(dir_ / kItemsFileName);
    EXPECT_NE(LoadError().find("items.json: cannot open the file"), std::string::npos);
    // A folder under a content file's name is not a syntax error.
    fs::create_directory(dir_ / kItemsFileName);
    const std::string folder = LoadError();
    EXPECT_NE(folder.find("items.json: is a folder, not a content file"), std::string::npos)
        << folder;
}

}  // namespace
}  // namespace talvenor::game
