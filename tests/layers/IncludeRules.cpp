/*
 * Checks the folder dependency rules by reading include lines as plain text, without a compiler.
 * ReadIncludeRules turns the document's block into an IncludeRules, and Walk applies it to the
 * source files under engine, game and platform. CheckIncludes and StaleKnownPairs are two uses of
 * that one walk: the first returns the violations, the second drops them and looks only at which
 * known pairs were crossed. No results are kept between calls, so each call reads the tree from
 * disk again.
 */
#include "tests/layers/IncludeRules.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>

namespace talvenor::checks {
namespace fs = std::filesystem;

namespace {

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The libraries only platform/ may use; matched against the start of an included name.
constexpr const char* kPlatformOnlyHeaders[] = {
    "SDL",      "SDL2/",     "sqlite3", "curl/",    "sodium",    "fontconfig/", "sys/socket",
    "netinet/", "arpa/inet", "netdb.h", "sys/un.h", "ifaddrs.h", "emscripten",
};

// A back end built on others: the browser's is SDL and the SQLite store inside a page.
bool BuildsOn(const std::string& backEnd, const std::string& other) {
    return backEnd == "web" && (other == "sdl" || other == "store");
}

// Looks at the name as written, whether quoted or in angle brackets, and is case-sensitive. The
// entry "sqlite3" takes "sqlite3.h" as well as "sqlite3ext.h".
bool IsPlatformOnly(const std::string& name) {
    for (const char* prefix : kPlatformOnlyHeaders)
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}

std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    for (const auto& p : fs::path(path)) parts.push_back(p.generic_string());
    return parts;
}

// "game/world/X.h" -> {"game", "world"}; "engine/Node.h" -> {"engine", ""}.
std::pair<std::string, std::string> LayerOf(const std::string& path) {
    const std::vector<std::string> parts = Split(path);
    if (parts.empty()) return {"", ""};
    // Two parts are a folder and a file name, so the subsystem stays empty instead of becoming the
    // file name. No order can list an empty name, so a file directly in game/ is reported for any
    // game/ header it includes.
    const std::string sub = parts.size() > 2 ? parts[1] : "";
    return {parts[0], sub};
}

bool IsSource(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".inl";
}

}  // namespace

IncludeRules ReadIncludeRules(const fs::path& document) {
    std::ifstream in(document);
    if (!in) throw std::runtime_error(fmt::format("{}: cannot be read", document.string()));
    IncludeRules rules;
    bool inBlock = false, seen = false;
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        if (!inBlock) {
            // inBlock is never cleared again, so only the first block of the document is read.
            if (line.rfind("```layers", 0) == 0) inBlock = seen = true;
            continue;
        }
        // Tested before the line is split into words, or the closing fence would be thrown out as
        // a malformed rule.
        if (line.rfind("```", 0) == 0) break;
        const std::vector<std::string> w = Words(line);
        if (w.empty()) continue;
        if (w[0] == "game:") {
            // Replaces the list, so a second game: line overrides the first. A game: line without
            // names leaves the list empty and is caught after the loop.
            rules.gameOrder.assign(w.begin() + 1, w.end());
        } else if (w[0] == "known:" && w.size() == 4 && w[2] == "->") {
            // The spaces around the arrow matter: "known: world -> gods" splits into four words,
            // while "world->gods" makes only two and throws.
            rules.knownWrongWay.insert({w[1], w[3]});
        } else {
            throw std::runtime_error(fmt::format(
                "{}:{}: expected \"game: <subsystems>\" or \"known: <from> -> <to>\", got \"{}\"",
                document.string(), lineNo, line));
        }
    }
    if (!seen) throw std::runtime_error(fmt::format("{}: no ```layers block", document.string()));
    if (rules.gameOrder.empty())
        throw std::runtime_error(
            fmt::format("{}: the ```layers block names no game: order", document.string()));
    return rules;
}

