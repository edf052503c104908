/*
 * Shared helpers for store tests: a table of named values at the edges of each type, a comparison
 * strict enough to prove that a store kept them, and whole-file byte reads and writes. A test
 * writes the values from ValueCases into a store, reads them back and hands both sides to
 * SameValue, which relies on SameFloat wherever floats are involved. The helpers share no state,
 * so they can be called in any order.
 */
#pragma once
#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/services/IDeviceStore.h"
#include "tests/harness/ScratchDir.h"

namespace talvenor::testing {

// A path that cannot be opened gives an empty string, the same as an empty file, so check
// existence separately where that matters.
inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces earlier content. The stream closes on return, so the caller can read the file back at
// once.
inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Float equality that tells -0 from 0 and takes any NaN for any NaN: what a store must keep.
inline bool SameFloat(float a, float b) {
    // NaN has many bit patterns, so it is settled before the bit comparison, which then separates
    // 0x80000000 (-0) from 0x00000000 (0).
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

inline bool SameValue(const engine::StoreValue& a, const engine::StoreValue& b) {
    // With equal indexes, the std::get calls below cannot throw.
    if (a.index() != b.index()) return false;
    if (auto* f = std::get_if<float>(&a)) return SameFloat(*f, std::get<float>(b));
    if (auto* fl = std::get_if<std::vector<float>>(&a)) {
        const auto& gl = std::get<std::vector<float>>(b);
        if (fl->size() != gl.size()) return false;
        for (size_t i = 0; i < fl->size(); ++i)
            if (!SameFloat((*fl)[i], gl[i])) return false;
        return true;
    }
    // Only types without floats get here, where plain equality is exact. Float lists are compared
    // above because == would call a NaN unequal to itself.
    return a == b;
}

struct ValueCase {
    std::string name;
    engine::StoreValue value;
};

// Every type at its edges. `utf8Only` leaves out strings that are not UTF-8, which only the
// device store keeps.
inline std::vector<ValueCase> ValueCases(bool utf8Only) {
    using engine::LocalDateTime;
    using Ints = std::vector<int32_t>;
    using Floats = std::vector<float>;
    using Strings = std::vector<std::string>;
    constexpr auto kIntMin = std::numeric_limits<int32_t>::min();
    constexpr auto kIntMax = std::numeric_limits<int32_t>::max();
    constexpr auto kInf = std::numeric_limits<float>::infinity();
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    // The product is cut to its low 32 bits, so the list mixes large positive and negative
    // numbers: i = 1 gives -1640531535.
    Ints many(1200);
    for (size_t i = 0; i < many.size(); ++i) many[i] = static_cast<int32_t>(i * 2654435761u);

    std::vector<ValueCase> cases = {
        {"boolTrue", true},
        {"boolFalse", false},
        {"intZero", int32_t{0}},
        {"intMin", kIntMin},
        {"intMax", kIntMax},
        {"intMinusOne", int32_t{-1}},
        {"floatZero", 0.0f},
        {"floatNegativeZero", -0.0f},
        {"floatTenth", 0.1f},
        {"floatMax", std::numeric_limits<float>::max()},
        {"floatLowest", std::numeric_limits<float>::lowest()},
        {"floatDenormal", std::numeric_limits<float>::denorm_min()},
        {"floatInf", kInf},
        {"floatMinusInf", -kInf},
        {"floatNaN", kNaN},
        {"stringEmpty", std::string()},
        {"stringJapanese", std::string("ローマ帝国 (Roman Empire) 漢")},
        {"stringEmoji", std::string("⚔️👑")},
        {"stringQuotes", std::string("it's \"quoted\" \\ back\nslash\ttab")},
        {"stringNul", std::string("a\0b", 3)},
        {"dateDefault", LocalDateTime{1900, 1, 1, 0, 0, 0}},
        {"dateLeapDay", LocalDateTime{2024, 2, 29, 23, 59, 59}},
        {"dateFirst", LocalDateTime{0, 1, 1, 0, 0, 0}},
        {"dateLast", LocalDateTime{9999, 12, 31, 23, 59, 59}},
        {"intListEmpty", Ints{}},
        {"intListEdges", Ints{kIntMin, -1, 0, 1, kIntMax}},
        {"intListLong", many},
        {"floatListEmpty", Floats{}},
        {"floatListEdges",
         Floats{-0.0f, kInf, -kInf, kNaN, std::numeric_limits<float>::denorm_min(), 0.1f, 1e30f}},
        {"stringListEmpty", Strings{}},
        {"stringListOfEmpty", Strings{"", "", ""}},
        {"stringListMixed", Strings{"ROMAN_EMP", "", "漢", std::string("x\0y", 3), "🐉"}},
    };
    if (!utf8Only) {
        // 0xff and 0xfe never occur in UTF-8, and the 0xc3 below opens a two-byte character that
        // never ends.
        cases.push_back({"stringNotUtf8", std::string("\xff\xfe\x80", 3)});
        cases.push_back({"stringListNotUtf8", Strings{std::string("\xc3", 1)}});
    }
    return cases;
}

}  // namespace talvenor::testing
