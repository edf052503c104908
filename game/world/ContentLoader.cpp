/*
 * Turns hand-written JSON into the structs the game works with and stops at the first problem with
 * a ContentError that names the file and mostly the entry. LoadGameContent and LoadTextCatalog are
 * the ways in: ParseFile builds a JSON tree, a FieldReader is laid over an object in it, the
 * loader pulls fields through the reader, and Finish() then rejects what was left unread. Readers
 * and list references point into the tree, so the tree has to outlive them. Rules that span
 * several entries, such as missing gods or overlapping land, are checked once the whole list has
 * been read.
 */
#include "game/world/ContentLoader.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace talvenor::game {
namespace {

using nlohmann::json;

// Every field a reader may meet besides the ones it consumes: authors keep remarks here.
constexpr std::string_view kNoteField = "note";

// The content is a few tens of kilobytes; anything near this is not our content.
constexpr uintmax_t kMaxFileBytes = 4u << 20;

// Text from a content file as it appears in a message: control characters (a NUL would end the
// message early wherever it is shown as a C string) are written as escapes.
std::string Shown(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto u = static_cast<unsigned char>(ch);
        if (u < 0x20 || u == 0x7F)
            out += fmt::format("\\u{:04X}", u);
        else
            out += ch;
    }
    return out;
}

// Tests the same byte range that Shown() escapes, so a text refused here is displayed with its
// offending bytes visible.
bool HasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char ch) {
        const auto u = static_cast<unsigned char>(ch);
        return u < 0x20 || u == 0x7F;
    });
}

// Where the parser is, as a path like columns[3].breadth, for errors the JSON library reports
// without a position (a number too large for any type).
class ParsePath {
  public:
    // Has to see the parser's events in order, none left out. In {"columns": [{...}, {"breadth":
    // 1e999}]} the first object's end raises the array index to 1 and the key event stores
    // "breadth", so when the number fails Text() gives columns[1].breadth.
    void Event(nlohmann::json::parse_event_t event, const nlohmann::json& parsed) {
        using E = nlohmann::json::parse_event_t;
        switch (event) {
            case E::object_start:
                frames_.push_back({false, 0, {}});
                break;
            case E::array_start:
                frames_.push_back({true, 0, {}});
                break;
            case E::key:
                if (!frames_.empty()) frames_.back().key = parsed.get<std::string>();
                break;
            case E::object_end:
            case E::array_end:
                // The closed container is popped before the count goes up, so the increment
                // reaches the array around it and not the container itself.
                if (!frames_.empty()) frames_.pop_back();
                ElementDone();
                break;
            case E::value:
                ElementDone();
                break;
        }
    }

    std::string Text() const {
        std::string out;
        for (const Frame& f : frames_) {
            if (f.array) {
                out += fmt::format("[{}]", f.index);
            } else if (!f.key.empty()) {
                if (!out.empty()) out += '.';
                out += Shown(f.key);
            }
        }
        // No frames, or an object whose first key has not come yet, leaves the path empty.
        return out.empty() ? "top level" : out;
    }

  private:
    // One open object or array. index is meaningful for arrays and key for objects; a key stays
    // until the next key of the same object replaces it.
    struct Frame {
        bool array;
        size_t index;
        std::string key;
    };
    // Counts finished elements, so index is the position of the element being parsed now. Values
    // inside an object change nothing, because there the key marks the place.
    void ElementDone() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    }
    std::vector<Frame> frames_;
};

// Being noreturn, it lets callers use a value straight after the check that guards it, as Enum()
// does when it dereferences its optional.
[[noreturn]] void FailAt(const std::string& file, const std::string& entry,
                         const std::string& problem) {
    throw ContentError(fmt::format("{}: {}: {}", file, entry, problem));
}

// Separates whole numbers from fractions, which the library both calls "number". The integer test
// has to come first, since is_number() is true for integers too.
std::string TypeName(const json& v) {
    if (v.is_number_integer()) return "integer";
    if (v.is_number()) return "number";
    return v.type_name();
}

