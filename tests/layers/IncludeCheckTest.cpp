/*
 * Tests the checker that keeps source folders from including each other against the layer rules,
 * then runs it on the real source tree. The first tests write small trees into a temporary folder
 * and compare the violations or unused exceptions that come back. The later ones read the rules
 * from the architecture document and hold the real folders against them, so code and document must
 * change together. The last feeds in faulty documents and checks the error text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include "tests/layers/IncludeRules.h"

namespace fs = std::filesystem;
using talvenor::checks::CheckIncludes;
using talvenor::checks::Describe;
using talvenor::checks::IncludeRules;
using talvenor::checks::IncludeViolation;
using talvenor::checks::ReadIncludeRules;
using talvenor::checks::StaleKnownPairs;

namespace {

// A small source tree in a fresh temporary folder, removed afterwards.
class TempTree {
  public:
    TempTree() {
        // The random number keeps test runs going on at the same time out of each other's folder.
        root_ = fs::temp_directory_path() /
                ("talvenor-layers-" + std::to_string(std::random_device{}()));
        fs::create_directories(root_);
    }
    // Runs as well when a failed ASSERT leaves the test early, so the folder does not stay behind.
    ~TempTree() { fs::remove_all(root_); }
    void Write(const std::string& rel, const std::string& text) const {
        fs::create_directories((root_ / rel).parent_path());
        // Opening the stream replaces an existing file. The temporary stream is closed at the end
        // of this statement, so the text is on disk before the checker reads it.
        std::ofstream(root_ / rel) << text;
    }
    const fs::path& root() const { return root_; }

  private:
    fs::path root_;
};

// Puts one violation on each line for failure messages, so a wrong count also shows what was
// found.
std::string Joined(const std::vector<IncludeViolation>& found) {
    std::string all;
    for (const auto& v : found) all += Describe(v) + "\n";
    return all;
}

IncludeRules SmallOrder() {
    IncludeRules rules;
    // Lowest subsystem first: a folder may include those named before it. Items may use gods and
    // world, gods may use world, and world may use neither. No exceptions are set, so tests add
    // their own.
    rules.gameOrder = {"world", "gods", "items"};
    return rules;
}

}  // namespace

// One include to plant and the verdict expected for it.
struct PlantedInclude {
    const char* file;
    const char* line;
    bool allowed;
    const char* problemPart;  // part of the reported problem when not allowed
};

// Each case plants one include in a tree that is otherwise clean.
TEST(IncludeCheck, PlantedIncludesCrossOnlyAllowedEdges) {
    // Besides the plain edges, the table varies how an include is written.
    // "../../platform/sdl/Window.h" in game/items/ must be resolved to platform/sdl/ before it is
    // judged, "Local.h" is found beside its own file, and blanks around the # must not hide a
    // line. A folder missing from the order is reported even when it includes the lowest
    // subsystem. Among the platform folders, web may use sdl and store but not cloud, and sdl may
    // not use web.
    const PlantedInclude cases[] = {
        {"engine/Node.cpp", "#include \"game/world/Region.h\"", false,
         "engine/ may not include game/"},
        {"engine/ui/Button.cpp", "#include \"platform/sdl/Window.h\"", false, "engine/ may not"},
        {"engine/Audio.cpp", "#include <SDL2/SDL.h>", false, "platform library"},
        {"game/world/Region.cpp", "#include \"platform/store/Store.h\"", false,
         "game/ may not include platform/"},
        {"game/world/Region.cpp", "#include <sqlite3.h>", false, "platform library"},
        {"game/gods/God.cpp", "#include <SDL.h>", false, "platform library"},
        {"game/gods/God.cpp", "#include <curl/curl.h>", false, "platform library"},
        {"game/items/Item.cpp", "#include <sys/socket.h>", false, "platform library"},
        {"game/items/Item.cpp", "#include \"../../platform/sdl/Window.h\"", false,
         "game/ may not include platform/"},
        {"game/world/Region.cpp", "#include \"game/gods/God.h\"", false,
         "game/world/ may not include game/gods/"},
        {"game/gods/God.cpp", "  #  include \"game/items/Item.h\"", false,
         "game/gods/ may not include game/items/"},
        {"game/newroom/Thing.cpp", "#include \"game/world/Region.h\"", false,
         "game/newroom/ is not in the subsystem order"},
        {"platform/sdl/Window.cpp", "#include \"platform/store/Store.h\"", false,
         "platform/sdl/ may include only"},
        {"platform/store/Store.cpp", "#include \"game/world/Region.h\"", false, "platform/store/"},
        {"game/gods/God.cpp", "#include <emscripten.h>", false, "platform library"},
        {"engine/Node.cpp", "#include <emscripten/html5.h>", false, "platform library"},
        {"platform/sdl/Window.cpp", "#include \"platform/web/Page.h\"", false,
         "platform/sdl/ may include only"},
        {"platform/web/Page.cpp", "#include \"platform/cloud/Dav.h\"", false,
         "platform/web/ may include only"},
        {"platform/web/Page.cpp", "#include \"platform/sdl/Window.h\"", true, ""},
        {"platform/web/Page.cpp", "#include \"platform/store/Store.h\"", true, ""},
        {"platform/web/Page.cpp", "#include <emscripten.h>", true, ""},
        {"game/items/Item.cpp", "#include \"game/gods/God.h\"", true, ""},
        {"game/items/Item.cpp", "#include \"game/world/Region.h\"", true, ""},
        {"game/gods/God.cpp", "#include \"Local.h\"", true, ""},
        {"game/gods/God.cpp", "#include \"engine/Node.h\"", true, ""},
        {"game/gods/God.cpp", "#include <nlohmann/json.hpp>", true, ""},
        {"platform/sdl/Window.cpp", "#include <SDL.h>", true, ""},
        {"platform/sdl/Window.cpp", "#include \"engine/Node.h\"", true, ""},
    };
    for (const PlantedInclude& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.line);
        // A new tree for each case, so an include planted earlier cannot add to the count.
        TempTree tree;
        tree.Write("engine/Node.h", "#pragma once\n");
        tree.Write("game/world/Region.h", "#pragma once\n#include \"engine/Node.h\"\n");
        tree.Write("game/gods/God.h", "#pragma once\n#include \"game/world/Region.h\"\n");
        tree.Write("game/gods/Local.h", "#pragma once\n");
        tree.Write("game/items/Item.h", "#pragma once\n#include \"game/gods/God.h\"\n");
        tree.Write("platform/sdl/Window.h", "#pragma once\n");
        tree.Write("platform/store/Store.h", "#pragma once\n");
        tree.Write("platform/web/Page.h", "#pragma once\n");
        tree.Write("platform/cloud/Dav.h", "#pragma once\n");
        // The tree must be clean before planting; otherwise the violation counted below might not
        // be the planted one.
        ASSERT_TRUE(CheckIncludes(tree.root(), SmallOrder()).empty());

        tree.Write(c.file, std::string("// planted\n") + c.line + "\n");
        const std::vector<IncludeViolation> found = CheckIncludes(tree.root(), SmallOrder());
        if (c.allowed) {
            EXPECT_TRUE(found.empty()) << Joined(found);
        } else {
            // ASSERT and not EXPECT, because found[0] is read next and an empty result would have
            // no such element.
            ASSERT_EQ(found.size(), 1u) << Joined(found);
            EXPECT_EQ(found[0].file, c.file);
            EXPECT_EQ(found[0].line, 2);
            EXPECT_NE(found[0].problem.find(c.problemPart), std::string::npos) << found[0].problem;
        }
    }
}

// Region.cpp goes the wrong way twice, to gods and to items. The exception names the including
// folder first and covers gods alone, so one violation must remain. Neither header exists in the
// tree: the path is enough for the verdict.
TEST(IncludeCheck, KnownWrongWayPairPassesOnlyItself) {
    TempTree tree;
    tree.Write("game/world/Region.cpp",
               "#include \"game/gods/God.h\"\n#include \"game/items/I.h\"\n");
    IncludeRules rules = SmallOrder();
    rules.knownWrongWay.insert({"world", "gods"});
    const auto found = CheckIncludes(tree.root(), rules);
    ASSERT_EQ(found.size(), 1u) << Joined(found);
    EXPECT_EQ(found[0].include, "game/items/I.h");
}

// A known line outliving its last include would let the next one in unseen.
TEST(IncludeCheck, KnownPairThatNoIncludeCrossesIsStale) {
    TempTree tree;
    tree.Write("game/world/Region.cpp", "#include \"game/gods/God.h\"\n");
    tree.Write("game/gods/God.cpp", "#include \"game/world/Region.h\"\n");
    IncludeRules rules = SmallOrder();
    // Three exceptions, of which Region.cpp uses world to gods. God.cpp includes world, which the
    // order allows anyway, so it uses none of them. The two pairs ending in items are left as
    // stale.
    rules.knownWrongWay = {{"world", "gods"}, {"gods", "items"}, {"world", "items"}};
    using Pair = std::pair<std::string, std::string>;
    EXPECT_EQ(StaleKnownPairs(tree.root(), rules),
              (std::set<Pair>{{"gods", "items"}, {"world", "items"}}));
    // Later.cpp now crosses from gods to items, so that pair is in use again and world to items
    // alone stays stale.
    tree.Write("game/gods/Later.cpp", "#include \"game/items/Item.h\"\n");
    EXPECT_EQ(StaleKnownPairs(tree.root(), rules), (std::set<Pair>{{"world", "items"}}));
}

// The real tree, with the order the architecture document writes down.
TEST(IncludeCheck, SourceTreeKeepsTheDocumentedLayers) {
    // The build must define TALVENOR_SOURCE_DIR as the root of the source tree, or this does not
    // compile.
    const fs::path root = TALVENOR_SOURCE_DIR;
    const IncludeRules rules = ReadIncludeRules(root / "docs/architecture.md");
    const auto found = CheckIncludes(root, rules);
    EXPECT_TRUE(found.empty()) << Joined(found);
    // ADD_FAILURE does not stop the loop, so one run names all the stale lines.
    for (const auto& [from, to] : StaleKnownPairs(root, rules))
        ADD_FAILURE() << "docs/architecture.md: \"known: " << from << " -> " << to
                      << "\" is crossed by no include any more: delete the line";
}

// The order names exactly the subsystem folders there are, so the document stays true.
TEST(IncludeCheck, DocumentedOrderNamesEveryGameFolder) {
    const fs::path root = TALVENOR_SOURCE_DIR;
    const IncludeRules rules = ReadIncludeRules(root / "docs/architecture.md");
    std::set<std::string> folders;
    // Looks at the direct children of game/ alone; plain files and deeper folders do not count as
    // subsystems.
    for (const auto& entry : fs::directory_iterator(root / "game"))
        if (entry.is_directory()) folders.insert(entry.path().filename().string());
    // A set drops repeats, so an order of world, gods, world would give 2 names against 3 entries
    // and fail the size check. The comparison with the folders ignores the order itself and
    // catches a name missing on either side.
    const std::set<std::string> ordered(rules.gameOrder.begin(), rules.gameOrder.end());
    EXPECT_EQ(ordered.size(), rules.gameOrder.size()) << "a subsystem is named twice";
    EXPECT_EQ(ordered, folders);
    for (const auto& [from, to] : rules.knownWrongWay) {
        // Both ends of an exception must be real folders, so a misspelt or removed name is caught
        // here.
        EXPECT_TRUE(folders.count(from) && folders.count(to)) << from << " -> " << to;
    }
}

TEST(IncludeCheck, RulesDocumentErrorsNameFileAndProblem) {
    struct Case {
        const char* text;
        const char* problemPart;
    };
    const Case cases[] = {
        {"# Architecture\nno block here\n", "no ```layers block"},
        {"```layers\nknown: world -> gods\n```\n", "names no game: order"},
        {"```layers\ngame: world gods\nworld before gods\n```\n", ":3: expected"},
    };
    for (const Case& c : cases) {
        TempTree tree;
        tree.Write("architecture.md", c.text);
        try {
            ReadIncludeRules(tree.root() / "architecture.md");
            // Reached when nothing was thrown; without it a reader that accepts bad rules would
            // pass unnoticed.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("architecture.md"), std::string::npos) << what;
            EXPECT_NE(what.find(c.problemPart), std::string::npos) << what;
        }
    }
    // A document that cannot be opened must raise an error too. Empty rules returned in its place
    // would hide the cause.
    try {
        ReadIncludeRules("/nonexistent/architecture.md");
        ADD_FAILURE() << "a missing document was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("cannot be read"), std::string::npos);
    }
}
