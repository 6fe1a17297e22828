// Broken data documents: each fault is reported as one line naming the document, the record and the
// field; the check lists every problem and reading fails with all of them.

#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/world/GameData.hpp"
#include "platform/assets/AssetCatalog.hpp"
#include "platform/files/ResourceStore.hpp"
#include "support/TempFolder.hpp"

using namespace Ecs::Game;
using Json = nlohmann::json;

namespace {

// The order matters: With turns the value into an index into its list of targets, so both must
// change together.
enum class Doc { Database, Constants, Icons, Prefabs };

// One fault: which document to damage, how to damage it, and the line the check must then give.
struct BrokenCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* Name;
    Doc Document;
    // Edits a parsed copy of the shipped document in place; the copy is turned back into text
    // afterwards.
    std::function<void(Json&)> Break;
    // The whole line, or (ending in "...") its beginning.
    std::string Expected;
};

class BrokenDocument : public testing::TestWithParam<BrokenCase> {
protected:
    // Loads the shipped documents once, on the first call, and parses the wanted one afresh each
    // time. A case can therefore damage its copy without touching what the next case sees.
    static Json Shipped(Doc doc) {
        static const GameDataDocuments documents = [] {
            const auto store = Platform::Files::ResourceStore::Default();
            // Load problems are dropped here; a document that failed to load would show up when
            // its text is parsed below.
            std::vector<std::string> problems;
            return LoadGameDataDocuments(store, Platform::Assets::AssetCatalog::Load(store), problems);
        }();
        switch (doc) {
            case Doc::Database:
                return Json::parse(documents.Database);
            case Doc::Constants:
                return Json::parse(documents.Constants);
            case Doc::Icons:
                return Json::parse(documents.Icons);
            case Doc::Prefabs:
                return Json::parse(documents.Prefabs);
        }
        return {};
    }
    // Puts the given text in place of one document and leaves the other three as shipped, so
    // references between documents still resolve and the reported lines stem from the one change.
    static GameDataDocuments With(Doc broken, const std::string& text) {
        GameDataDocuments documents{Shipped(Doc::Database).dump(), Shipped(Doc::Constants).dump(),
                                    Shipped(Doc::Icons).dump(), Shipped(Doc::Prefabs).dump()};
        // Listed in the order of the Doc values, which serve as the index.
        std::string* target[] = {&documents.Database, &documents.Constants, &documents.Icons, &documents.Prefabs};
        *target[static_cast<int>(broken)] = text;
        return documents;
    }
};

// Compares whole lines unless the expected text ends in "...", in which case the text before the
// dots must begin the line. For example "is not one of None, Quests..." accepts whatever names
// follow Quests.
bool Matches(const std::string& line, const std::string& expected) {
    // The size test keeps a bare "..." from becoming an empty beginning, which would match every
    // line.
    if (expected.size() > 3 && expected.ends_with("..."))
        return line.starts_with(expected.substr(0, expected.size() - 3));
    return line == expected;
}

// Damages one shipped document and holds both entry points to the same result: the check returns
// the lines, and reading throws an error carrying them.
TEST_P(BrokenDocument, FailsWithItsLine) {
    const auto& c = GetParam();
    Json json = Shipped(c.Document);
    c.Break(json);
    const GameDataDocuments documents = With(c.Document, json.dump());
    const auto problems = CheckGameData(documents);
    // Searches the whole list instead of the first line, because one change can cause further
    // lines: renaming a record, for instance, also leaves references to its old id.
    const bool found = std::any_of(problems.begin(), problems.end(),
                                   [&](const std::string& line) { return Matches(line, c.Expected); });
    EXPECT_TRUE(found) << "expected: " << c.Expected << "\nfirst of " << problems.size() << ": "
                       << (problems.empty() ? "(none)" : problems.front());
    try {
        ReadGameData(documents);
        ADD_FAILURE() << "reading broken data must fail";
    } catch (const GameDataError& error) {
        // Compares lists, so the lines must agree in order as well as in content.
        EXPECT_EQ(error.Problems(), problems);
    }
    // The instance is shared by the whole process. A failed read must not leave it set, or later
    // code would look words up in a list that came from rejected data.
    EXPECT_EQ(AgentId::Factory::Instance(), nullptr) << "nothing half-read is kept";
}

std::string PrintName(const testing::TestParamInfo<BrokenCase>& info) { return info.param.Name; }

