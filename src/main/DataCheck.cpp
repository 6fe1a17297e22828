#include "main/DataCheck.hpp"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "combat/CombatDatabaseReader.hpp"
#include "game/world/GameData.hpp"
#include "main/Application.hpp"
#include "main/GraphCheck.hpp"
#include "main/Program.hpp"
#include "platform/core/Log.hpp"
#include "platform/files/ResourceStore.hpp"
#include "platform/text/Font.hpp"
#include "trade/TradeDatabaseReader.hpp"
#include "voxels/VoxelWorldBehaviour.hpp"

namespace Tolvar::Composition {

namespace {

using Problems = std::vector<std::string>;

void Append(Problems& problems, Problems more) {
    for (std::string& problem : more) problems.push_back(std::move(problem));
}

Problems TableProblems() {
    Problems problems = Ecs::Game::CheckShippedData();
    Append(problems, Tolvar::Trade::CheckShippedTradeData());
    Append(problems, Ecs::Combat::CheckShippedCombatData());
    return problems;
}

Problems AssetProblems() {
    Problems problems;
    try {
        // The views' labels measure their text with it: a missing font is not theirs.
        Platform::Text::Font::Load(Platform::Text::Font::DefaultPath());
        StartData::Load(Platform::Files::ResourceStore::Default(), &problems);
    } catch (const Platform::Text::FontError& e) {
        problems.push_back(std::string("font: ") + e.what());
    } catch (const std::exception& e) {
        problems.push_back(e.what());
    }
    return problems;
}

// The block list the game's world would start with from the data directory, when there is one.
Problems BlockListProblems(const Options& options) {
    std::filesystem::path dataDir;
    try {
        dataDir = ResolveDataDir(options);
    } catch (const StartError&) {}
    if (dataDir.empty()) return {};
    std::string blocks = Voxels::CheckBlockListFile(dataDir, Platform::Files::ResourceStore::Default());
    if (blocks.empty()) return {};
    return {std::move(blocks)};
}

Problems ShippedDataProblems(const Options& options) {
    Problems problems = TableProblems();
    // The assets are read against the data above: only once it is sound.
    if (problems.empty()) problems = AssetProblems();
    if (problems.empty()) problems = BlockListProblems(options);
    // The graphs' names are checked once every graph reads.
    if (problems.empty()) problems = CheckShippedGraphs();
    return problems;
}

}  // namespace

int CheckData(const Options& options, std::ostream& out, std::ostream& err) {
    const Problems problems = ShippedDataProblems(options);
    for (const std::string& problem : problems) out << Platform::Printable(problem) << "\n";
    if (problems.empty()) {
        out << "village: the shipped data is sound\n";
        return 0;
    }
    err << "village: " << problems.size() << " problem(s) in the shipped data\n";
    return 2;
}

}  // namespace Tolvar::Composition
