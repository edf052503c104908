#pragma once
// Which folder may include which. The engine stands alone, the game sees the engine, each platform
// back end sees the engine and itself, and inside game/ a subsystem sees only the subsystems below
// it in the order written in docs/architecture.md. Headers of the platform's libraries (SDL,
// SQLite, curl, sockets) stay out of engine/ and game/ even though the compiler finds them in
// the system folders.

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace talvenor::checks {

struct IncludeRules {
    // game/ subsystems, lowest first: a subsystem may include itself and those before it.
    std::vector<std::string> gameOrder;
    // Wrong-way pairs of game/ subsystems still standing ("world", "gods"): named so the check
    // passes on the tree while no new one can come in.
    std::set<std::pair<std::string, std::string>> knownWrongWay;
};

struct IncludeViolation {
    std::string file;  // relative to the source root
    int line = 0;
    std::string include;
    std::string problem;
};

// Reads the ```layers block of an architecture document:
//   game: world gods ...
//   known: world -> gods
// Throws std::runtime_error naming the file and the problem when the block is missing or wrong.
IncludeRules ReadIncludeRules(const std::filesystem::path& document);

// Every include under root/engine, root/game and root/platform that crosses a forbidden edge.
std::vector<IncludeViolation> CheckIncludes(const std::filesystem::path& root,
                                            const IncludeRules& rules);

// The known wrong-way pairs that no include crosses any more: their lines would let a new
// include of that pair in unseen, so they go once the last one is gone.
std::set<std::pair<std::string, std::string>> StaleKnownPairs(const std::filesystem::path& root,
                                                              const IncludeRules& rules);

std::string Describe(const IncludeViolation& v);

}  // namespace talvenor::checks