// Records are picked by position, so the expected lines depend on the order of the shipped data:
// Items[0] has to be "Resource.Wood.Block", for instance. 4294967296 is 2 to the 32nd and would
// become 0 if cut to 32 bits, so it must be reported before it is narrowed. The NotJson case
// stores its text as a JSON string, which is dumped with quotes and parses well; that is why the
// line complains of the top level and not of the syntax.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenDocument,
    testing::Values(
        BrokenCase{"MissingField", Doc::Database, [](Json& j) { j["Items"][0].erase("Weight"); },
                   "GameDatabase: Items \"Resource.Wood.Block\": Weight: missing"},
        BrokenCase{"WrongType", Doc::Database, [](Json& j) { j["Items"][0]["Weight"] = "heavy"; },
                   "GameDatabase: Items \"Resource.Wood.Block\": Weight: expected a number, found a text"},
        BrokenCase{"UnknownItem", Doc::Database,
                   [](Json& j) { j["Blocks"][0]["Resources"][0]["Id"] = "Resource.Stone"; },
                   "GameDatabase: Blocks \"Block.Oak.Crown\": Resources[0].Id: unknown item 'Resource.Stone'"},
        BrokenCase{"DuplicateRecord", Doc::Database, [](Json& j) { j["Items"][1]["Id"] = "Resource.Wood.Block"; },
                   "GameDatabase: Items \"Resource.Wood.Block\": Id: a second record with this id"},
        BrokenCase{
            "WordNotListed", Doc::Database, [](Json& j) { j["Agents"][0]["Id"] = "Agent.Dragon"; },
            "GameDatabase: Agents \"Agent.Dragon\": Id: the word 'Dragon' of 'Agent.Dragon' is not in the word list"},
        BrokenCase{"UnknownField", Doc::Database, [](Json& j) { j["Tools"][0]["Sharpness"] = 3; },
                   "GameDatabase: Tools \"Tool.Axe.0\": Sharpness: unknown field"},
        BrokenCase{"UnknownName", Doc::Database, [](Json& j) { j["Structures"][0]["Type"] = "Castle"; },
                   "GameDatabase: Structures \"Manufacture.House\": Type: 'Castle' is not one of Landmark, "
                   "Manufacture, Agent"},
        BrokenCase{"ByteOutOfRange", Doc::Database, [](Json& j) { j["Spawners"][0]["Entries"][0]["Quantity"] = 300; },
                   "GameDatabase: Spawners \"Spawner.Forest\": Entries[0].Quantity: 300 is outside 0 to 255"},
        BrokenCase{"OversizedWhole", Doc::Database, [](Json& j) { j["Items"][0]["StackSize"] = 4294967296LL; },
                   "GameDatabase: Items \"Resource.Wood.Block\": StackSize: 4294967296 is outside -2147483648 to "
                   "2147483647"},
        BrokenCase{"FractionForWhole", Doc::Database, [](Json& j) { j["Items"][0]["StackSize"] = 1.5; },
                   "GameDatabase: Items \"Resource.Wood.Block\": StackSize: expected a whole number, found a number"},
        BrokenCase{"UnknownQuest", Doc::Database,
                   [](Json& j) { j["QuestQueues"][0]["Value"][0] = "Quest.Tutorial.Start"; },
                   "GameDatabase: QuestQueues \"Npc.Elder\": Value[0]: unknown quest 'Quest.Tutorial.Start'"},
        BrokenCase{"UnknownAgent", Doc::Database,
                   [](Json& j) { j["Spawners"][2]["Entries"][0]["AgentId"] = "Agent.Imp.Boar"; },
                   "GameDatabase: Spawners \"Spawner.Meadow\": Entries[0].AgentId: unknown agent 'Agent.Imp.Boar'"},
        BrokenCase{"UnknownTemplate", Doc::Database, [](Json& j) { j["Agents"][0]["Fsm"] = "Fsm.Agent.Wolf"; },
                   "GameDatabase: Agents \"Agent.Boar\": Fsm: unknown object template 'Fsm.Agent.Wolf'"},
        BrokenCase{"StatisticKeyWord", Doc::Database,
                   [](Json& j) { j["Quests"][1]["Conditions"][0]["Key"] = "Resource.Wood.Block.Chopped"; },
                   "GameDatabase: Quests \"Quest.Tutorial.Gather\": Conditions[0].Key: the word 'Chopped' of "
                   "'Resource.Wood.Block.Chopped' is not in the word list"},
        BrokenCase{"ListIsAnObject", Doc::Database, [](Json& j) { j["Items"] = Json::object(); },
                   "GameDatabase: Items: expected a list, found an object"},
        BrokenCase{"WordTwice", Doc::Database, [](Json& j) { j["Identifiers"][5] = "Wood"; },
                   "GameDatabase: Identifiers[5]: the word 'Wood' is listed twice"},
        BrokenCase{"NoneNotFirst", Doc::Database, [](Json& j) { std::swap(j["Identifiers"][0], j["Identifiers"][1]); },
                   "GameDatabase: Identifiers[0]: the first word must be \"None\""},
        BrokenCase{"CodeWordMissing", Doc::Database, [](Json& j) { j["Identifiers"][76] = "Deliverd"; },
                   "GameDatabase: Identifiers: word list: statistics suffix: 'Delivered' is missing"},
        BrokenCase{"FirstWordPast255", Doc::Database,
                   [](Json& j) {
                       // New words go to the end of the list and take the next numbers. W150 is
                       // expected at 305, so W0 gets 155; adding a word to the shipped list moves
                       // the expected number up by one.
                       for (int i = 0; i < 200; ++i) j["Identifiers"].push_back("W" + std::to_string(i));
                       // Uses a listed word in first place, so the complaint is about the size of
                       // its number, not about an unknown word.
                       j["Items"][0]["Id"] = "W150.Wood";
                   },
                   "GameDatabase: Items \"W150.Wood\": Id: 'W150.Wood': The first word 'W150' of a "
                   "Tolvar.Hoardwell.ItemId has number 305..."},
        BrokenCase{"NoCharacter", Doc::Database, [](Json& j) { j["Characters"] = Json::array(); },
                   "GameDatabase: Characters: the player's character is missing"},
        BrokenCase{"ChanceAboveOne", Doc::Database, [](Json& j) { j["Agents"][0]["Rewards"][0]["Chance"] = 1.5; },
                   "GameDatabase: Agents \"Agent.Boar\": Rewards[0].Chance: a chance is 0 to 1"},
        BrokenCase{"NotJson", Doc::Database, [](Json& j) { j = "{\"format\":"; },
                   "GameDatabase: expected an object at the top"},
        BrokenCase{"WrongFormat", Doc::Prefabs, [](Json& j) { j["format"] = "vv-prefabs"; },
                   "GamePrefabs: format: expected \"vv-game-prefabs\""},
        BrokenCase{"WrongVersion", Doc::Icons, [](Json& j) { j["version"] = 2; }, "IconsDatabase: version: expected 1"},
        BrokenCase{"ShortVector", Doc::Constants,
                   [](Json& j) {
                       // The braces make a JSON list of two numbers. A list of the wrong length
                       // gets the same message as a value of another kind, hence "found a list"
                       // after "expected a list".
                       j["PlayerMovement"]["CameraAngle"] = {1, 2};
                   },
                   "GameConstants: PlayerMovement.CameraAngle: expected a list of 3 numbers, found a list"},
        BrokenCase{"ConstantItem", Doc::Constants, [](Json& j) { j["TopPanelItems"][1] = "Resource.Block"; },
                   "GameConstants: TopPanelItems[1]: unknown item 'Resource.Block'"},
        BrokenCase{"CurveGoesBack", Doc::Constants, [](Json& j) { j["PickUpVerticalCurve"][2][0] = 0.25; },
                   "GameConstants: PickUpVerticalCurve[2]: key times must rise"},
        BrokenCase{"MissingGroup", Doc::Constants, [](Json& j) { j.erase("EnemyPositions"); },
                   "GameConstants: EnemyPositions: missing"},
        BrokenCase{"HudButtonName", Doc::Constants, [](Json& j) { j["HudButtonSettings"][3]["Button"] = "Map"; },
                   "GameConstants: HudButtonSettings[3].Button: 'Map' is not one of None, Quests..."},
        BrokenCase{"MissingIcon", Doc::Icons,
                   [](Json& j) {
                       auto& icons = j["Icons"];
                       // Finds the icon by its id, so this case does not depend on where the entry
                       // stands. Removing it leaves the item in the database without an icon, a
                       // fault that shows only when the two documents are compared.
                       icons.erase(std::remove_if(icons.begin(), icons.end(),
                                                  [](const Json& e) { return e["Id"] == "Resource.Planks"; }),
                                   icons.end());
                   },
                   "IconsDatabase: Icons: no icon for item \"Resource.Planks\""},
        BrokenCase{"IconKind", Doc::Icons, [](Json& j) { j["Icons"][0]["Kind"] = "Sprite"; },
                   "IconsDatabase: Icons \"Resource.Wood.Block\": Kind: 'Sprite' is not one of Icon, IconWithRarity, "
                   "IconWithBackground"},
        BrokenCase{"IconTwice", Doc::Icons, [](Json& j) { j["Icons"][1]["Id"] = "Resource.Wood.Block"; },
                   "IconsDatabase: Icons \"Resource.Wood.Block\": Id: a second icon with this id"},
        BrokenCase{"PrefabTwice", Doc::Prefabs, [](Json& j) { j["Prefabs"][1]["Name"] = "Player"; },
                   "GamePrefabs: Prefabs \"Player\": Name: Two prefabs with same name \"Player\" added!"},
        BrokenCase{"PrewarmUnknown", Doc::Prefabs, [](Json& j) { j["Prewarms"][0]["Prefab"] = "Resource.Gold"; },
                   "GamePrefabs: Prewarms \"Resource.Gold\": Prefab: unknown object template 'Resource.Gold'"}),
    PrintName);

