/*
 * Keeps typed values in memory under string keys and turns them into a checksummed JSON document
 * and back. SaveToPath gets its bytes from SaveToBytes, which writes each value beside its type
 * name and adds a checksum over the rest. Both loaders end in Parse, which checks size, syntax,
 * format name, version, checksum and layout, in that order, and then each entry. Parse hands over
 * its values only when the whole document has passed, so a failed load leaves the held ones as
 * they were. Write refuses what the JSON form cannot carry, because SaveToBytes has no status to
 * report it with.
 */
#include "platform/store/TransferFile.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Log.h"
#include "platform/store/StoreCodec.h"

namespace talvenor::platform {

using engine::Log;
using engine::StoreStatus;
using engine::StoreStatusCode;
using engine::StoreType;
using engine::StoreValue;
using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Part of the compared string, so a bare hex digest does not match. 256 is the digest size in
// bits, the 32 bytes of ChecksumOf.
constexpr std::string_view kChecksumPrefix = "blake2b-256:";

// Strings must be valid UTF-8 to live in JSON; the check is the one the writer itself applies.
bool IsJsonString(std::string_view s) {
    // Building the json value checks nothing; it is dump() that throws on invalid UTF-8.
    try {
        (void)json(std::string(s)).dump();
        return true;
    } catch (const json::exception&) {
        return false;
    }
}

// JSON has no NaN or infinity, so those three are spelled as strings.
json FloatToJson(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    // Widening to double is exact, which lets JsonToFloat insist on getting the same number back.
    return static_cast<double>(f);
}

std::optional<float> JsonToFloat(const json& j) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
        if (s == "inf") return std::numeric_limits<float>::infinity();
        if (s == "-inf") return -std::numeric_limits<float>::infinity();
        return std::nullopt;
    }
    // Only numbers the writer could have produced: a float's exact value, written as a real.
    if (!j.is_number_float()) return std::nullopt;
    const double d = j.get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    const auto f = static_cast<float>(d);
    // 0.5 survives the trip to float and back; a literal 0.1 is refused, as its nearest float
    // widens to 0.10000000149011612.
    if (!std::isfinite(f) || static_cast<double>(f) != d) return std::nullopt;
    return f;
}

// is_number_integer() is also true for unsigned numbers, so those are handled first. Read as
// int64_t, 18446744073709551615 would become -1 and pass the range check. A real such as 5.0 is
// refused.
std::optional<int32_t> JsonToInt(const json& j) {
    if (j.is_number_unsigned()) {
        const auto u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
        return static_cast<int32_t>(u);
    }
    if (!j.is_number_integer()) return std::nullopt;
    const auto i = j.get<int64_t>();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(i);
}

json ValueToJson(const StoreValue& value) {
    json v = std::visit(
        [](const auto& x) -> json {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, float>) {
                return FloatToJson(x);
            } else if constexpr (std::is_same_v<T, engine::LocalDateTime>) {
                return StoreCodec::FormatDateTime(x);
            } else if constexpr (std::is_same_v<T, std::vector<float>>) {
                // Made an array from the start, so an empty list is written as [] and not as null,
                // which ListOf refuses.
                json a = json::array();
                for (float f : x) a.push_back(FloatToJson(f));
                return a;
            } else {
                return x;
            }
        },
        value);
    // The type is stored because the JSON value alone does not settle it: [] could be any of the
    // three list types.
    return json{{"type", engine::StoreTypeName(engine::TypeOf(value))}, {"value", std::move(v)}};
}

// Inverts StoreTypeName by trying each type in turn. This needs the enumerators to be contiguous
// from Bool to StringList; one placed outside that range could be saved but not loaded.
std::optional<StoreType> TypeNamed(const std::string& name) {
    for (int t = static_cast<int>(StoreType::Bool); t <= static_cast<int>(StoreType::StringList);
         ++t) {
        if (name == engine::StoreTypeName(static_cast<StoreType>(t)))
            return static_cast<StoreType>(t);
    }
    return std::nullopt;
}

// All or nothing: one element of the wrong type rejects the whole list. An empty array gives an
// empty list.
template <typename T, typename F>
std::optional<StoreValue> ListOf(const json& j, F element) {
    if (!j.is_array()) return std::nullopt;
    std::vector<T> out;
    out.reserve(j.size());
    for (const json& e : j) {
        auto v = element(e);
        if (!v) return std::nullopt;
        out.push_back(std::move(*v));
    }
    return StoreValue(std::move(out));
}

std::optional<std::string> JsonToString(const json& j) {
    if (!j.is_string()) return std::nullopt;
    return j.get<std::string>();
}

