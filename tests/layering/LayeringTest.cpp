// Every library includes only its own headers and those of libraries before it in the build order.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/TempFolder.hpp"

namespace {

namespace fs = std::filesystem;

// Reads the ordered folder list from the build script, then scans a source tree for quoted
// includes that point to a folder later in that list. A file's or header's layer is its folder's
// position in the list, and a file may include from its own layer or a lower one. The same scan
// runs on the real sources and on small planted trees, which shows that it can find a fault. A
// separate test asks Ninja which inputs the program depends on.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The folders of the build order list in cmake/Village.cmake, in order.
std::vector<std::string> BuildOrder(const std::string& cmake) {
    std::vector<std::string> order;
    const auto start = cmake.find("set(VV_SUBSYSTEMS");
    // A missing list yields an empty order, under which no include could be a fault; the test on
    // the real tree therefore requires more than ten entries first.
    if (start == std::string::npos) return order;
    const auto end = cmake.find(')', start);
    // The text stops before the closing bracket, so the last folder is read without it. Words are
    // split at white space, so the list must hold plain folder names.
    std::istringstream lines(cmake.substr(start, end - start));
    std::string word;
    lines >> word;  // set(VV_SUBSYSTEMS
    while (lines >> word) order.push_back(word);
    return order;
}

// Index of the longest listed folder that holds `path` ("foundation/text/Utf8.hpp"), or -1.
int LayerOf(const std::vector<std::string>& order, const std::string& path) {
    int best = -1;
    size_t bestLength = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        const auto& folder = order[i];
        // The length test comes first so that the character after the folder name exists.
        // Requiring a slash there keeps "voxels" from claiming "voxelsExtra/A.hpp", and the
        // longest match wins when one listed folder lies inside another.
        if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/' &&
            folder.size() > bestLength) {
            best = static_cast<int>(i);
            bestLength = folder.size();
        }
    }
    return best;
}

// "file: includes header (layer above)" for every include of a later library below `sourceRoot`.
std::vector<std::string> UpwardIncludes(const fs::path& sourceRoot, const std::vector<std::string>& order) {
    // Matches quoted includes only, with optional spaces around the hash sign, and captures the
    // path. Being static, it is compiled once and not for every scan.
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<std::string> faults;
    for (const auto& entry : fs::recursive_directory_iterator(sourceRoot)) {
        if (!entry.is_regular_file()) continue;
        const auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".hpp" && ext != ".h") continue;
        // Forward slashes on every platform, as LayerOf expects.
        const auto own = fs::relative(entry.path(), sourceRoot).generic_string();
        const int ownLayer = LayerOf(order, own);
        std::istringstream lines(ReadAll(entry.path()));
        std::string line;
        while (std::getline(lines, line)) {
            std::smatch match;
            if (!std::regex_search(line, match, include)) continue;
            const int layer = LayerOf(order, match[1].str());
            if (layer < 0) continue;  // a header beside the file, or a third-party one
            // A file outside every listed folder has no layer, so any include of a listed library
            // counts as a fault for it.
            if (ownLayer < 0 || layer > ownLayer)
                faults.push_back(own + ": includes " + match[1].str() + " from a library above it");
        }
    }
    // Directory iteration has no fixed order; sorting makes the result comparable.
    std::sort(faults.begin(), faults.end());
    return faults;
}

TEST(Layering, NoLibraryIncludesOneAboveIt) {
    const fs::path project = VV_PROJECT_DIR;
    const auto order = BuildOrder(ReadAll(project / "cmake/Village.cmake"));
    ASSERT_GT(order.size(), 10u) << "the build order list was not found in cmake/Village.cmake";
    const auto faults = UpwardIncludes(project / "src", order);
    for (const auto& fault : faults) ADD_FAILURE() << fault;
}

TEST(Layering, APlantedUpwardIncludeIsFound) {
    TempFolder tree;
    const std::vector<std::string> order{"platform/core", "foundation/text", "voxels"};
    fs::create_directories(tree.Path / "foundation/text");
    fs::create_directories(tree.Path / "voxels");
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // the scan.
    std::ofstream(tree.Path / "foundation/text/Fine.hpp") << "#include \"platform/core/Log.hpp\"\n#include <vector>\n";
    // The first include has no folder and is skipped. The second, oddly spaced, leads from layer 1
    // to layer 2 and is the one expected fault.
    std::ofstream(tree.Path / "foundation/text/Bad.cpp") << "#include \"Fine.hpp\"\n  #  include \"voxels/Chunk.hpp\"\n";
    std::ofstream(tree.Path / "voxels/Chunk.hpp") << "#include \"foundation/text/Fine.hpp\"\n";
    EXPECT_EQ(UpwardIncludes(tree.Path, order),
              std::vector<std::string>{"foundation/text/Bad.cpp: includes voxels/Chunk.hpp from a library above it"});
}

TEST(Layering, AFolderOutsideTheOrderIsAFault) {
    TempFolder tree;
    fs::create_directories(tree.Path / "stray");
    std::ofstream(tree.Path / "stray/Odd.cpp") << "#include \"voxels/Chunk.hpp\"\n";
    EXPECT_EQ(UpwardIncludes(tree.Path, {"voxels"}).size(), 1u);
}

// Building the program alone builds the data it reads at start: the texts, clips, art and models the
// build generates from these descriptions.
TEST(Layering, TheProgramDependsOnTheDataTheBuildGenerates) {
    const fs::path build = VV_BINARY_DIR;
    if (!fs::exists(build / "build.ninja")) GTEST_SKIP() << "not a Ninja build";
    // Error output is discarded, so a failing command leaves the text empty and the test is
    // skipped below.
    const std::string command = "ninja -C '" + build.string() + "' -t inputs src/main/village 2>/dev/null";
    std::string inputs;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char chunk[4096];
        for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) inputs.append(chunk, got);
        ::pclose(pipe);
    }
    if (inputs.empty()) GTEST_SKIP() << "ninja cannot list the program's inputs";
    for (const char* description :
         {"data/Tables/Localization.tsv", "data/Audio/Clips.json", "data/Art/Art.json", "data/Voxels/Models.json"})
        EXPECT_NE(inputs.find(description), std::string::npos) << description;
}

}  // namespace
