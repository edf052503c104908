#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/services/IDeviceInfo.h"

namespace talvenor::engine {

// The kinds of value a stored file can hold. The numbers are written into stored data, so they
// never change; a new kind gets a new number.
enum class StoreType : int32_t {
    Bool = 1,
    Int = 2,
    Float = 3,
    String = 4,
    DateTime = 5,
    IntList = 6,
    FloatList = 7,
    StringList = 8,
};

// Alternatives are in StoreType order, so the index of the alternative is the type number - 1.
using StoreValue = std::variant<bool, int32_t, float, std::string, LocalDateTime,
                                std::vector<int32_t>, std::vector<float>, std::vector<std::string>>;

inline StoreType TypeOf(const StoreValue& value) {
    return static_cast<StoreType>(value.index() + 1);
}

// Lower-case names, as they appear in log lines and in the transfer file.
inline const char* StoreTypeName(StoreType type) {
    switch (type) {
        case StoreType::Bool:
            return "bool";
        case StoreType::Int:
            return "int";
        case StoreType::Float:
            return "float";
        case StoreType::String:
            return "string";
        case StoreType::DateTime:
            return "datetime";
        case StoreType::IntList:
            return "int_list";
        case StoreType::FloatList:
            return "float_list";
        case StoreType::StringList:
            return "string_list";
    }
    return "unknown";
}

// A date-time both stores can keep: four-digit years and a real calendar day (leap years
// included), so a stored value always reads back as the same calendar moment.
inline bool IsStorableDateTime(const LocalDateTime& t) {
    if (t.year < 0 || t.year > 9999 || t.month < 1 || t.month > 12) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
    const int days = kDays[t.month - 1] + (t.month == 2 && leap ? 1 : 0);
    return t.day >= 1 && t.day <= days && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 &&
           t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

// Why a store or a transfer file could not be opened or loaded. The message is meant for the
// player's error dialog and the log, so it names the file and what is wrong with it.
enum class StoreStatusCode {
    Ok,
    NotFound,      // no such file
    Io,            // the file system refused (permissions, disk full, ...)
    NotOurs,       // a file that was never written by this game
    NewerVersion,  // written by a newer version of the game; left untouched
    Damaged,       // truncated, bit-flipped or otherwise corrupt; left untouched
    Invalid,       // a request the store cannot honour (bad name, unstorable value)
};

struct StoreStatus {
    StoreStatusCode code = StoreStatusCode::Ok;
    std::string message;

    bool ok() const { return code == StoreStatusCode::Ok; }
    static StoreStatus Success() { return {}; }
    static StoreStatus Error(StoreStatusCode c, std::string m) { return {c, std::move(m)}; }
};

namespace store_detail {

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {
    using Element = T;
};

template <typename T>
std::optional<T> As(std::optional<StoreValue> value) {
    if (!value) return std::nullopt;
    if (T* v = std::get_if<T>(&*value)) return std::move(*v);
    return std::nullopt;
}

template <typename E>
std::vector<int32_t> EnumsToInts(const std::vector<E>& values) {
    std::vector<int32_t> ints;
    ints.reserve(values.size());
    for (E e : values) ints.push_back(static_cast<int32_t>(e));
    return ints;
}

template <typename E>
std::optional<std::vector<E>> IntsToEnums(std::optional<std::vector<int32_t>> ints) {
    if (!ints) return std::nullopt;
    std::vector<E> values;
    values.reserve(ints->size());
    for (int32_t i : *ints) values.push_back(static_cast<E>(i));
    return values;
}

}  // namespace store_detail

// The device store: named files holding typed values under tags. A value is addressed as
// file + "?tag=" + tag in log lines. A file may also hold one untagged value (the empty tag);
// writing it replaces everything else in the file. A file exists while it holds at least one
// value.
//
// Reads of a missing value answer an empty optional so the caller keeps its running value.
// Reading a value stored as another type also answers empty and logs an "[ERROR] " line, as do
// storage failures. Writes answer false on failure and log why; a write that fails inside a
// transaction may have done part of its work, so the transaction is then rolled back.
//
// A whole game save is one transaction: either every value of it is stored or none is, even if
// the program is killed or the power fails half-way.
class IDeviceStore {
  public:
    virtual ~IDeviceStore() = default;

    // --- The primitives every back end implements.

    virtual bool Write(std::string_view file, std::string_view tag, const StoreValue& value) = 0;
    virtual std::optional<StoreValue> Read(std::string_view file, std::string_view tag,
                                           StoreType expected) = 0;
    // The type a value was stored as, without reading it.
    virtual std::optional<StoreType> TypeOfValue(std::string_view file, std::string_view tag) = 0;

    virtual bool FileExists(std::string_view file) = 0;
    virtual bool TagExists(std::string_view file, std::string_view tag) = 0;
    // Deleting what is not there succeeds; only a storage failure answers false.
    virtual bool DeleteFile(std::string_view file) = 0;
    virtual bool DeleteTag(std::string_view file, std::string_view tag) = 0;
    // Replaces the destination file, if any, with every value of the source. False (and no
    // change) when the source does not exist.
    virtual bool CopyFile(std::string_view from, std::string_view to) = 0;
    // The names of every file matching `pattern`, in byte order. A trailing "*" matches any
    // ending (so "TQ_Data_HAN*" reaches a game and all its god and item files); every other
    // character, "*" included, stands for itself. A pattern without a trailing "*" names one
    // file.
    virtual std::vector<std::string> ListFiles(std::string_view pattern) = 0;

    // Transactions nest: only the outermost commit makes the changes durable, and a rollback
    // undoes what was written since its own begin.
    virtual bool BeginTransaction() = 0;
    virtual bool CommitTransaction() = 0;
    virtual bool RollbackTransaction() = 0;
    virtual int TransactionDepth() const = 0;

    // Runs `body` in a transaction; commits when it answers true, rolls back when it answers
    // false or throws (the exception goes on). Answers whether the changes were committed.
    bool Transaction(const std::function<bool()>& body) {
        if (!BeginTransaction()) return false;
        bool keep = false;
        try {
            keep = body();
        } catch (...) {
            RollbackTransaction();
            throw;
        }
        if (!keep) {
            RollbackTransaction();
            return false;
        }
        return CommitTransaction();
    }

    // --- Typed helpers.

    bool SaveBool(std::string_view f, std::string_view t, bool v) { return Write(f, t, v); }
    bool SaveInt(std::string_view f, std::string_view t, int32_t v) { return Write(f, t, v); }
    bool SaveFloat(std::string_view f, std::string_view t, float v) { return Write(f, t, v); }
    bool SaveString(std::string_view f, std::string_view t, std::string v) {
        return Write(f, t, std::move(v));
    }
    bool SaveDateTime(std::string_view f, std::string_view t, const LocalDateTime& v) {
        return Write(f, t, v);
    }
    bool SaveIntList(std::string_view f, std::string_view t, std::vector<int32_t> v) {
        return Write(f, t, std::move(v));
    }
    bool SaveFloatList(std::string_view f, std::string_view t, std::vector<float> v) {
        return Write(f, t, std::move(v));
    }
    bool SaveStringList(std::string_view f, std::string_view t, std::vector<std::string> v) {
        return Write(f, t, std::move(v));
    }
    // Enumerations are stored as their 32-bit value, lists of them as int lists.
    template <typename E>
    requires std::is_enum_v<E>
    bool SaveEnum(std::string_view f, std::string_view t, E v) {
        return Write(f, t, static_cast<int32_t>(v));
    }
    template <typename E>
    requires std::is_enum_v<E>
    bool SaveEnumList(std::string_view f, std::string_view t, const std::vector<E>& v) {
        return Write(f, t, store_detail::EnumsToInts(v));
    }

    std::optional<bool> LoadBool(std::string_view f, std::string_view t) {
        return store_detail::As<bool>(Read(f, t, StoreType::Bool));
    }
    std::optional<int32_t> LoadInt(std::string_view f, std::string_view t) {
        return store_detail::As<int32_t>(Read(f, t, StoreType::Int));
    }
    std::optional<float> LoadFloat(std::string_view f, std::string_view t) {
        return store_detail::As<float>(Read(f, t, StoreType::Float));
    }
    std::optional<std::string> LoadString(std::string_view f, std::string_view t) {
        return store_detail::As<std::string>(Read(f, t, StoreType::String));
    }
    std::optional<LocalDateTime> LoadDateTime(std::string_view f, std::string_view t) {
        return store_detail::As<LocalDateTime>(Read(f, t, StoreType::DateTime));
    }
    std::optional<std::vector<int32_t>> LoadIntList(std::string_view f, std::string_view t) {
        return store_detail::As<std::vector<int32_t>>(Read(f, t, StoreType::IntList));
    }
    std::optional<std::vector<float>> LoadFloatList(std::string_view f, std::string_view t) {
        return store_detail::As<std::vector<float>>(Read(f, t, StoreType::FloatList));
    }
    std::optional<std::vector<std::string>> LoadStringList(std::string_view f, std::string_view t) {
        return store_detail::As<std::vector<std::string>>(Read(f, t, StoreType::StringList));
    }
    template <typename E>
    requires std::is_enum_v<E> std::optional<E> LoadEnum(std::string_view f, std::string_view t) {
        auto v = LoadInt(f, t);
        if (!v) return std::nullopt;
        return static_cast<E>(*v);
    }
    template <typename E>
    requires std::is_enum_v<E> std::optional<std::vector<E>> LoadEnumList(std::string_view f,
                                                                          std::string_view t) {
        return store_detail::IntsToEnums<E>(LoadIntList(f, t));
    }

    // --- The untagged value of a file.

    // Replaces everything in the file with one untagged value. A back end may do it faster.
    virtual bool WriteFileValue(std::string_view file, const StoreValue& value) {
        return Transaction([&] { return DeleteFile(file) && Write(file, {}, value); });
    }
    bool SaveFileValue(std::string_view file, const StoreValue& value) {
        return WriteFileValue(file, value);
    }
    std::optional<StoreValue> LoadFileValue(std::string_view file, StoreType expected) {
        return Read(file, {}, expected);
    }
    bool SaveFileIntList(std::string_view file, std::vector<int32_t> v) {
        return SaveFileValue(file, std::move(v));
    }
    std::optional<std::vector<int32_t>> LoadFileIntList(std::string_view file) {
        return store_detail::As<std::vector<int32_t>>(LoadFileValue(file, StoreType::IntList));
    }
};

}  // namespace talvenor::engine