// Cuts the database text at several lengths. Each cut must come back as a reported line, with no
// exception leaving the check.
TEST(GameDataText, TruncatedAndEmptyDocumentsAreReportedNotCrashed) {
    const auto store = Platform::Files::ResourceStore::Default();
    std::vector<std::string> ignored;
    const GameDataDocuments shipped =
        LoadGameDataDocuments(store, Platform::Assets::AssetCatalog::Load(store), ignored);
    // The lengths are nothing at all, a single character, half the text, and the text without its
    // last two characters. The last cut loses the closing brace even when the text ends in a line
    // feed.
    for (const std::size_t keep :
         {std::size_t{0}, std::size_t{1}, shipped.Database.size() / 2, shipped.Database.size() - 2}) {
        GameDataDocuments documents = shipped;
        documents.Database.resize(keep);
        const auto problems = CheckGameData(documents);
        // Has to stop the test when the list is empty, since front() on an empty vector is
        // undefined.
        ASSERT_FALSE(problems.empty());
        EXPECT_TRUE(problems.front().starts_with("GameDatabase: not a JSON document")) << problems.front();
    }
}

// Spreads four faults over three documents and expects four lines, so neither a fault in one
// document nor an earlier fault in the same one ends the check.
TEST(GameDataText, EveryProblemIsListedAtOnce) {
    const auto store = Platform::Files::ResourceStore::Default();
    std::vector<std::string> ignored;
    GameDataDocuments documents = LoadGameDataDocuments(store, Platform::Assets::AssetCatalog::Load(store), ignored);
    Json db = Json::parse(documents.Database);
    db["Items"][0]["Weight"] = "heavy";
    db["Tools"][0].erase("Range");
    documents.Database = db.dump();
    // Both replacements are valid JSON, so they get past the parser and fail later: a list is not
    // an object at the top, and an empty object has no format.
    documents.Prefabs = "[]";
    documents.Icons = "{}";
    const auto problems = CheckGameData(documents);
    // One line each, and no follow-on lines for what the unreadable documents would have held.
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "IconsDatabase: format: expected \"vv-icons\"",
                            "GamePrefabs: expected an object at the top",
                            "GameDatabase: Items \"Resource.Wood.Block\": Weight: expected a number, found a text",
                            "GameDatabase: Tools \"Tool.Axe.0\": Range: missing",
                        }));
    try {
        ReadGameData(documents);
        FAIL();
    } catch (const GameDataError& error) {
        // The error's text is the first line plus a count of the rest, here " (and 3 more)". The
        // full list is available through Problems().
        EXPECT_EQ(std::string(error.what()),
                  problems.front() + " (and " + std::to_string(problems.size() - 1) + " more)");
    }
}