// Line and column (both from 1) of a byte offset, for syntax errors.
std::pair<size_t, size_t> LineAndColumn(const std::string& text, size_t byte) {
    size_t line = 1;
    size_t column = 1;
    const size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

json ParseFile(const std::filesystem::path& path) {
    const std::string file = path.string();
    std::error_code ec;
    // The type is tested before opening because on some platforms a folder opens as a stream and
    // fails only when read. A missing file passes both tests and is reported by the failed open
    // below.
    const auto type = std::filesystem::status(path, ec).type();
    if (type == std::filesystem::file_type::directory)
        throw ContentError(fmt::format("{}: is a folder, not a content file", file));
    if (type != std::filesystem::file_type::regular &&
        type != std::filesystem::file_type::not_found)
        throw ContentError(fmt::format("{}: is not a regular file", file));
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(fmt::format("{}: cannot open the file", file));
    // Checked before the contents are read, so an oversized file never reaches memory. The limit
    // is 4 * 1,048,576 = 4,194,304 bytes, and a file of exactly that size is accepted. If the size
    // cannot be determined, the check is skipped.
    if (const auto size = std::filesystem::file_size(path, ec); !ec && size > kMaxFileBytes)
        throw ContentError(
            fmt::format("{}: the file is {} bytes, more than the {} a content file "
                        "may have",
                        file, size, kMaxFileBytes));
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();

    // nlohmann keeps the last of two equal keys; in hand-written content that is a typo that
    // would silently drop a value, so it is refused.
    std::vector<std::set<std::string>> keysPerObject;
    // Declared outside the try block so that the handlers can still ask how far the parser had got
    // when it threw.
    ParsePath where;
    // The parser calls this for each event. keysPerObject is a stack with one set per open object,
    // so "name" may occur in each item but not twice in the same one. The path is updated first,
    // which makes the reported path end in the repeated key.
    auto refuseDuplicateKeys = [&](int /*depth*/, json::parse_event_t event, json& parsed) {
        where.Event(event, parsed);
        if (event == json::parse_event_t::object_start) {
            keysPerObject.emplace_back();
        } else if (event == json::parse_event_t::object_end) {
            if (!keysPerObject.empty()) keysPerObject.pop_back();
        } else if (event == json::parse_event_t::key && !keysPerObject.empty()) {
            const auto key = parsed.get<std::string>();
            if (!keysPerObject.back().insert(key).second) {
                throw ContentError(fmt::format("{}: {}: field \"{}\" appears twice in one object",
                                               file, where.Text(), Shown(key)));
            }
        }
        // True keeps the value; false would drop it from the resulting tree.
        return true;
    };
    try {
        return json::parse(text, refuseDuplicateKeys);
    } catch (const json::parse_error& e) {
        const auto [line, column] = LineAndColumn(text, e.byte);
        std::string detail = e.what();
        // Drop the library's own "[json.exception...] parse error at line, column:" prefix.
        if (const auto at = detail.find("column"); at != std::string::npos) {
            if (const auto colon = detail.find(": ", at); colon != std::string::npos) {
                detail = detail.substr(colon + 2);
            }
        }
        throw ContentError(
            fmt::format("{}:{}:{}: JSON syntax error: {}", file, line, column, Shown(detail)));
    } catch (const json::out_of_range&) {
        // The only one the parser raises: a number beyond what a double holds.
        throw ContentError(
            fmt::format("{}: {}: the number is too large for any field", file, where.Text()));
    } catch (const json::exception& e) {
        throw ContentError(
            fmt::format("{}: {}: cannot be read ({})", file, where.Text(), Shown(e.what())));
    }
}

// Reads the fields of one JSON object and reports problems against its entry. Finish() refuses
// fields that nothing read, so a misspelt optional field is caught instead of ignored.
class FieldReader {
  public:
    // The object is kept by reference, so the JSON value must outlive the reader; a temporary must
    // not be passed. Refusing non-objects here lets the other methods look up keys without testing
    // the type again.
    FieldReader(const json& object, std::string file, std::string entry)
        : object_(object), file_(std::move(file)), entry_(std::move(entry)) {
        if (!object_.is_object()) {
            FailAt(file_, entry_, fmt::format("expected an object, found {}", TypeName(object_)));
        }
    }

    const std::string& Entry() const { return entry_; }
    [[noreturn]] void Fail(const std::string& problem) const { FailAt(file_, entry_, problem); }

    // Does not mark the field as read. Code that finds an optional field this way must also read
    // it, or Finish() will call it unknown.
    bool Has(std::string_view key) const { return object_.contains(key); }

    // Marks the key as read and returns a reference into the tree. A field set to null counts as
    // present, so it gets past this point and fails the caller's type check as "found null".
    const json& Required(std::string_view key) {
        const auto it = object_.find(key);
        if (it == object_.end()) Fail(fmt::format("missing required field \"{}\"", key));
        used_.insert(std::string(key));
        return *it;
    }

    // Accepts whole-number literals only: 5.0 is stored as a float and refused. So is a literal
    // too long for 64 bits, because the library falls back to a float for it.
    int32_t Int(std::string_view key) {
        const json& v = Required(key);
        if (!v.is_number_integer()) Fail(WrongType(key, "an integer", v));
        // Large unsigned values are caught before the signed conversion below. Otherwise
        // 18446744073709551615 would turn into -1 and pass as a valid int32_t.
        if (v.is_number_unsigned() &&
            v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            Fail(fmt::format("field \"{}\" is out of range: {}", key, v.dump()));
        const auto wide = v.get<int64_t>();
        if (wide < std::numeric_limits<int32_t>::min() ||
            wide > std::numeric_limits<int32_t>::max()) {
            Fail(fmt::format("field \"{}\" is out of range: {}", key, wide));
        }
        return static_cast<int32_t>(wide);
    }

    // Integers are welcome too, so 3 and 3.0 read alike. No range is checked here; a caller that
    // needs one, such as BaseValue(), tests the result.
    float Number(std::string_view key) {
        const json& v = Required(key);
        if (!v.is_number()) Fail(WrongType(key, "a number", v));
        return v.get<float>();
    }

    std::string String(std::string_view key) {
        const json& v = Required(key);
        if (!v.is_string()) Fail(WrongType(key, "a string", v));
        return v.get<std::string>();
    }

    std::string NonEmptyString(std::string_view key) {
        std::string s = String(key);
        if (s.empty()) Fail(fmt::format("field \"{}\" must not be empty", key));
        return s;
    }

    // A name shown to the player or kept in saves: no control characters, a bounded length.
    std::string Name(std::string_view key) {
        std::string s = NonEmptyString(key);
        if (HasControlCharacter(s))
            Fail(fmt::format("field \"{}\" must not hold control characters, found \"{}\"", key,
                             Shown(s)));
        if (s.size() > kMaxNameBytes)
            Fail(fmt::format("field \"{}\" is {} bytes long, more than {}", key, s.size(),
                             kMaxNameBytes));
        return s;
    }
    // Counted in bytes, not characters. Common Japanese characters take three bytes in UTF-8, so
    // the limit leaves room for about 40 of them.
    static constexpr size_t kMaxNameBytes = 120;

    const json& Array(std::string_view key) {
        const json& v = Required(key);
        if (!v.is_array()) Fail(WrongType(key, "an array", v));
        return v;
    }

    // Matches the text against the names known to EnumFromName. Numbers are refused even if they
    // equal a member's value, so content does not depend on how the enum is numbered.
    template <typename E>
    E Enum(std::string_view key) {
        const json& v = Required(key);
        if (!v.is_string()) {
            Fail(WrongType(key, fmt::format("a {} member name", EnumTypeName<E>()), v));
        }
        const auto name = v.get<std::string>();
        const auto value = EnumFromName<E>(name);
        if (!value) {
            Fail(fmt::format("field \"{}\": unknown {} \"{}\"", key, EnumTypeName<E>(),
                             Shown(name)));
        }
        return *value;
    }

    // The fallback stands in for an absent field only. A field that is present but misspelt or of
    // the wrong type still fails.
    template <typename E>
    E OptionalEnum(std::string_view key, E fallback) {
        return Has(key) ? Enum<E>(key) : fallback;
    }

    // REGION_ID also has members that are not columns, so a valid member name is not enough here.
    REGION_ID Column(std::string_view key) {
        const REGION_ID rid = Enum<REGION_ID>(key);
        if (!IsRegionColumn(rid)) Fail(fmt::format("field \"{}\" must name a column", key));
        return rid;
    }

    // Call it after the last field has been read, since whatever is unread by then is refused. It
    // looks at this object's own fields; a nested object needs its own reader and its own
    // Finish(). The note field may hold any type.
    void Finish() const {
        for (const auto& [key, value] : object_.items()) {
            if (key != kNoteField && !used_.contains(key)) {
                Fail(fmt::format("unknown field \"{}\"", Shown(key)));
            }
        }
    }

  private:
    static std::string WrongType(std::string_view key, std::string_view expected, const json& v) {
        return fmt::format("field \"{}\" must be {}, found {}", key, expected, TypeName(v));
    }

    const json& object_;
    std::string file_;
    std::string entry_;
    std::set<std::string> used_;
};

// The top-level object of a content file holds exactly one array under listKey.
const json& TopLevelArray(const json& root, const std::string& file, std::string_view listKey) {
    // The returned list is a reference into root, not into the reader, so it stays usable after
    // the reader is gone, for as long as the caller keeps root.
    FieldReader top(root, file, "top level");
    const json& list = top.Array(listKey);
    top.Finish();
    return list;
}

// A label for entry index of list, using its name field when that is readable.
std::string EntryLabel(std::string_view kind, std::string_view listKey, size_t index,
                       const json& entry, std::string_view nameKey) {
    // Runs before the entry has been checked, so it must cope with anything. A readable name gives
    // item "Lamp" (items[4]); a missing name, a name that is not a string or an entry that is not
    // an object gives item items[4].
    if (entry.is_object()) {
        const auto it = entry.find(nameKey);
        if (it != entry.end() && it->is_string()) {
            return fmt::format("{} \"{}\" ({}[{}])", kind, Shown(it->get<std::string>()), listKey,
                               index);
        }
    }
    return fmt::format("{} {}[{}]", kind, listKey, index);
}

// Both ends may lie on the table's limits, and equal years are allowed, which makes a span of a
// single year.
void CheckYears(FieldReader& r, int32_t fromYear, int32_t toYear) {
    if (!IsYearInTable(fromYear) || !IsYearInTable(toYear)) {
        r.Fail(fmt::format("years {}..{} lie outside the table ({}..{})", fromYear, toYear,
                           kFirstYear, kLastYear));
    }
    if (fromYear > toYear) {
        r.Fail(fmt::format("fromYear {} is after toYear {}", fromYear, toYear));
    }
}

// ---------------------------------------------------------------------------------------------

std::vector<ColumnContent> LoadColumns(const std::filesystem::path& path) {
    const std::string file = path.string();
    const json root = ParseFile(path);
    const json& list = TopLevelArray(root, file, "columns");

    // Keyed by column so that a second entry for the same one is noticed and the result can be put
    // in a fixed order afterwards.
    std::map<REGION_ID, ColumnContent> byId;
    for (size_t i = 0; i < list.size(); ++i) {
        FieldReader r(list[i], file, EntryLabel("column", "columns", i, list[i], "regionID"));
        ColumnContent c;
        c.regionID = r.Column("regionID");
        c.breadth = r.Int("breadth");
        if (c.breadth > kMaxBreadth)
            r.Fail(fmt::format("breadth must be at most {}, found {}", kMaxBreadth, c.breadth));
        c.regionL = r.Enum<REGION>("regionL");
        c.regionM = r.Enum<REGION>("regionM");
        c.regionS = r.Enum<REGION>("regionS");
        r.Finish();
        if (c.breadth <= 0) {
            r.Fail(fmt::format("breadth must be greater than 0, found {}", c.breadth));
        }
        // The large area chooses a god's music and the names of gods founded there.
        if (c.regionL == REGION::NONE) r.Fail("regionL must name a large area");
        if (!byId.emplace(c.regionID, c).second) r.Fail("the column is listed twice");
    }
    // The result follows kRegionIdOrderList, whatever order the file uses, and a column from that
    // list that the file lacks is an error.
    std::vector<ColumnContent> columns;
    for (const REGION_ID rid : kRegionIdOrderList) {
        const auto it = byId.find(rid);
        if (it == byId.end()) FailAt(file, fmt::format("column \"{}\"", ToName(rid)), "missing");
        columns.push_back(it->second);
    }
    return columns;
}

engine::Color ParseColor(FieldReader& r, std::string_view key) {
    const std::string text = r.String(key);
    // The length is tested first, so an empty text never reaches text[0]. The cast is needed
    // because isxdigit is undefined for negative char values, which UTF-8 bytes can be.
    const bool wellFormed = text.size() == 7 && text[0] == '#' &&
                            std::all_of(text.begin() + 1, text.end(), [](char ch) {
                                return std::isxdigit(static_cast<unsigned char>(ch));
                            });
    if (!wellFormed) {
        r.Fail(fmt::format("field \"{}\" must be a colour like \"#1A2B3C\", found \"{}\"", key,
                           Shown(text)));
    }
    // Reads two hex digits: "#1A2B3C" gives 26 at position 1, 43 at 3 and 60 at 5. The format
    // check above guarantees hex digits, so stoi cannot throw.
    const auto channel = [&](size_t at) {
        return static_cast<uint8_t>(std::stoi(text.substr(at, 2), nullptr, 16));
    };
    const uint8_t red = channel(1), green = channel(3), blue = channel(5);
    // Pure black marks a dead god whose colour has been lent to a founded god.
    if (red == 0 && green == 0 && blue == 0)
        r.Fail(fmt::format("field \"{}\" must not be pure black", key));
    return engine::Color::FromRGBA8(red, green, blue);
}

float BaseValue(FieldReader& r, std::string_view key) {
    // Grade S raises every base value to 6 and grade D lowers it to 0; an authored base value
    // outside that span would rank a god beyond the grades.
    const float v = r.Number(key);
    if (v < 0 || v > 6) r.Fail(fmt::format("field \"{}\" must lie within 0..6, found {}", key, v));
    return v;
}

// Accepts 1 up to and including highest.
int32_t Maximum(FieldReader& r, std::string_view key, int32_t highest) {
    const int32_t v = r.Int(key);
    if (v <= 0) r.Fail(fmt::format("field \"{}\" must be greater than 0, found {}", key, v));
    if (v > highest)
        r.Fail(fmt::format("field \"{}\" must be at most {}, found {}", key, highest, v));
    return v;
}

// Origin as the game recomputes it: the last rectangle in the origin column has to hold the
// god's earliest year, or the game would silently move the origin elsewhere.
void CheckOrigin(FieldReader& r, const GodContent& g) {
    // Territory order in the file matters, because a later rectangle in the origin column replaces
    // an earlier one. With 100..200 followed by 50..80, both in that column, the last one starts
    // at the earliest year, 50, and passes. Swapped, the last one starts at 100, after 50, and the
    // god is refused.
    int32_t earliest = std::numeric_limits<int32_t>::max();
    const TerritoryContent* lastInOrigin = nullptr;
    for (const auto& t : g.territory) {
        earliest = std::min(earliest, t.fromYear);
        if (t.occupiedRegionID == g.originRegionID) lastInOrigin = &t;
    }
    if (lastInOrigin == nullptr || lastInOrigin->fromYear > earliest ||
        lastInOrigin->toYear < earliest) {
        r.Fail(fmt::format("originRegionID {} does not hold the earliest year {} of the territory",
                           ToName(g.originRegionID), earliest));
    }
}

struct OwnedRect {
    TerritoryContent rect;
    std::string label;  // entry and territory index, for messages
};

void CheckNoOverlap(const std::string& file, const std::vector<OwnedRect>& rects) {
    // Holds pointers into rects, which therefore must not change while this runs. Grouping by
    // column means that rectangles in different columns are never compared.
    std::map<REGION_ID, std::vector<const OwnedRect*>> byColumn;
    for (const auto& r : rects) byColumn[r.rect.occupiedRegionID].push_back(&r);
    for (auto& [rid, list] : byColumn) {
        // Stable, so of two rectangles with the same start the one listed later in the file is the
        // one reported.
        std::stable_sort(list.begin(), list.end(), [](const OwnedRect* a, const OwnedRect* b) {
            return a->rect.fromYear < b->rect.fromYear;
        });
        // Sorted by start: a rectangle overlaps an earlier one exactly when it starts no later
        // than the latest end seen so far.
        const OwnedRect* latest = list.front();
        for (size_t i = 1; i < list.size(); ++i) {
            const OwnedRect& b = *list[i];
            // Years are inclusive at both ends, so 100..200 and 200..300 clash while 201..300
            // fits. With 100..200, 201..250 and 240..300, the first pair passes, latest becomes
            // 201..250, and 250 >= 240 refuses the third.
            if (latest->rect.toYear >= b.rect.fromYear) {
                const OwnedRect& a = *latest;
                FailAt(file, b.label,
                       fmt::format("{} {}..{} overlaps {} ({} {}..{})", ToName(rid),
                                   b.rect.fromYear, b.rect.toYear, a.label, ToName(rid),
                                   a.rect.fromYear, a.rect.toYear));
            }
            if (b.rect.toYear > latest->rect.toYear) latest = &b;
        }
    }
}

std::vector<GodContent> LoadGods(const std::filesystem::path& path) {
    const std::string file = path.string();
    const json root = ParseFile(path);
    const json& list = TopLevelArray(root, file, "gods");

    std::vector<GodContent> gods;
    // Used twice: during the loop it catches a repeated god and gives the index of the first
    // entry, and after the loop it shows which gods never appeared.
    std::map<GOD, size_t> seen;
    // Collects the land of all gods, because an overlap can lie between two gods as well as within
    // one.
    std::vector<OwnedRect> allRects;
    for (size_t i = 0; i < list.size(); ++i) {
        FieldReader r(list[i], file, EntryLabel("god", "gods", i, list[i], "god"));
        GodContent g;
        g.god = r.Enum<GOD>("god");
        if (g.god == GOD::NONE) r.Fail("field \"god\" must not be NONE");
        if (const auto [it, fresh] = seen.emplace(g.god, i); !fresh) {
            r.Fail(fmt::format("the god is listed twice (first at gods[{}])", it->second));
        }
        g.nameJapanese = r.Name("nameJapanese");
        g.nameEnglish = r.Name("nameEnglish");
        // The short names are optional; without them the members keep their defaults. If present,
        // they obey the same rules as the full names.
        if (r.Has("shortNameJapanese")) g.shortNameJapanese = r.Name("shortNameJapanese");
        if (r.Has("shortNameEnglish")) g.shortNameEnglish = r.Name("shortNameEnglish");
        g.color = ParseColor(r, "color");
        g.imageGod = r.Enum<GOD>("imageGod");
        if (g.imageGod == GOD::NONE) r.Fail("field \"imageGod\" must name a portrait");
        // Read as a plain enum member and not with Column(), because a created-god slot may name
        // something other than a column. Historical gods are held to a column further down, once
        // the kind of god is known.
        g.originRegionID = r.Enum<REGION_ID>("originRegionID");
        g.mainBGM = r.Enum<BGM>("mainBGM");
        g.baseTerrBattle = BaseValue(r, "baseTerrBattle");
        g.baseChrnBattle = BaseValue(r, "baseChrnBattle");
        g.baseIntellect = BaseValue(r, "baseIntellect");
        g.baseSpeed = BaseValue(r, "baseSpeed");
        g.maxTerritorialBattleOffense =
            Maximum(r, "maxTerritorialBattleOffense", kMaxParameterLimit);
        g.maxChronicalBattleOffense = Maximum(r, "maxChronicalBattleOffense", kMaxParameterLimit);
        g.maxIntellect = Maximum(r, "maxIntellect", kMaxParameterLimit);
        g.maxSpeed = Maximum(r, "maxSpeed", kMaxParameterLimit);
        g.maxHeart = Maximum(r, "maxHeart", kMaxHeartLimit);
        g.maxGold = Maximum(r, "maxGold", kMaxGoldLimit);
        g.maxEnhancementStoneAmount = Maximum(r, "maxEnhancementStoneAmount", kMaxStoneLimit);

        // The array is required even for a created-god slot, which has to write it out empty.
        const json& territory = r.Array("territory");
        if (territory.size() > kMaxTerritoryRectangles)
            r.Fail(fmt::format("a god starts with at most {} rectangles, found {}",
                               kMaxTerritoryRectangles, territory.size()));
        for (size_t k = 0; k < territory.size(); ++k) {
            // Builds on the god's own label, so a message names the god, its index and the
            // rectangle's index.
            const std::string label = fmt::format("{} territory[{}]", r.Entry(), k);
            FieldReader tr(territory[k], file, label);
            TerritoryContent t;
            t.occupiedRegionID = tr.Column("occupiedRegionID");
            t.fromYear = tr.Int("fromYear");
            t.toYear = tr.Int("toYear");
            tr.Finish();
            CheckYears(tr, t.fromYear, t.toYear);
            g.territory.push_back(t);
            allRects.push_back({t, label});
        }
        r.Finish();

        // Slots are free (dead) at the start and get their land when a god is founded there.
        if (IsCreatedGodSlot(g.god)) {
            if (!g.territory.empty()) r.Fail("a created-god slot starts without territory");
        } else {
            // An empty territory is refused before CheckOrigin(), which would otherwise report a
            // meaningless earliest year.
            if (g.territory.empty()) r.Fail("a historical god needs a starting territory");
            if (!IsRegionColumn(g.originRegionID))
                r.Fail("field \"originRegionID\" must name a column");
            CheckOrigin(r, g);
        }
        gods.push_back(std::move(g));
    }
    // Goes through the enum and not the file, so adding a member to GOD makes the content invalid
    // until the file lists it, created-god slots included.
    for (const auto& e : EnumTraits<GOD>::entries) {
        if (e.value != GOD::NONE && !seen.contains(e.value)) {
            FailAt(file, fmt::format("god \"{}\"", e.name), "missing");
        }
    }
    CheckNoOverlap(file, allRects);
    return gods;
}

bool SafeAsKey(const std::string& name) {
    // The English name is part of a stored file name and of transfer-file keys.
    return std::none_of(name.begin(), name.end(), [](char ch) {
        const auto u = static_cast<unsigned char>(ch);
        return u < 0x20 || ch == '/' || ch == '\\';
    });
}

std::vector<ItemContent> LoadItems(const std::filesystem::path& path) {
    const std::string file = path.string();
    const json root = ParseFile(path);
    const json& list = TopLevelArray(root, file, "items");
    if (list.size() > kMaxCatalogueItems)
        FailAt(file, "items",
               fmt::format("the catalogue holds at most {} items, found {}", kMaxCatalogueItems,
                           list.size()));

    std::vector<ItemContent> items;
    // Maps a name to the index of the item that claimed it. The loop fills it with current names;
    // former names join in the pass after it.
    std::map<std::string, size_t> seen;
    for (size_t i = 0; i < list.size(); ++i) {
        FieldReader r(list[i], file, EntryLabel("item", "items", i, list[i], "name"));
        ItemContent it;
        it.name = r.Name("name");
        if (!SafeAsKey(it.name))
            r.Fail("field \"name\" must not hold slashes or control characters");
        if (const auto [at, fresh] = seen.emplace(it.name, i); !fresh) {
            r.Fail(fmt::format("duplicate name, first used by items[{}]", at->second));
        }
        it.nameJPN = r.Name("nameJPN");
        it.itemType = r.Enum<ITEM_TYPE>("itemType");
        it.originRegionID = r.Column("originRegionID");
        it.fromYear = r.Int("fromYear");
        it.toYear = r.Int("toYear");
        it.maxDurability = r.Int("maxDurability");
        it.offense = r.Enum<GRADE>("offense");
        it.defense = r.Enum<GRADE>("defense");
        it.trick = r.Enum<GRADE>("trick");
        it.specialAttack = r.Enum<SPECIAL_ATTACK>("specialAttack");
        it.ownerGod = r.OptionalEnum<GOD>("ownerGod", GOD::NONE);
        if (r.Has("formerNames")) {
            // Former names go through the checks here and not through Name(), because they are
            // plain array elements without a field of their own.
            for (const json& former : r.Array("formerNames")) {
                if (!former.is_string() || former.get<std::string>().empty())
                    r.Fail("field \"formerNames\" must hold non-empty strings");
                const std::string old = former.get<std::string>();
                if (!SafeAsKey(old) || old.size() > FieldReader::kMaxNameBytes)
                    r.Fail(fmt::format("former name \"{}\" is not usable as a stored name",
                                       Shown(old)));
                it.formerNames.push_back(old);
            }
        }
        r.Finish();
        CheckYears(r, it.fromYear, it.toYear);

        // True as soon as one grade is set. A sword needs all three, a book none, so a partly
        // graded item fits neither type.
        const bool graded =
            it.offense != GRADE::NONE || it.defense != GRADE::NONE || it.trick != GRADE::NONE;
        if (it.itemType == ITEM_TYPE::WEAPON) {
            if (it.offense == GRADE::NONE || it.defense == GRADE::NONE || it.trick == GRADE::NONE) {
                r.Fail("a sword needs offense, defense and trick grades from S to D");
            }
            if (it.maxDurability < 1) {
                r.Fail(fmt::format("a sword needs maxDurability of at least 1, found {}",
                                   it.maxDurability));
            }
            if (it.maxDurability > kMaxDurabilityLimit) {
                r.Fail(fmt::format("maxDurability must be at most {}, found {}",
                                   kMaxDurabilityLimit, it.maxDurability));
            }
        } else if (it.itemType == ITEM_TYPE::BOOK) {
            // Ungraded books stay out of the automatic sword choice.
            if (graded || it.specialAttack != SPECIAL_ATTACK::NONE) {
                r.Fail("a book carries no grades and no special attack (all NONE)");
            }
            // Zero is allowed for a book, while a sword needs at least 1.
            if (it.maxDurability < 0) {
                r.Fail(
                    fmt::format("maxDurability must not be negative, found {}", it.maxDurability));
            }
            if (it.maxDurability > kMaxDurabilityLimit) {
                r.Fail(fmt::format("maxDurability must be at most {}, found {}",
                                   kMaxDurabilityLimit, it.maxDurability));
            }
        } else {
            r.Fail(fmt::format("field \"itemType\" must be WEAPON or BOOK, found {}",
                               ToName(it.itemType)));
        }
        items.push_back(std::move(it));
    }
    // A stored record must belong to one item only, or loading a save would hand it to two.
    for (size_t i = 0; i < items.size(); ++i) {
        // A separate pass, because the current names must all be known first. If items[0] once had
        // the name that items[5] bears now, the clash would go unnoticed while reading items[0].
        // An item that lists its own current name, or the same former name twice, is refused as
        // well.
        for (const std::string& old : items[i].formerNames) {
            if (const auto [at, fresh] = seen.emplace(old, i); !fresh) {
                // items and list share their indices, since each pass of the loop above adds
                // exactly one item or throws.
                FailAt(file, EntryLabel("item", "items", i, list[i], "name"),
                       fmt::format("former name \"{}\" is already used by items[{}]", Shown(old),
                                   at->second));
            }
        }
    }
    return items;
}

}  // namespace

// Returns null if the column is absent. The pointer leads into the columns vector, so it is valid
// only while that vector is neither changed nor destroyed; the same holds for FindGod() and
// FindItem() with their vectors.
const ColumnContent* GameContent::FindColumn(REGION_ID rid) const {
    const auto it = std::find_if(columns.begin(), columns.end(),
                                 [rid](const ColumnContent& c) { return c.regionID == rid; });
    return it == columns.end() ? nullptr : &*it;
}

const GodContent* GameContent::FindGod(GOD god) const {
    const auto it =
        std::find_if(gods.begin(), gods.end(), [god](const GodContent& g) { return g.god == god; });
    return it == gods.end() ? nullptr : &*it;
}

// Compares current names only. A name found in formerNames does not match here.
const ItemContent* GameContent::FindItem(std::string_view name) const {
    const auto it = std::find_if(items.begin(), items.end(),
                                 [name](const ItemContent& i) { return i.name == name; });
    return it == items.end() ? nullptr : &*it;
}

namespace {

// Both languages are required and neither may be empty, so a text cannot exist in one language
// alone.
LocalText ReadLocalText(const json& value, const std::string& file, const std::string& entry) {
    FieldReader r(value, file, entry);
    LocalText text;
    text.ja = r.NonEmptyString("ja");
    text.en = r.NonEmptyString("en");
    r.Finish();
    return text;
}

void LoadFrontDoor(const std::filesystem::path& path, GameContent& content) {
    const std::string file = path.string();
    const json root = ParseFile(path);
    FieldReader top(root, file, "top level");
    content.introduction = ReadLocalText(top.Required("introduction"), file, "introduction");
    // The title shows the introduction a line at a time, each line up to its "\n": text after
    // the last one would never be shown, so it is refused rather than dropped.
    for (const auto& [lang, text] :
         {std::pair{"ja", &content.introduction.ja}, std::pair{"en", &content.introduction.en}}) {
        // back() needs a non-empty string, which ReadLocalText() has already ensured.
        if (text->back() != '\n')
            FailAt(file, "introduction",
                   fmt::format("the \"{}\" text must end with a line break (\\n), or its last "
                               "line would never be shown",
                               lang));
    }
    const json& texts = top.Required("texts");
    if (!texts.is_object())
        FailAt(file, "top level",
               fmt::format("field \"texts\" must be an object, found {}", TypeName(texts)));
    // The keys are free here, and an empty object is accepted. Unlike in LoadTextCatalog(), a
    // "note" among these texts is not skipped: it is read as a text and needs "ja" and "en".
    for (const auto& [key, value] : texts.items())
        content.frontTexts.emplace(key, ReadLocalText(value, file, "texts." + key));
    top.Finish();
}

}  // namespace

const std::string& GameContent::Text(std::string_view key, bool japanese) const {
    const auto it = frontTexts.find(key);
    if (it != frontTexts.end()) return it->second.In(japanese);
    static std::map<std::string, std::string, std::less<>> missing;
    engine::Log::Error(fmt::format("No text under the key \"{}\" in {}", key, kFrontDoorFileName));
    return missing.emplace(std::string(key), std::string(key)).first->second;
}

// The first failing loader throws, so a caller gets complete content or none. The loaders do not
// depend on each other's results; their order decides which file's problem is reported first.
GameContent LoadGameContent(const std::filesystem::path& dir) {
    GameContent content;
    content.columns = LoadColumns(dir / kColumnsFileName);
    content.gods = LoadGods(dir / kGodsFileName);
    content.items = LoadItems(dir / kItemsFileName);
    LoadFrontDoor(dir / kFrontDoorFileName, content);
    return content;
}

// ---- Fixed texts: content/texts/<subsystem>.json ----

namespace {

bool IsKeyName(std::string_view key) {
    // Dots separate parts, and no part may be empty: "menu.start" passes, while "", ".start",
    // "start." and "menu..start" do not.
    if (key.empty() || key.front() == '.' || key.back() == '.') return false;
    for (const char c : key) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '.';
        if (!ok) return false;
    }
    return key.find("..") == std::string_view::npos;
}

// The argument numbers a text fills in ({0}, {1}...); fails on any other use of a brace, so a
// text that fmt would refuse is refused here, at load, with its entry named.
std::set<int> Placeholders(const std::string& text, const std::string& file,
                           const std::string& entry, const char* language) {
    // A set, so order and repetition do not count: "{0} of {1}" and "{1}: {0}, {0}" both give {0,
    // 1}. "{{0}}" gives the empty set, because each doubled brace is skipped as a pair and the 0
    // is ordinary text.
    std::set<int> used;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
            ++i;  // "{{" and "}}" stand for one brace
            continue;
        }
        if (c == '}') FailAt(file, entry, fmt::format("\"{}\": a lone '}}'", language));
        if (c != '{') continue;
        const size_t close = text.find('}', i);
        // A brace that is never closed yields an empty inside and so fails the next test, which is
        // why close is a real position below.
        const std::string inside =
            close == std::string::npos ? "" : text.substr(i + 1, close - i - 1);
        // One or two digits, so 0 to 99. Names, format specifications such as {0:>3} and automatic
        // numbering with {} are refused.
        if (inside.empty() || inside.size() > 2 ||
            inside.find_first_not_of("0123456789") != std::string::npos) {
            FailAt(file, entry,
                   fmt::format("\"{}\": a placeholder is {{0}}, {{1}}, ... (write {{{{ for a "
                               "brace)",
                               language));
        }
        used.insert(std::stoi(inside));
        // Continues after the closing brace, which would otherwise be taken for a lone one.
        i = close;
    }
    return used;
}

}  // namespace

