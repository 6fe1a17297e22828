// The shipped sample village's data: it passes the data check, reads into the records the game
// looks up, and its word list holds every word the code puts into ids.

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/world/CodeWords.hpp"
#include "game/world/GameData.hpp"
#include "game/world/GameDataRegistrations.hpp"
#include "platform/assets/AssetCatalog.hpp"
#include "platform/assets/AssetSystem.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/di/EntryPointLoop.hpp"
#include "platform/di/Scope.hpp"
#include "platform/files/ResourceStore.hpp"
#include "platform/render/AnimationClips.hpp"

using namespace Ecs::Game;

namespace {

// Reads the documents straight from the default resource store, with no asset system or player
// loop. A load problem is recorded as a test failure, but the documents are still returned,
// because EXPECT does not leave the function.
GameDataDocuments ShippedDocuments() {
    const auto store = Platform::Files::ResourceStore::Default();
    std::vector<std::string> problems;
    auto documents = LoadGameDataDocuments(store, Platform::Assets::AssetCatalog::Load(store), problems);
    // GoogleTest evaluates the streamed message only when the expectation fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    return documents;
}

TEST(ShippedData, PassesTheDataCheck) {
    const auto store = Platform::Files::ResourceStore::Default();
    const auto problems = CheckShippedData(store, Platform::Assets::AssetCatalog::Load(store));
    // One failure per line, so that a single run shows the whole list of problems and not just the
    // first.
    for (const auto& line : problems) ADD_FAILURE() << line;
    // The overload without arguments has to report the same list as the call given the default
    // store and its catalog.
    EXPECT_EQ(CheckShippedData(), problems);
    EXPECT_EQ(AgentId::Factory::Instance(), nullptr) << "the check drops the factories it made";
}

// The counts and values are those of the shipped files, so a change to the village's data, such as
// one more item or word, has to be followed here.
TEST(ShippedData, ReadsIntoTheRecordsTheGameLooksUp) {
    const GameData data = ReadGameData(ShippedDocuments());
    const GameDatabase& db = *data.Database;
    // An assertion rather than an expectation, since front() on the next line needs a list that is
    // not empty.
    ASSERT_EQ(db.Identifiers.size(), 155u);
    EXPECT_EQ(db.Identifiers.front(), "None");
    EXPECT_EQ(db.Items.size(), 23u);
    EXPECT_EQ(db.Blocks.size(), 7u);
    EXPECT_EQ(db.Quests.size(), 8u);
    EXPECT_EQ(db.DatabaseName, "GameDatabase");

    EXPECT_EQ(db.GetCharacter(db.Characters.front().Id).Levels.size(), 6u);
    EXPECT_EQ(db.GetItem(ItemId::Parse("Resource.Iron.Ore")).StackSize, 50);
    EXPECT_EQ(db.GetTool(ItemId::Parse("Weapon.Bow.0")).Type, EInstrumentType::Bow);
    const Block& vein = db.GetBlock(BlockId::Parse("Block.Iron.Vein"));
    EXPECT_EQ(vein.GradeRequired, Tolvar::Hoardwell::EGrade::Uncommon);
    // Reads the second resource of the vein, so the order of the resources in the data matters
    // here.
    EXPECT_FLOAT_EQ(vein.Resources[1].Chance, 0.1f);
    const Spawner quarry = db.GetSpawner(SpawnerId::Create("Spawner", "Quarry"));
    EXPECT_EQ(quarry.Count(AgentId::None()), 7);
    EXPECT_FLOAT_EQ(db.GetSpawner(SpawnerId::Create("Spawner", "Camp")).Get(Prefab("Agent.Shaman")).Cooldown, -1.0f);
    const StructureId elder = StructureId::Parse("Npc.Elder");
    EXPECT_EQ(db.GetStructure(elder).Type, EStructureType::Agent);
    // The elder's structure id also serves as the key of his quest queue: Convert carries it over
    // to the other kind of id, and the lookup finds three quests.
    EXPECT_EQ(db.GetQuestQueue(Convert<QuestQueueId>(elder)).Value.size(), 3u);
    const Manufacture* forge = nullptr;
    // The lookup hands the record back through the pointer, so the test stops here if it fails;
    // the next line dereferences it.
    ASSERT_TRUE(db.TryGetManufacture(StructureId::Parse("Manufacture.Forge"), forge));
    EXPECT_EQ(forge->Recipes.size(), 4u);
    EXPECT_DOUBLE_EQ(db.GetAgent(AgentId::Parse("Agent.Shaman")).GetParameter(EAgentParameter::AttackRadius), 7.0);
    EXPECT_EQ(db.GetQuest(QuestId::Parse("Quest.Tutorial.Gather")).Conditions[0].Key, "Resource.Wood.Block.Delivered");

    const GameConstants& constants = *data.Constants;
    EXPECT_EQ(constants.ExperienceResourceId, ItemId::Parse("Resource.Experience"));
    EXPECT_EQ(constants.TutorialQuests.Quests.size(), 5u);
    EXPECT_EQ(constants.HudButtonSettings.size(), 12u);
    // Both curves are sampled at one point where the output differs from the input: 0.2 has to
    // give 0.4 and, below, 0.25 has to give 0.5. A curve that merely returned its input would
    // fail.
    EXPECT_FLOAT_EQ(constants.PlayerMovement.Joystick.Evaluate(0.2f), 0.4f);
    EXPECT_FLOAT_EQ(constants.PickUpVerticalCurve.Evaluate(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(constants.PlayerMovement.CameraAngle.x, 50.0f);

    // An item finds its icon by its own id, converted to an icon id. The next line reaches the
    // icon of the same name by parsing that name as an icon id.
    EXPECT_EQ(data.Icons->GetIcon(Convert<IconId>(ItemId::Parse("Tool.Axe.2"))).Image, "Icons/Tool.Axe.2");
    // The cast to a reference throws std::bad_cast if the icon is of another type, so this line
    // checks the icon's type as well as its level.
    EXPECT_EQ(dynamic_cast<const IconWithRarity&>(data.Icons->GetIcon(IconId::Parse("Tool.Axe.2"))).Level, 2);
    EXPECT_FALSE(data.Prefabs->Prewarms.empty());
}

TEST(ShippedData, TheWordListHoldsEveryWordTheCodeUses) {
    const GameData data = ReadGameData(ShippedDocuments());
    EXPECT_TRUE(CheckCodeWords(data.Database->Identifiers).empty());
    // Quest statistics take words the list already has.
    const auto before = StatisticsId::Factory::Require().List().size();
    EXPECT_EQ(QuestStatistics::Start(QuestId::Parse("Quest.Tutorial.Walk")).ToString(), "Quest.Tutorial.Walk.Start");
    EXPECT_EQ(QuestStatistics::Produced(StructureId::Parse("Manufacture.House")).ToString(),
              "Manufacture.House.Produced");
    // Start and Produced each built an id from an existing id and one further word. An unchanged
    // size shows that neither of them added to the list.
    EXPECT_EQ(StatisticsId::Factory::Require().List().size(), before);
}

// What the game sets on a figure's animator (the graphs' and the combat code's triggers and bools) leads
// to a state that plays a clip of its own: no reaction borrows another's pose.
TEST(ShippedData, EveryParameterTheGameSetsOnAFigureLeadsToAClipOfItsOwn) {
    using Json = nlohmann::json;
    // A template and the animator parameters that have to lead somewhere in it.
    struct Figure {
        const char* Template;
        std::vector<std::string> Parameters;
    };
    // The three agents share one list of parameters. The player has its own, in which death is
    // called "IsDead" and not "Dead".
    const std::vector<std::string> agent{"Walk", "Run", "Alert", "Attack", "Cast", "Hit", "Dead"};
    const Figure figures[] = {{"templates/Player.json", {"Walk", "Chop", "Bow", "Hit", "IsDead"}},
                              {"templates/Agent.Boar.json", agent},
                              {"templates/Agent.Shaman.json", agent},
                              {"templates/Agent.Imp.json", agent}};
    const auto store = Platform::Files::ResourceStore::Default();
    Platform::Render::AnimationClips clips;
    ASSERT_TRUE(clips.Load(store)) << clips.LoadError();
    for (const Figure& figure : figures) {
        const auto bytes = store.Load(figure.Template);
        ASSERT_TRUE(bytes) << figure.Template;
        const Json doc = Json::parse(bytes->begin(), bytes->end());
        // Points into doc, which lives until the end of this round. Only the root object's own
        // components are searched, not those of its children, and if several were animators the
        // last would count.
        const Json* controller = nullptr;
        for (const Json& component : doc["root"]["components"])
            if (component["type"] == "Animator") controller = &component["fields"]["controller"];
        ASSERT_NE(controller, nullptr) << figure.Template;
        // Maps a state's name to its clip, because transitions name their target by state while
        // the check below needs the clip.
        std::map<std::string, std::string> clipOf;
        std::set<std::string> played;
        for (const Json& state : (*controller)["states"]) {
            // value() supplies a default where the key is absent. The const operator[] must not be
            // asked for a missing key, which is why the optional "conditions" below are read the
            // same way.
            const std::string clip = state.value("clip", "");
            EXPECT_NE(clips.Find(clip), nullptr) << figure.Template << " " << state["name"];
            // insert reports false in second when the clip is already in the set, which means that
            // another state of this figure plays it.
            EXPECT_TRUE(played.insert(clip).second) << figure.Template << ": '" << clip << "' is played twice";
            clipOf[state["name"].get<std::string>()] = clip;
        }
        for (const std::string& parameter : figure.Parameters) {
            // A transition counts if one of its conditions names the parameter and its target
            // state has a known clip. The modes IfNot and Less are left out, since they hold while
            // a parameter is off or low: a transition on "Walk" with IfNot is a way out of
            // walking, not the reaction to it.
            bool found = false;
            for (const Json& transition : (*controller)["transitions"])
                for (const Json& condition : transition.value("conditions", Json::array()))
                    if (condition["parameter"] == parameter && condition["mode"] != "IfNot" && condition["mode"] != "Less")
                        found = found || clips.Find(clipOf[transition["to"].get<std::string>()]) != nullptr;
            EXPECT_TRUE(found) << figure.Template << ": '" << parameter << "' leads to no state with a clip";
        }
    }
}

TEST(ShippedData, LoadsThroughTheAssetSystem) {
    const auto store = Platform::Files::ResourceStore::Default();
    Platform::SceneManager scenes;
    Platform::ComponentRegistry registry;
    Platform::Assets::AssetSystem assets(Platform::Assets::AssetCatalog::Load(store), store, scenes, registry);
    Platform::PlayerLoop loop;
    // The load advances as the loop runs, so the system is bound to the loop before the task is
    // run on it.
    assets.BindToLoop(loop);
    auto task = LoadGameDataDocumentsAsync(assets);
    const GameDataDocuments documents = loop.RunUntilComplete(task, 20);
    // The asynchronous path has to deliver the same database document as the direct read from the
    // store.
    EXPECT_EQ(documents.Database, ShippedDocuments().Database);
    // The loader gives back the asset handles it took; the documents returned by value do not keep
    // any of them open.
    EXPECT_EQ(assets.GetLiveHandleCount(), 0);
}

TEST(ShippedData, TheScopesServeTheDataUnderEachOfItsInterfaces) {
    // Collects the log from here on, so that the last line can check that building, resolving and
    // ending the scopes logged no error.
    Platform::TestLogSink sink;
    const Platform::ScopedLogSink scopedSink{sink};
    Platform::Di::EntryPointLoop loop;
    // Not const, because the registrations take the records out of it.
    GameData data = ReadGameData(ShippedDocuments());
    Platform::Di::ContainerBuilder project;
    RegisterGameData(project, data);
    EXPECT_EQ(project.Count(), 3u);
    auto projectScope = project.Build(nullptr, &loop);
    Platform::Di::ContainerBuilder game;
    RegisterGameSceneData(game, data);
    // The icons, the templates, and the emptying of the game world's tables when the scope ends.
    EXPECT_EQ(game.Count(), 3u);
    // The project scope is the parent, so it has to outlive this one.
    auto gameScope = game.Build(projectScope.get(), &loop);
    // A scope of a reloaded game scene is given the same icons and templates.
    Platform::Di::ContainerBuilder again;
    RegisterGameSceneData(again, data);
    auto againScope = again.Build(projectScope.get(), &loop);
    EXPECT_EQ(againScope->Resolve<IIconsDatabase>(), gameScope->Resolve<IIconsDatabase>());
    EXPECT_EQ(againScope->Resolve<GamePrefabs>(), gameScope->Resolve<GamePrefabs>());
    // Ended before the lookups below, which shows that the icons and templates shared with this
    // scope are still served by the other one.
    againScope.reset();
    EXPECT_EQ(data.Database, nullptr) << "the scopes took the data over";

    auto db = gameScope->Resolve<GameDatabase>();
    // Both types have to lead to one object. The cast gives the address of the interface part
    // within the database, which is what the other pointer holds.
    EXPECT_EQ(gameScope->Resolve<IGameDatabase>().get(), static_cast<IGameDatabase*>(db.get()));
    // Compares addresses, not contents: the id database has to serve the game database's own word
    // list and not a copy.
    EXPECT_EQ(&projectScope->Resolve<Tolvar::Identifier::IIdDatabase>()->IdParts(), &db->Identifiers);
    EXPECT_EQ(projectScope->Resolve<Tolvar::Hoardwell::IItemsDatabase>()->All().size(), 23u);
    EXPECT_FLOAT_EQ(projectScope->Resolve<Tolvar::GameConstants>()->CameraOffset, 31.0f);
    EXPECT_NE(gameScope->Resolve<IIconsDatabase>(), nullptr);
    EXPECT_NE(gameScope->Resolve<GamePrefabs>(), nullptr);
    // The factories live as long as the project scope.
    EXPECT_EQ(db->GetAgent(AgentId::Parse("Agent.Boar")).Id.ToString(), "Agent.Boar");
    // The child scope ends before its parent. The variable db is still in scope when the factories
    // are checked below, so their end hangs on the project scope and not on that pointer.
    gameScope.reset();
    projectScope.reset();
    EXPECT_EQ(AgentId::Factory::Instance(), nullptr);
    EXPECT_TRUE(sink.Messages(Platform::LogLevel::Error).empty());
}

TEST(ShippedData, AnAddressTheAssetSystemCannotLoadFailsTheLoadWithItsName) {
    const auto store = Platform::Files::ResourceStore::Default();
    Platform::SceneManager scenes;
    Platform::ComponentRegistry registry;
    Platform::Assets::AssetCatalog catalog = Platform::Assets::AssetCatalog::Load(store);
    // Points the address to a path without a document. The store and the other addresses stay as
    // shipped, so just this one load can go wrong.
    catalog.Add("IconsDatabase", Platform::Assets::AssetKind::Data, "game/Nowhere.json");
    Platform::Assets::AssetSystem assets(catalog, store, scenes, registry);
    Platform::PlayerLoop loop;
    assets.BindToLoop(loop);
    auto task = LoadGameDataDocumentsAsync(assets);
    try {
        loop.RunUntilComplete(task, 20);
        // FAIL returns from the test and does not throw, so the handler below sees only errors of
        // the load itself.
        FAIL() << "a missing document must fail the load";
    } catch (const GameDataError& error) {
        // Exactly one problem: the remaining addresses load and are not reported along with the
        // broken one.
        ASSERT_EQ(error.Problems().size(), 1u);
        EXPECT_TRUE(error.Problems()[0].starts_with("IconsDatabase: ")) << error.Problems()[0];
    }
    // Handles have to be given back on the failing path too.
    EXPECT_EQ(assets.GetLiveHandleCount(), 0);
}

// A word to take out of the list, and a text that the first reported problem then has to contain.
struct WordCase {
    const char* Removed;
    const char* Reported;
};

class MissingCodeWord : public testing::TestWithParam<WordCase> {};

TEST_P(MissingCodeWord, IsReported) {
    // The words are copied, and the temporary game data is gone at the end of this statement,
    // before the factories of the shortened list are made.
    std::vector<std::string> words = ReadGameData(ShippedDocuments()).Database->Identifiers;
    // The word has to be in the shipped list, since erase must not be given end(). This binds new
    // cases as well.
    words.erase(std::find(words.begin(), words.end(), GetParam().Removed));
    // Factories of the shortened list, as the data check makes them.
    class List final : public Tolvar::Identifier::IIdDatabase {
    public:
        explicit List(const std::vector<std::string>& w) : Words(w) {}
        const std::vector<std::string>& IdParts() const override { return Words; }
        // A reference, so the vector has to outlive this object. The locals are declared in that
        // order: words, list, factories.
        const std::vector<std::string>& Words;
    } list(words);
    GameIdFactories factories(list);
    const auto problems = CheckCodeWords(words);
    ASSERT_FALSE(problems.empty());
    // Only the first problem is compared, as one missing word may be reported in more than one
    // place.
    EXPECT_NE(problems.front().find(GetParam().Reported), std::string::npos) << problems.front();
}

TEST(ShippedData, ACodeWordFirstInAnIdMustBeAmongTheFirst256Words) {
    std::vector<std::string> words = ReadGameData(ShippedDocuments()).Database->Identifiers;
    words.erase(std::find(words.begin(), words.end(), "Premium"));
    // Taking "Premium" out of the 155 words leaves 154, and 200 fillers make 354. Counted from
    // zero, the word appended next has number 354, beyond the last allowed number 255. It is
    // present, so the complaint is about its place and not its absence.
    for (int i = 0; i < 200; ++i) words.push_back("Filler" + std::to_string(i));
    words.push_back("Premium");
    class List final : public Tolvar::Identifier::IIdDatabase {
    public:
        explicit List(const std::vector<std::string>& w) : Words(w) {}
        const std::vector<std::string>& IdParts() const override { return Words; }
        const std::vector<std::string>& Words;
    } list(words);
    GameIdFactories factories(list);
    const auto problems = CheckCodeWords(words);
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.front().find("The first word 'Premium'"), std::string::npos) << problems.front();
    EXPECT_NE(problems.front().find("has number 354"), std::string::npos) << problems.front();
}

// Each case removes a word that is reported under a different heading: a statistics suffix,
// statistics constants, item constants, a sound event and a grade icon.
INSTANTIATE_TEST_SUITE_P(Words, MissingCodeWord,
                         testing::Values(WordCase{"Killed", "statistics suffix: 'Killed' is missing"},
                                         WordCase{"Balance", "statistics constants: the word 'Balance' is missing"},
                                         WordCase{"Potion", "item constants: the word 'Potion' is missing"},
                                         WordCase{"Steps", "sound event 'Player.Steps'"},
                                         WordCase{"7", "grade icon 'Tool.7': the word '7' is missing"}));

}  // namespace
