/*
 * Tests a key-value store that saves itself as one JSON document with a format name, a version,
 * typed values and a checksum. Good documents must come back value for value and byte for byte,
 * whatever order the keys were written in. Documents that are damaged, foreign or too new must be
 * refused with the right status code while the store keeps what it held. Most tests start from
 * Filled or from small documents built by Document and Entry, which Sealed gives a valid checksum
 * so that the rule behind it is the one tested. LogCapture objects count the logged errors or keep
 * expected ones quiet.
 */
#include "platform/store/TransferFile.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "tests/store/StoreTestSupport.h"

namespace talvenor::testing {
namespace {

using engine::LocalDateTime;
using engine::LogCapture;
using engine::StoreStatus;
using engine::StoreStatusCode;
using engine::StoreType;
using platform::TransferFile;
using json = nlohmann::json;

// Holds one key per value case, named "HAN" plus the case name, and two fixed keys. Without the
// long list the document stays small, which matters to the bit flip test because it loads the
// document again for each flip. The checks are EXPECT because ASSERT cannot be used in a function
// that returns a value.
TransferFile Filled(bool withLongList = true) {
    TransferFile file;
    for (const auto& c : ValueCases(/*utf8Only=*/true)) {
        if (!withLongList && c.name == "intListLong") continue;
        EXPECT_TRUE(file.Write("HAN" + c.name, c.value)) << c.name;
    }
    EXPECT_TRUE(file.SaveInt("passcode", 4271));
    EXPECT_TRUE(file.SaveIntList("HANGDROMAN_EMPint_list", {1, 2, 3}));
    return file;
}

// A failed ASSERT leaves only this helper, so the calling test carries on after it.
void ExpectSameContent(const TransferFile& a, const TransferFile& b) {
    ASSERT_EQ(a.Keys(), b.Keys());
    for (const auto& key : a.Keys()) {
        // The store is not asked for a key's type, so each of the eight numbers is tried and the
        // reads that come back empty are skipped. A type numbered above 8 would need a higher
        // bound here, or its values would go uncompared.
        for (int t = 1; t <= 8; ++t) {
            // Probe each type quietly through the one that matches.
            const auto type = static_cast<StoreType>(t);
            if (!a.KeyExists(key)) continue;
            // Reading a key as the wrong type logs an error, and seven of the eight tries are
            // expected to do so.
            LogCapture quiet;
            auto x = a.Read(key, type);
            if (!x) continue;
            auto y = b.Read(key, type);
            ASSERT_TRUE(y.has_value()) << key;
            EXPECT_TRUE(SameValue(*x, *y)) << key;
        }
    }
}

TEST(TransferFile, RoundTripsByteForByte) {
    const TransferFile original = Filled();
    const std::string bytes = original.SaveToBytes();

    TransferFile loaded;
    const StoreStatus status = loaded.LoadFromBytes(bytes);
    ASSERT_TRUE(status.ok()) << status.message;
    ExpectSameContent(original, loaded);
    // Comparing the two files alone would miss a value already changed on writing, so the loaded
    // values are also checked against the source table.
    for (const auto& c : ValueCases(true)) {
        auto back = loaded.Read("HAN" + c.name, engine::TypeOf(c.value));
        ASSERT_TRUE(back && SameValue(*back, c.value)) << c.name;
    }
    // Saving again must give the same bytes, so nothing in the document may depend on how the
    // store was filled.
    EXPECT_EQ(loaded.SaveToBytes(), bytes);

    ScratchDir dir;
    const auto path = dir / "TQ_PlayerGameDataES3_ABCD1234.es3";
    ASSERT_TRUE(loaded.SaveToPath(path).ok());
    EXPECT_EQ(ReadBytes(path), bytes);
    TransferFile fromDisk;
    ASSERT_TRUE(fromDisk.LoadFromPath(path).ok());
    EXPECT_EQ(fromDisk.SaveToBytes(), bytes);
}

TEST(TransferFile, SameValuesGiveSameBytesWhateverTheWritingOrder) {
    TransferFile a, b;
    a.SaveInt("passcode", 1234);
    a.SaveString("playerNetworkID", "ABC");
    a.SaveFloatList("HANGDHANfloat_list", {0.5f, 2.0f});
    // This value is overwritten below, so the test also shows that a replaced value leaves no
    // trace in the bytes.
    b.SaveFloatList("HANGDHANfloat_list", {9.0f});
    b.SaveString("playerNetworkID", "ABC");
    b.SaveInt("passcode", 1234);
    b.SaveFloatList("HANGDHANfloat_list", {0.5f, 2.0f});
    EXPECT_EQ(a.SaveToBytes(), b.SaveToBytes());
    // A single changed value must show, or the equality above would prove nothing.
    b.SaveInt("passcode", 1235);
    EXPECT_NE(a.SaveToBytes(), b.SaveToBytes());
}

TEST(TransferFile, TheDocumentIsReadableJson) {
    TransferFile file;
    file.SaveIntList("clearedGodList", {1, 17});
    file.SaveDateTime("dateTimeLastOrbObtained", {1900, 1, 1, 0, 0, 0});
    // JSON has no number for infinity, so the value is expected as the word "-inf".
    file.SaveFloat("HANplayedSecs", -std::numeric_limits<float>::infinity());
    const json doc = json::parse(file.SaveToBytes());
    EXPECT_EQ(doc["format"], "talvenor-transfer");
    EXPECT_EQ(doc["version"], 1);
    EXPECT_EQ(doc["values"]["clearedGodList"], json({{"type", "int_list"}, {"value", {1, 17}}}));
    EXPECT_EQ(doc["values"]["dateTimeLastOrbObtained"]["value"], "1900-01-01T00:00:00");
    EXPECT_EQ(doc["values"]["HANplayedSecs"]["value"], "-inf");
    // rfind from position 0 matches only at the start, so this checks the prefix and leaves the
    // digest itself open.
    EXPECT_EQ(doc["checksum"].get<std::string>().rfind("blake2b-256:", 0), 0u);
}

// An absent key is an ordinary answer and logs nothing, while a key of another type is an error,
// logged once per read. Neither kind of failed read changes the stored value.
TEST(TransferFile, MissingAndMistypedKeys) {
    TransferFile file;
    file.SaveInt("passcode", 4271);
    {
        LogCapture log;
        EXPECT_FALSE(file.LoadInt("HANplayerGod"));
        EXPECT_FALSE(log.Contains("[ERROR] "));
    }
    LogCapture log;
    EXPECT_FALSE(file.LoadString("passcode"));
    EXPECT_FALSE(file.LoadIntList("passcode"));
    EXPECT_EQ(log.Count("[ERROR] "), 2u);
    EXPECT_TRUE(log.Contains("passcode"));
    EXPECT_EQ(file.LoadInt("passcode"), 4271);
}

// Each refused write logs exactly one error and stores nothing, hence five errors and size 0. One
// bad string refuses its whole list, and 2023 has no 29 February.
TEST(TransferFile, RefusesWhatJsonCannotCarry) {
    TransferFile file;
    LogCapture log;
    EXPECT_FALSE(file.SaveString("k", std::string("\xff\xfe", 2)));
    EXPECT_FALSE(file.SaveStringList("k", {"fine", std::string("\xc3", 1)}));
    EXPECT_FALSE(file.SaveString(std::string("\xff", 1), "v"));
    EXPECT_FALSE(file.SaveInt("", 1));
    EXPECT_FALSE(file.SaveDateTime("k", LocalDateTime{2023, 2, 29, 0, 0, 0}));
    EXPECT_EQ(file.Size(), 0u);
    EXPECT_EQ(log.Count("[ERROR] "), 5u);
}

// A document that passes the checksum but breaks another rule.
std::string Sealed(const json& doc) {
    // The result is dereferenced unchecked, so pass only documents that Reseal can seal.
    return *TransferFile::Reseal(doc.dump());
}

// Carries no checksum, so it must go through Sealed unless the missing checksum is what is being
// tested.
json Document(const json& values) {
    return json{{"format", "talvenor-transfer"}, {"version", 1}, {"values", values}};
}

// Takes the document by value, so the caller's copy keeps its members.
json With(json doc, const char* key, const json& value) {
    doc[key] = value;
    return doc;
}

json Entry(const char* type, const json& value) {
    return json{{"type", type}, {"value", value}};
}

// Each case breaks one thing and names the status it must give. The cases that are cut, flipped or
// given a wrong sum come from a real saved document, and the sealed ones carry a correct checksum,
// so only the rule in question can refuse them.
TEST(TransferFile, DamagedFilesAreRefusedAndLoseNothing) {
    const std::string good = Filled().SaveToBytes();
    // The closing quote matters: the key HANGDROMAN_EMPint_list also contains ROMAN_EMP, but only
    // the list element ends there.
    const size_t valueAt = good.find("ROMAN_EMP\"");  // inside a stored string
    ASSERT_NE(valueAt, std::string::npos);
    // The prefix is 12 characters long, so adding 20 lands on the ninth character of the digest.
    const size_t sumAt = good.find("blake2b-256:") + 20;
    std::string wrongSum = good;
    // Always picks a different digit, so the sum is wrong but still well formed.
    wrongSum[sumAt] = wrongSum[sumAt] == '0' ? '1' : '0';
    std::string flipped = good;
    // Turns the M into an L, giving ROLAN_EMP. The JSON stays valid, so only the checksum can
    // notice.
    flipped[valueAt + 2] ^= 0x01;

    struct Case {
        std::string name;
        std::string bytes;
        StoreStatusCode code;
    };
    // NotOurs means JSON without our format name, reported even though the checksum is missing
    // too. The integers lie one step outside the 32-bit range, 1e39 is above the largest float
    // (about 3.4e38), and the double 0.1 is refused because no float equals it exactly.
    const std::vector<Case> cases = {
        {"empty", "", StoreStatusCode::Damaged},
        {"first byte only", good.substr(0, 1), StoreStatusCode::Damaged},
        {"cut in half", good.substr(0, good.size() / 2), StoreStatusCode::Damaged},
        {"last byte missing", good.substr(0, good.size() - 1), StoreStatusCode::Damaged},
        {"bit flipped in a value", flipped, StoreStatusCode::Damaged},
        {"wrong checksum", wrongSum, StoreStatusCode::Damaged},
        {"checksum missing", Document(json::object()).dump(), StoreStatusCode::Damaged},
        {"not json", "TQ_PlayerGameDataES3", StoreStatusCode::Damaged},
        {"number beyond every range", R"({"format":"talvenor-transfer","version":1e999})",
         StoreStatusCode::Damaged},
        {"json of something else", R"({"name":"HAN"})", StoreStatusCode::NotOurs},
        {"json array", "[1,2,3]", StoreStatusCode::NotOurs},
        {"newer version",
         Sealed(json{{"format", "talvenor-transfer"}, {"version", 2}, {"values", json::object()}}),
         StoreStatusCode::NewerVersion},
        {"version zero",
         Sealed(json{{"format", "talvenor-transfer"}, {"version", 0}, {"values", json::object()}}),
         StoreStatusCode::Damaged},
        {"version as text",
         Sealed(
             json{{"format", "talvenor-transfer"}, {"version", "1"}, {"values", json::object()}}),
         StoreStatusCode::Damaged},
        {"values missing", Sealed(json{{"format", "talvenor-transfer"}, {"version", 1}}),
         StoreStatusCode::Damaged},
        {"extra member", Sealed(With(Document(json::object()), "extra", 1)),
         StoreStatusCode::Damaged},
        {"unknown type", Sealed(Document({{"k", Entry("double", 1.5)}})), StoreStatusCode::Damaged},
        {"int as real", Sealed(Document({{"k", Entry("int", 3.0)}})), StoreStatusCode::Damaged},
        {"int too big", Sealed(Document({{"k", Entry("int", 2147483648LL)}})),
         StoreStatusCode::Damaged},
        {"int too small", Sealed(Document({{"k", Entry("int", -2147483649LL)}})),
         StoreStatusCode::Damaged},
        {"float not a float", Sealed(Document({{"k", Entry("float", 0.1)}})),
         StoreStatusCode::Damaged},
        {"float beyond range", Sealed(Document({{"k", Entry("float", 1e39)}})),
         StoreStatusCode::Damaged},
        {"float as word", Sealed(Document({{"k", Entry("float", "infinity")}})),
         StoreStatusCode::Damaged},
        {"bool as int", Sealed(Document({{"k", Entry("bool", 1)}})), StoreStatusCode::Damaged},
        {"date not a day", Sealed(Document({{"k", Entry("datetime", "2023-02-29T00:00:00")}})),
         StoreStatusCode::Damaged},
        {"date in another form",
         Sealed(Document({{"k", Entry("datetime", "2023-02-28 00:00:00")}})),
         StoreStatusCode::Damaged},
        {"mixed int list", Sealed(Document({{"k", Entry("int_list", {1, "2"})}})),
         StoreStatusCode::Damaged},
        {"string list with null", Sealed(Document({{"k", Entry("string_list", {"a", nullptr})}})),
         StoreStatusCode::Damaged},
        {"entry without type", Sealed(Document({{"k", {{"value", 1}}}})), StoreStatusCode::Damaged},
        {"entry with extra member",
         Sealed(Document({{"k", {{"type", "int"}, {"value", 1}, {"note", ""}}}})),
         StoreStatusCode::Damaged},
        {"empty key", Sealed(Document({{"", Entry("int", 1)}})), StoreStatusCode::Damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TransferFile file;
        // Gives the store something to lose, so a load that cleared it before checking the
        // document would fail below.
        file.SaveInt("passcode", 1111);
        LogCapture log;
        const StoreStatus status = file.LoadFromBytes(c.bytes);
        EXPECT_EQ(status.code, c.code) << status.message;
        EXPECT_FALSE(status.message.empty());
        EXPECT_TRUE(log.Contains("[ERROR] "));
        // What was held before is still there, and nothing of the bad file got in.
        EXPECT_EQ(file.Keys(), std::vector<std::string>{"passcode"});
        EXPECT_EQ(file.LoadInt("passcode"), 1111);
    }
    // A fault in a single value names the key, so support can tell what was hit.
    TransferFile file;
    // The text "3" stands where an int belongs, and the message must contain the key that holds
    // it.
    EXPECT_NE(file.LoadFromBytes(Sealed(Document({{"HANgameLevel", Entry("int", "3")}})))
                  .message.find("HANgameLevel"),
              std::string::npos);
}

TEST(TransferFile, EveryBitFlipIsCaughtOrHarmless) {
    const TransferFile original = Filled(/*withLongList=*/false);
    const std::string good = original.SaveToBytes();
    int accepted = 0;
    // Flips one bit in every third byte. As 3 and 8 share no factor, the bit number runs through
    // all eight positions (0, 3, 6, 1, 4, 7, 2, 5) before it repeats.
    for (size_t at = 0; at < good.size(); at += 3) {
        std::string bytes = good;
        bytes[at] = static_cast<char>(bytes[at] ^ (1 << (at % 8)));
        TransferFile file;
        LogCapture quiet;
        if (!file.LoadFromBytes(bytes).ok()) continue;
        // Only a spelling with the same meaning ("e" and "E" in an exponent) may pass.
        ++accepted;
        ExpectSameContent(original, file);
        // An accepted variant must save back in the original spelling, for example 'E' as 'e',
        // which differ only in bit 5.
        EXPECT_EQ(file.SaveToBytes(), good) << "at byte " << at;
    }
    // Keeps the exception rare, so a loader that stopped checking the sum could not pass by
    // accepting many flips.
    EXPECT_LT(accepted, 5);
}

TEST(TransferFile, PathErrors) {
    ScratchDir dir;
    TransferFile file;
    file.SaveInt("passcode", 1);
    EXPECT_EQ(file.LoadFromPath(dir / "missing.es3").code, StoreStatusCode::NotFound);
    // A failed load from disk must also leave the held values alone.
    EXPECT_EQ(file.LoadInt("passcode"), 1);
    LogCapture log;
    // The parent folder does not exist, and saving is expected to fail rather than create it.
    EXPECT_EQ(file.SaveToPath(dir / "no-such-folder" / "x.es3").code, StoreStatusCode::Io);
    EXPECT_TRUE(log.Contains("[ERROR] "));

    // A save over an existing file replaces it whole and leaves no temporary behind.
    const auto path = dir / "t.es3";
    // Far longer than the new document, so any old bytes left behind would show in the comparison.
    WriteBytes(path, std::string(100000, 'x'));
    ASSERT_TRUE(file.SaveToPath(path).ok());
    EXPECT_EQ(ReadBytes(path), file.SaveToBytes());
    // The earlier failed load and save must not have created anything either, so t.es3 is the only
    // entry.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

}  // namespace
}  // namespace talvenor::testing