// Copies the documents into a temporary folder, changes one sound id to hold a word missing from
// the word list, and expects that to be the one problem found.
TEST(GameDataText, TheDataCheckReadsTheSoundDocumentWithTheSameWordList) {
    const auto shipped = Platform::Files::ResourceStore::Default();
    const auto catalog = Platform::Assets::AssetCatalog::Load(shipped);
    TempFolder folder;
    // Four of the five are copied as they are; only the sound document is altered.
    for (const char* address : {"GameDatabase", "GameConstants", "IconsDatabase", "GamePrefabs", "Sounds"}) {
        const auto entry = catalog.Find(address);
        // Stops here when the catalogue lacks the address, because the entry is dereferenced
        // below.
        ASSERT_TRUE(entry);
        const auto bytes = shipped.Load(entry->path);
        ASSERT_TRUE(bytes);
        std::string text(bytes->begin(), bytes->end());
        // The 10 counts the eight characters of the id and its two quotes. Searching with the
        // quotes avoids a longer id that merely contains this one. If the id were gone from the
        // shipped file, find would return npos and replace would throw.
        if (std::string_view(address) == "Sounds") text.replace(text.find("\"Ui.Click\""), 10, "\"Ui.Zap\"");
        // The file keeps its relative path from the catalogue, so its parent folders must exist
        // before the stream opens it.
        std::filesystem::create_directories((folder.Path / entry->path).parent_path());
        // Binary mode keeps the bytes as loaded, and the temporary stream closes at the end of the
        // statement, so the file is complete before the check reads it.
        std::ofstream(folder.Path / entry->path, std::ios::binary) << text;
    }
    // The shipped files behind the changed ones (the graphs the records name among them).
    std::vector<std::filesystem::path> roots{folder.Path};
    // The temporary folder must stay first in the list: the changed sound document has to win over
    // the shipped file at the same path.
    for (const auto& root : shipped.Roots()) roots.push_back(root);
    const auto problems = CheckShippedData(Platform::Files::ResourceStore(roots), catalog);
    // Exactly one line also shows that the unchanged copies and the graphs found in the shipped
    // roots raise nothing.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Zap"), std::string::npos) << problems[0];
}