TextCatalog LoadTextCatalog(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    if (!fs::is_directory(dir))
        throw ContentError(fmt::format("{}: the folder of texts is missing", dir.string()));
    std::vector<fs::path> files;
    // Looks at this folder only, not at folders inside it, and passes over files with another
    // extension.
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // A directory is listed in no particular order. Sorting makes the loading order, and with it
    // the first problem reported, the same on each run.
    std::sort(files.begin(), files.end());

    TextCatalog catalog;
    for (const fs::path& path : files) {
        const std::string file = path.string();
        const std::string subsystem = path.stem().string();
        // A dot in the file name would make entries ambiguous: key "c" in a.b.json and key "b.c"
        // in a.json would both become "a.b.c".
        if (!IsKeyName(subsystem) || subsystem.find('.') != std::string::npos)
            FailAt(file, subsystem,
                   "a texts file is named after its subsystem: letters, digits, _");
        const json doc = ParseFile(path);
        if (!doc.is_object())
            FailAt(file, subsystem,
                   fmt::format("expected an object of texts by key, found {}", TypeName(doc)));
        for (const auto& [key, value] : doc.items()) {
            // Skipped before any check, so a remark may be of any type and never becomes a text.
            if (key == kNoteField) continue;
            const std::string entry = subsystem + "." + key;
            if (!IsKeyName(key))
                FailAt(file, entry, "a key is made of letters, digits, '_' and '.'");
            FieldReader r(value, file, entry);
            // Braced initialisers are evaluated from left to right, so if both languages are
            // missing, "ja" is the one reported.
            BilingualText text{r.NonEmptyString("ja"), r.NonEmptyString("en")};
            r.Finish();
            // The same numbers must occur in both languages, though their order may differ to suit
            // the grammar. A number present in one alone would mean that a value is shown to some
            // players and not to others.
            if (Placeholders(text.ja, file, entry, "ja") !=
                Placeholders(text.en, file, entry, "en"))
                FailAt(file, entry, "\"ja\" and \"en\" must fill in the same placeholders");
            catalog.Add(entry, std::move(text));
        }
    }
    return catalog;
}

}  // namespace talvenor::game