namespace {

using Pair = std::pair<std::string, std::string>;

// The walk behind both checks; `crossedKnown`, when given, collects the known pairs it let by.
std::vector<IncludeViolation> Walk(const fs::path& root, const IncludeRules& rules,
                                   std::set<Pair>* crossedKnown) {
    // Position in the order, or -1 for a subsystem it does not list.
    const auto rank = [&](const std::string& sub) -> int {
        const auto it = std::find(rules.gameOrder.begin(), rules.gameOrder.end(), sub);
        return it == rules.gameOrder.end() ? -1 : static_cast<int>(it - rules.gameOrder.begin());
    };
    // Why `to` may not be included from `from`, or empty when it may.
    const auto forbidden = [&](const std::pair<std::string, std::string>& from,
                               const std::pair<std::string, std::string>& to) -> std::string {
        const auto& [fromLayer, fromSub] = from;
        const auto& [toLayer, toSub] = to;
        // The order of these cases carries meaning: below this line the target is not engine/, and
        // below the next one the source is not either.
        if (toLayer == "engine") return "";
        if (fromLayer == "engine") return fmt::format("engine/ may not include {}/", toLayer);
        if (fromLayer == "platform") {
            // Sideways includes go one way only: platform/web/ may include platform/sdl/, but
            // platform/sdl/ may not include platform/web/.
            if (toLayer == "platform" && (toSub == fromSub || BuildsOn(fromSub, toSub))) return "";
            return fmt::format("platform/{}/ may include only engine/ and itself{}", fromSub,
                               fromSub == "web" ? " (and platform/sdl/, platform/store/)" : "");
        }
        // fromLayer == "game"
        if (toLayer != "game") return fmt::format("game/ may not include {}/", toLayer);
        if (rank(fromSub) < 0)
            return fmt::format("game/{}/ is not in the subsystem order of docs/architecture.md",
                               fromSub);
        // Must come before the comparison: an unlisted target has rank -1, which would count as
        // lower than everything and pass.
        if (rank(toSub) < 0)
            return fmt::format("game/{}/ is not in the subsystem order of docs/architecture.md",
                               toSub);
        // With the order "world gods", gods (1) may include world (0), while world including gods
        // asks for 1 <= 0 and falls through to the known pairs.
        if (rank(toSub) <= rank(fromSub)) return "";
        if (rules.knownWrongWay.count({fromSub, toSub})) {
            if (crossedKnown) crossedKnown->insert({fromSub, toSub});
            return "";
        }
        return fmt::format("game/{}/ may not include game/{}/ (it comes later in the order)",
                           fromSub, toSub);
    };

    // Group 1 is the opening quote or bracket and group 2 the name. The pattern is static so that
    // it is compiled once, not on each walk.
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<IncludeViolation> found;
    for (const char* top : {"engine", "game", "platform"}) {
        // Iterating a missing folder would throw, so a tree without one of the three is simply
        // walked without it.
        if (!fs::is_directory(root / top)) continue;
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(root / top))
            if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
        // Directory iteration has no defined order; sorting keeps the report the same from run to
        // run.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            const std::string rel = fs::relative(file, root).generic_string();
            const auto from = LayerOf(rel);
            std::ifstream in(file);
            int lineNo = 0;
            for (std::string line; std::getline(in, line);) {
                ++lineNo;
                std::smatch m;
                if (!std::regex_search(line, m, kInclude)) continue;
                const std::string name = m[2].str();
                const auto report = [&](std::string problem) {
                    found.push_back({rel, lineNo, name, std::move(problem)});
                };
                // Comes before the angle-bracket test, which would otherwise let <sqlite3.h>
                // through. The continue keeps it to one report per include.
                if (from.first != "platform" && IsPlatformOnly(name)) {
                    report(fmt::format("{}/ may not use a platform library's header", from.first));
                    continue;
                }
                if (m[1] == "<") continue;  // the standard library and the shared libraries
                // A quoted name is found beside the including file first, then from the root.
                fs::path target = file.parent_path() / name;
                // A name found in neither place is still judged by its path from the root, since
                // weakly_canonical accepts paths that do not exist.
                if (!fs::exists(target)) target = root / name;
                // Both sides are made canonical so that dots and links cannot hide the real
                // folder: "../../platform/sdl/W.h", found from game/world/A.cpp, becomes
                // "platform/sdl/W.h" and is refused.
                const std::string targetRel = fs::weakly_canonical(target)
                                                  .lexically_relative(fs::weakly_canonical(root))
                                                  .generic_string();
                if (targetRel.rfind("..", 0) == 0) {
                    report("reaches outside the source tree");
                    continue;
                }
                const std::string why = forbidden(from, LayerOf(targetRel));
                if (!why.empty()) report(why);
            }
        }
    }
    return found;
}

}  // namespace

std::vector<IncludeViolation> CheckIncludes(const fs::path& root, const IncludeRules& rules) {
    return Walk(root, rules, nullptr);
}

// A known pair is recorded only when an include goes against the order, so a pair that the order
// already permits comes out as stale too.
std::set<Pair> StaleKnownPairs(const fs::path& root, const IncludeRules& rules) {
    std::set<Pair> crossed;
    Walk(root, rules, &crossed);
    std::set<Pair> stale;
    for (const Pair& known : rules.knownWrongWay)
        if (!crossed.count(known)) stale.insert(known);
    return stale;
}

// Gives the "file:line: " form, with the name in double quotes even when the source had angle
// brackets.
std::string Describe(const IncludeViolation& v) {
    return fmt::format("{}:{}: #include \"{}\": {}", v.file, v.line, v.include, v.problem);
}

}  // namespace talvenor::checks