// A graph named by an agent, a quest, the prewarm list or a scene's object that does not ship would
// leave its owner without a brain only once play asks for it; the check names it with who asks.
TEST(GameDataText, AGraphTheRecordsNameThatDoesNotShipIsNamed) {
    const auto store = Platform::Files::ResourceStore::Default();
    auto catalog = Platform::Assets::AssetCatalog::Load(store);
    // Adding an address again points it at a new path. The address stays known to the catalogue,
    // so the check fails on the file and not on the lookup.
    catalog.Add("Fsm.Agent.Boar", Platform::Assets::AssetKind::Data, "Fsm/Fsm.Agent.Gone.json");
    catalog.Add("Fsm.Player", Platform::Assets::AssetKind::Data, "Fsm/Fsm.Player.Gone.json");
    catalog.Add("Fsm.Script.Gate", Platform::Assets::AssetKind::Data, "Fsm/Fsm.Script.Gate.Gone.json");
    const auto problems = CheckShippedData(store, catalog);
    // Each line gives the address, who asks for it, and the path that was tried. The comparison is
    // exact, so the order is fixed too: agents, then the prewarm list, then scenes.
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "graph 'Fsm.Agent.Boar' (named by agent Agent.Boar): the file "
                            "'Fsm/Fsm.Agent.Gone.json' is missing",
                            "graph 'Fsm.Player' (named by the prewarm list): the file 'Fsm/Fsm.Player.Gone.json' "
                            "is missing",
                            "graph 'Fsm.Script.Gate' (named by scene Game): the file "
                            "'Fsm/Fsm.Script.Gate.Gone.json' is missing",
                        }));
}

// Shows the two ways a document can be absent: the catalogue has an entry whose file does not
// exist, or it has no entry at all. The lines differ so a reader knows which to mend.
TEST(GameDataText, AMissingDocumentOrCatalogueEntryIsNamed) {
    const auto store = Platform::Files::ResourceStore::Default();
    // Starts empty instead of loading the shipped catalogue, so the entry added next is the only
    // one.
    Platform::Assets::AssetCatalog catalog;
    catalog.Add("GameDatabase", Platform::Assets::AssetKind::Data, "game/Nowhere.json");
    const auto problems = CheckShippedData(store, catalog);
    // Guards the indexing below, and the count shows that no lines about records follow when the
    // documents could not be read.
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_EQ(problems[0], "GameDatabase: the file 'game/Nowhere.json' is missing");
    EXPECT_EQ(problems[1], "GameConstants: not in the asset catalogue");
}

}  // namespace