// Converts nothing: 1 is no Bool and "5" is no Int. Each JSON type is tested before get(), which
// would otherwise throw out of Parse.
std::optional<StoreValue> JsonToValue(StoreType type, const json& j) {
    switch (type) {
        case StoreType::Bool:
            if (!j.is_boolean()) return std::nullopt;
            return StoreValue(j.get<bool>());
        case StoreType::Int:
            if (auto i = JsonToInt(j)) return StoreValue(*i);
            return std::nullopt;
        case StoreType::Float:
            if (auto f = JsonToFloat(j)) return StoreValue(*f);
            return std::nullopt;
        case StoreType::String:
            if (auto s = JsonToString(j)) return StoreValue(std::move(*s));
            return std::nullopt;
        case StoreType::DateTime:
            if (!j.is_string()) return std::nullopt;
            if (auto t = StoreCodec::ParseDateTime(j.get_ref<const std::string&>()))
                return StoreValue(*t);
            return std::nullopt;
        case StoreType::IntList:
            return ListOf<int32_t>(j, JsonToInt);
        case StoreType::FloatList:
            return ListOf<float>(j, JsonToFloat);
        case StoreType::StringList:
            return ListOf<std::string>(j, JsonToString);
    }
    return std::nullopt;
}

// The library keeps object members sorted and dump() adds no spaces, so a file that was only
// reindented or reordered still gives the same digest. The caller must take the checksum member
// out first.
std::string ChecksumOf(const json& withoutChecksum) {
    const std::string canonical = withoutChecksum.dump();
    unsigned char digest[32];
    crypto_generichash(digest, sizeof digest,
                       reinterpret_cast<const unsigned char*>(canonical.data()), canonical.size(),
                       nullptr, 0);
    // Two hex digits for each of the 32 bytes and the closing NUL: 65 characters.
    char hex[2 * sizeof digest + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return std::string(kChecksumPrefix) + hex;
}

StoreStatus Fail(StoreStatusCode code, std::string_view label, std::string_view why) {
    std::string message = fmt::format("{}: {}", label, why);
    Log::Error(message);
    return StoreStatus::Error(code, std::move(message));
}

StoreStatus Parse(std::string_view bytes, std::string_view label,
                  std::map<std::string, StoreValue, std::less<>>& out) {
    if (bytes.size() > TransferFile::kMaxBytes)
        return Fail(StoreStatusCode::Damaged, label, "the file is too large to be a transfer file");
    json doc;
    try {
        doc = json::parse(bytes);
    } catch (const json::parse_error& e) {
        return Fail(
            StoreStatusCode::Damaged, label,
            fmt::format("the file is incomplete or damaged (syntax error at byte {})", e.byte));
    } catch (const json::exception&) {
        // A number beyond every range the reader keeps, for one.
        return Fail(StoreStatusCode::Damaged, label, "the file is damaged and cannot be read");
    }
    // contains() comes first because operator[] on a non-const document would insert the missing
    // member.
    if (!doc.is_object() || !doc.contains("format") || doc["format"] != TransferFile::kFormatName)
        return Fail(StoreStatusCode::NotOurs, label, "is not a Talvenor transfer file");

    // The version comes before the checksum: a newer version may check its content otherwise.
    const json& version = doc["version"];
    // If the member was missing, operator[] has just added it as null, which fails this test too.
    if (!version.is_number_integer())
        return Fail(StoreStatusCode::Damaged, label, "the format version is missing");
    if (version.get<int64_t>() > TransferFile::kFormatVersion)
        return Fail(StoreStatusCode::NewerVersion, label,
                    fmt::format("was written by a newer version of the game (transfer format {}, "
                                "this version reads up to {}); update the game to use it",
                                version.dump(), TransferFile::kFormatVersion));
    if (version.get<int64_t>() < 1)
        return Fail(StoreStatusCode::Damaged, label, "the format version is invalid");

    auto found = doc.find("checksum");
    if (found == doc.end() || !found->is_string())
        return Fail(StoreStatusCode::Damaged, label, "the checksum is missing");
    // Copied before the erase, which destroys the string that `found` points to.
    const std::string stated = found->get<std::string>();
    doc.erase("checksum");
    if (stated != ChecksumOf(doc))
        return Fail(StoreStatusCode::Damaged, label,
                    "the checksum does not match: the file was changed or damaged on the way");
    // With the checksum gone exactly format, version and values remain; a further member is
    // refused even under a matching checksum.
    if (doc.size() != 3 || !doc.contains("values") || !doc["values"].is_object())
        return Fail(StoreStatusCode::Damaged, label, "the file does not have the transfer layout");

    std::map<std::string, StoreValue, std::less<>> values;
    for (const auto& [key, entry] : doc["values"].items()) {
        std::optional<StoreValue> value;
        // An unknown type name, a missing part or an extra member all leave `value` empty and end
        // in the one error below.
        if (!key.empty() && entry.is_object() && entry.size() == 2 && entry.contains("type") &&
            entry.contains("value") && entry["type"].is_string()) {
            if (auto type = TypeNamed(entry["type"].get<std::string>()))
                value = JsonToValue(*type, entry["value"]);
        }
        if (!value)
            return Fail(StoreStatusCode::Damaged, label,
                        fmt::format("the value of key \"{}\" is not a valid typed value", key));
        values.emplace(key, std::move(*value));
    }
    out = std::move(values);
    return StoreStatus::Success();
}

// write() may take only part of the data: if 300 of 1000 bytes go out, the loop continues with the
// other 700. A call interrupted by a signal is repeated.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure as well, or the loop might never end.
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

// A refused write leaves the value already held under the key.
bool TransferFile::Write(std::string_view key, const StoreValue& value) {
    if (key.empty() || !IsJsonString(key)) {
        Log::Errorf("Transfer file: cannot store key \"{}\": keys are non-empty UTF-8", key);
        return false;
    }
    bool storable = true;
    // At most one of these three tests matches; the other types can always be stored.
    if (auto* t = std::get_if<engine::LocalDateTime>(&value))
        storable = engine::IsStorableDateTime(*t);
    if (auto* s = std::get_if<std::string>(&value)) storable = IsJsonString(*s);
    if (auto* list = std::get_if<std::vector<std::string>>(&value)) {
        for (const std::string& s : *list) storable = storable && IsJsonString(s);
    }
    if (!storable) {
        Log::Errorf(
            "Transfer file: cannot store key \"{}\": strings must be UTF-8 and date-times real "
            "days of years 0 to 9999",
            key);
        return false;
    }
    // Replaces an existing value even when its type differs.
    values_.insert_or_assign(std::string(key), value);
    return true;
}

std::optional<StoreValue> TransferFile::Read(std::string_view key, StoreType expected) const {
    // The map's std::less<> compares the view directly, without building a string.
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    const StoreType stored = engine::TypeOf(it->second);
    // Types are not converted: an Int asked for as Float comes back empty, like a missing key, but
    // is logged.
    if (stored != expected) {
        Log::Errorf("Transfer file key \"{}\" is of type {}, not {}", key,
                    engine::StoreTypeName(stored), engine::StoreTypeName(expected));
        return std::nullopt;
    }
    return it->second;
}

bool TransferFile::KeyExists(std::string_view key) const {
    return values_.find(key) != values_.end();
}

// Deleting an absent key succeeds too.
bool TransferFile::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    return true;
}

std::vector<std::string> TransferFile::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, value] : values_) keys.push_back(key);
    return keys;
}

std::string TransferFile::SaveToBytes() const {
    // An object from the start, so a file without values holds {} and not null, which Parse would
    // refuse.
    json values = json::object();
    for (const auto& [key, value] : values_) values[key] = ValueToJson(value);
    json doc{{"format", kFormatName}, {"version", kFormatVersion}, {"values", std::move(values)}};
    // The right side of an assignment is evaluated first, so the hash is taken before operator[]
    // adds the member.
    doc["checksum"] = ChecksumOf(doc);
    return doc.dump();
}

StoreStatus TransferFile::LoadFromBytes(std::string_view bytes) {
    return Parse(bytes, "Transfer file", values_);
}

StoreStatus TransferFile::SaveToPath(const fs::path& path) const {
    const std::string label = fmt::format("Transfer file {}", path.string());
    const std::string bytes = SaveToBytes();
    // A sibling of the target, so the rename stays within one file system and replaces the old
    // file in a single step.
    const fs::path tmp = path.string() + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return Fail(StoreStatusCode::Io, label,
                    fmt::format("cannot be written: {}", std::strerror(errno)));
    // The data must reach the disk before the rename, or a power cut could leave the final name on
    // incomplete content.
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved at once, as close() and remove() may change errno.
    const int err = errno;
    ::close(fd);
    std::error_code ec;
    if (!written) {
        fs::remove(tmp, ec);
        return Fail(StoreStatusCode::Io, label,
                    fmt::format("cannot be written: {}", std::strerror(err)));
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return Fail(StoreStatusCode::Io, label, fmt::format("cannot be written: {}", ec.message()));
    }
    // Syncing the directory makes the rename itself durable. A bare file name has no parent path,
    // hence ".".
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return StoreStatus::Success();
}

StoreStatus TransferFile::LoadFromPath(const fs::path& path) {
    const std::string label = fmt::format("Transfer file {}", path.string());
    std::error_code ec;
    if (!fs::exists(path, ec))
        return StoreStatus::Error(StoreStatusCode::NotFound, label + ": does not exist");
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(StoreStatusCode::Io, label, "cannot be read");
    std::ostringstream bytes;
    // An empty file sets the fail bit on `bytes` only, not on `in`; Parse then reports the empty
    // text as damaged.
    bytes << in.rdbuf();
    if (in.bad()) return Fail(StoreStatusCode::Io, label, "cannot be read");
    return Parse(bytes.str(), label, values_);
}

std::optional<std::string> TransferFile::Reseal(std::string_view bytes) {
    // With false as the last argument, a syntax error gives a discarded value instead of an
    // exception.
    json doc = json::parse(bytes, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    doc.erase("checksum");
    doc["checksum"] = ChecksumOf(doc);
    return doc.dump();
}

}  // namespace talvenor::platform
