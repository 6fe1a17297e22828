// The game's cheats on small worlds: the resource rows and destinations, the teleportation buttons by
// marker kind, the save switch, and the drawing switches of the sun and the chunk renderers.
#include <algorithm>

#include <gtest/gtest.h>

#include "CheatViews.hpp"
#include "debug/cheats/GameCheats.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameIds.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/InventoryContainer.hpp"
#include "game/world/WorldComponents.hpp"
#include "inventory/CellsDatabase.hpp"
#include "inventory/ItemInstanceDatabase.hpp"
#include "inventory/ItemsFactory.hpp"
#include "inventory/StackManipulator.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/render/EngineComponents.hpp"

namespace {

using namespace Tolvar::Cheats;
using DebugTest::ViewFactory;
using Ecs::Game::ItemId;

class Words final : public Tolvar::Identifier::IIdDatabase {
public:
    const std::vector<std::string>& IdParts() const override { return _words; }

private:
    // Not the full set of parts in use: AddItems also makes ids from parts that are not listed
    // here, such as 0 and Plain.
    std::vector<std::string> _words{"None", "Item", "Key", "Manufacture", "House", "Forge"};
};

class GameCheatsTest : public ::testing::Test {
protected:
    GameCheatsTest() {
        // Hides the member of the same name inside the constructor. This one resolves the icons of
        // the cheat controls, while the member holds the item icons.
        auto icons = std::make_shared<CheatIcons>();
        // Builders and drawer share one layout, so Depth and Element see the groups begun through
        // the drawer.
        drawer =
            std::make_shared<CheatPanelDrawer>(std::make_shared<CheatButtonBuilder>(factory, layout, icons),
                                               std::make_shared<CheatToggleBuilder>(factory, layout, icons), layout,
                                               std::make_shared<CheatToggleEnumBuilder>(factory, layout, icons));
        Platform::GameObject& container = scenes.CreateGameObject("CheatsContainer");
        container.AddComponent<Platform::Ui::RectTransform>();
        layout->AddParent(container.GetTransform());
    }
    ~GameCheatsTest() override {}
    // Items "Item.<n>" with icons for the first `withIcons`, one key item with an icon, one item without.
    void AddItems(int withIcons) {
        // Adds the item and, if asked, an icon under the same id, which is how the cheat can match
        // the two.
        auto add = [&](const std::string& word, Tolvar::Hoardwell::EItemType type, bool icon) {
            Tolvar::Hoardwell::Item item;
            item.Id = ItemId::Create("Item", word);
            item.Type = type;
            // Large enough for the 500 units given below to fit in a single cell.
            item.StackSize = 1000000;
            database->Items.push_back(item);
            if (icon) {
                auto made = std::make_shared<Ecs::Game::Icon>();
                made->Id = Ecs::Game::IconId::Create("Item", word);
                made->Image = "Icon." + word;
                icons->Icons.push_back(made);
            }
        };
        for (int i = 0; i < withIcons; ++i) add(std::to_string(i), Tolvar::Hoardwell::EItemType::Resource, true);
        // One exception of each kind: Key has an icon but is not a resource, and Plain is a
        // resource without an icon.
        add("Key", Tolvar::Hoardwell::EItemType::Key, true);
        add("Plain", Tolvar::Hoardwell::EItemType::Resource, false);
    }
    // Each call makes a new cheat, so the chosen count and destination start from their defaults,
    // while the stores behind it are the fixture's.
    Ui::Cheats::ResourceCheat Resources() {
        return Ui::Cheats::ResourceCheat(database, icons, stacks, context, nullptr);
    }
    // The objects made under a group, by name, in order.
    static std::vector<Platform::GameObject*> Children(Platform::GameObject& group) {
        std::vector<Platform::GameObject*> out;
        for (int i = 0; i < group.GetTransform().GetChildCount(); ++i)
            out.push_back(&group.GetTransform().GetChild(i).GetGameObject());
        return out;
    }
    // Finds groups as well as controls by the name of their object and takes the first match. An
    // unknown name throws, which ends the test where a null reference would crash it.
    Platform::GameObject& Element(const std::string& name) {
        for (auto& [id, record] : layout->Elements())
            if (record.Object.Get() && record.Object->GetName() == name) return *record.Object;
        throw std::runtime_error("no element " + name);
    }
    // Lists the captions in the order the views were made. Folder headers are views too, so a
    // folder's name comes before its contents.
    std::vector<std::string> Captions() const {
        std::vector<std::string> out;
        for (CheatButtonBehaviour* view : factory->views) out.push_back(view->GetLabel()->GetText());
        return out;
    }
    // Takes the first view whose caption is the given one at this moment. Toggles change their
    // caption when clicked, so the next click must use the new text.
    void Click(const std::string& caption) {
        for (CheatButtonBehaviour* view : factory->views)
            if (view->GetLabel()->GetText() == caption) return view->GetButton().onClick.Invoke();
        // Ends this helper only; the calling test continues with the failure recorded.
        FAIL() << "no control " << caption;
    }

    Words words;
    Ecs::Game::GameIdFactories factories{words};
    Platform::PlayerLoop loop;
    Platform::SceneManager scenes;
    std::shared_ptr<ViewFactory> factory = std::make_shared<ViewFactory>(scenes);
    std::shared_ptr<CheatLayoutBuilder> layout = std::make_shared<CheatLayoutBuilder>();
    std::shared_ptr<CheatPanelDrawer> drawer;
    std::shared_ptr<Ecs::Game::GameContext> context =
        std::make_shared<Ecs::Game::GameContext>(std::vector<std::shared_ptr<Ecs::Game::GameContext::Listener>>{});
    std::shared_ptr<Ecs::Game::GameDatabase> database = std::make_shared<Ecs::Game::GameDatabase>();
    std::shared_ptr<Ecs::Game::IconsDatabase> icons = std::make_shared<Ecs::Game::IconsDatabase>();
    Tolvar::Hoardwell::ItemInstanceDatabase instances;
    Tolvar::Hoardwell::ItemsFactory items{instances};
    Tolvar::Hoardwell::CellsDatabase cellRegistry;
    Tolvar::Hoardwell::CellsFactory cells{cellRegistry, items};
    // Refers to the database and the items factory, so both must be declared above it.
    std::shared_ptr<Tolvar::Hoardwell::StackManipulator> stacks =
        std::make_shared<Tolvar::Hoardwell::StackManipulator>(*database, items);
};

TEST_F(GameCheatsTest, ItemIconsComeInRowsOfFiveAfterTheirControlsAndTheLastRowIsClosedEmptyOrNot) {
    AddItems(10);
    Ui::Cheats::ResourceCheat cheat = Resources();
    // Nothing in this cheat waits for a frame, so the panel is complete when Start returns.
    cheat.Create(*drawer).Start();
    Platform::GameObject& folder = Element("Resources.Group");
    EXPECT_FALSE(folder.IsActiveSelf()) << "the folder starts closed";
    const std::vector<Platform::GameObject*> rows = Children(folder);
    ASSERT_EQ(rows.size(), 5u) << "two rows of controls, two of five icons and a closing empty one";
    std::vector<std::size_t> sizes;
    for (Platform::GameObject* row : rows) sizes.push_back(Children(*row).size());
    // The controls make a row of two and a row of five. The ten resource icons follow as 5 + 5,
    // and the row begun after the tenth stays empty. The key item is left out although it has an
    // icon; with it the last row would hold one.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{2, 5, 5, 5, 0}));
    // The third row is the first with icons, and it starts with the first item in the database.
    EXPECT_EQ(Children(*rows[2])[0]->GetComponent<CheatButtonBehaviour>()->GetIcon()->GetSprite(), "Icon.0");
    const std::vector<std::string> captions = Captions();
    EXPECT_EQ(std::vector<std::string>(captions.begin(), captions.begin() + 8),
              (std::vector<std::string>{"Resources", "Add all resources", "Spawn some", "To Warehouse", "100", "500",
                                        "10k", "500k"}));
    // A depth of 1 is the container alone. A row left open would put the next cheat's controls
    // inside it.
    EXPECT_EQ(layout->Depth(), 1) << "every group ended";
}

TEST_F(GameCheatsTest, GivingGoesToTheChosenDestinationOneUnitUntilACountIsChosen) {
    AddItems(2);
    const Ecs::Game::ContainerHandle base = Ecs::Game::InventoryContainer::Create(16, 100000000, cells);
    // This is where destination 0 delivers. It is reached through a static call and not through
    // the cheat, so it has to be set before giving.
    Ecs::Game::GameResources::BaseContainer() = Ecs::Game::GameResources::Containers().Get(base).Value;
    const Ecs::Game::ContainerHandle bag = Ecs::Game::InventoryContainer::Create(8, 100, cells);
    // Destination 1 is the bag of the entity controlled by the player, so such an entity must
    // exist.
    context->World.Create(Ecs::Game::ControlledByPlayer{}, bag, Ecs::Game::Position(Platform::Vector3{}));
    auto count = [&](Ecs::Game::ContainerHandle handle, const char* word) {
        return stacks->Count(Ecs::Game::GameResources::Containers().Get(handle).Value->View(),
                             ItemId::Create("Item", word));
    };
    Ui::Cheats::ResourceCheat cheat = Resources();
    // Neither a count nor a destination has been chosen: one unit goes to the base.
    cheat.OnGive(ItemId::Create("Item", "0"));
    EXPECT_EQ(count(base, "0"), 1);
    cheat.ResourceCount(500);
    cheat.SetDestination(1);
    cheat.OnGive(ItemId::Create("Item", "0"));
    // Exactly 500: the unit given earlier went to the base and is not moved when the destination
    // changes.
    EXPECT_EQ(count(bag, "0"), 500);
    cheat.SetDestination(2);
    cheat.OnAddAll();  // nothing for the scene
    EXPECT_EQ(count(base, "1"), 0);
    EXPECT_EQ(count(bag, "1"), 0);
    cheat.SetDestination(0);
    cheat.OnAddAll();
    // The count of 500 chosen before is still in force; changing the destination twice did not
    // reset it.
    EXPECT_EQ(count(base, "1"), 500);
    EXPECT_EQ(count(base, "Key"), 500) << "the key items with an icon too";
    EXPECT_EQ(count(base, "Plain"), 0) << "not an item without an icon";
}

TEST_F(GameCheatsTest, TeleportationButtonsFollowTheDeliveryPointsMarkersAndStructures) {
    Ecs::World& game = context->World;
    // Two points, so two buttons with the same caption: the points are not merged.
    for (float x : {1.0f, 2.0f}) game.Create(Ecs::Game::ResourceDisposalPoint{}, Ecs::Game::Position({x, 0, 0}));
    // Of these three kinds only Start leads to a button. Dungeon and Tutorial are known kinds and
    // are passed over without an error.
    for (auto kind : {Ecs::Game::EPosition::Dungeon, Ecs::Game::EPosition::Start, Ecs::Game::EPosition::Tutorial})
        game.Create(kind, Ecs::Game::Position(Platform::Vector3{}));
    game.Create(Ecs::Game::StructurePoint{Ecs::Game::StructureId::Create("Manufacture", "Forge")},
                Ecs::Game::Position({5, 0, 5}));
    game.Create(Ecs::Game::StructurePoint{Ecs::Game::StructureId::Create("Manufacture", "House")});  // no position
    Ui::Cheats::TeleportationCheat cheat(context);
    auto made = cheat.Create(*drawer);
    made.Start();
    EXPECT_TRUE(Captions().empty()) << "built 20 frames later";
    // The limit of 30 frames leaves room above the 20 that the cheat waits. The frames must be run
    // here, since Start alone goes no further than the wait.
    loop.RunUntilComplete(made, 30);
    // The delivery points come first, then the markers and the structures under their own
    // captions. A structure is captioned with its whole id, and Manufacture.House is missing for
    // want of a place to go to.
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Teleportation", "To Village", "To Village", "Positions",
                                                    "To Start", "Structures", "Manufacture.Forge"}));
    EXPECT_EQ(layout->Depth(), 1);

    // A number that the cheat does not handle as a kind of marker, unlike the kinds it knows and
    // skips.
    game.Create(static_cast<Ecs::Game::EPosition>(7), Ecs::Game::Position(Platform::Vector3{}));
    Ui::Cheats::TeleportationCheat unknown(context);
    auto failing = unknown.Create(*drawer);
    // The error appears while the frames run and not in Create, because the markers are read only
    // after the wait.
    EXPECT_THROW(loop.RunUntilComplete(failing, 30), Platform::ArgumentOutOfRangeException);
}

class SaveSwitch final : public Ecs::Game::Save::ISaveInternal {
public:
    void Delete() override { ++Deleted; }
    // Flips the state and returns the new one, so a caller learns the state only by changing it.
    bool Toggle() override { return On = !On; }
    // Starts on, in agreement with the toggle's first caption.
    bool On = true;
    int Deleted = 0;
};

TEST_F(GameCheatsTest, TheSaveToggleSwitchesSavingAndDeletingLeavesItOffWhateverTheToggleShows) {
    auto save = std::make_shared<SaveSwitch>();
    Ui::Cheats::SaveCheat cheat(save);
    cheat.Create(*drawer).Start();
    Click("Save: ENABLED");
    EXPECT_FALSE(save->On);
    // The two captions differ in capitals as well as in the word, and Click compares the text
    // exactly.
    Click("SAVE: DISABLED");
    EXPECT_TRUE(save->On);
    // Saving is on at this point, so a single flip is enough to leave it off.
    Click("DELETE SAVE");
    EXPECT_FALSE(save->On);
    EXPECT_EQ(save->Deleted, 1);
    EXPECT_EQ(Captions()[0], "Save: ENABLED") << "the toggle's view is not changed";
    // Now saving is off, and a single flip would turn it on. Toggle would return true, which tells
    // the cheat to flip once more.
    Click("DELETE SAVE");
    EXPECT_FALSE(save->On) << "already off: it stays off";
}

TEST_F(GameCheatsTest, TheShadowsCycleAndTheMeshSwitchesHideTheChunkRenderersChildren) {
    auto& sun = scenes.CreateGameObject("Directional Light").AddComponent<Platform::Render::Light>();
    // The cheat is handed the scene manager and none of these objects, so it has to find them
    // there. Solid is child 0 and Grass child 1 of each renderer, the order the checks below use.
    Platform::GameObject& renderers = scenes.CreateGameObject("ChunksRenderers");
    for (int i = 0; i < 2; ++i) {
        Platform::GameObject& renderer = scenes.CreateGameObject("ChunkRenderer", &renderers.GetTransform());
        scenes.CreateGameObject("Solid", &renderer.GetTransform());
        scenes.CreateGameObject("Grass", &renderer.GetTransform());
    }
    // An empty database will do: the characteristics are needed to construct the cheat, not for
    // the switches tried here.
    Ecs::Game::GameDatabase empty;
    auto sheet = std::make_shared<Ecs::Game::PlayerCharacteristics>(context->World, empty);
    Ui::Cheats::DamageCheat cheat(sheet, scenes);
    cheat.Create(*drawer).Start();
    using Shadows = Platform::Render::Light::Shadows;
    // Each pair is the caption before the click and the mode after it. The first caption has a
    // colon that the other two lack.
    const std::pair<const char*, Shadows> cycle[] = {
        {"Shadows:\nNone", Shadows::Hard}, {"Shadows\nHard", Shadows::Soft}, {"Shadows\nSoft", Shadows::None}};
    for (const auto& [caption, mode] : cycle) {
        // Finding the caption is a check in itself: it is there only if the previous click moved
        // the toggle on.
        Click(caption);
        EXPECT_EQ(sun.shadows, mode) << caption;
    }
    Click("Grass:Enabled");
    // Both renderers are looked at, so a switch that stopped after the first would be noticed.
    for (int i = 0; i < 2; ++i) {
        Platform::Transform& renderer = renderers.GetTransform().GetChild(i);
        EXPECT_TRUE(renderer.GetChild(0).GetGameObject().IsActiveSelf());
        EXPECT_FALSE(renderer.GetChild(1).GetGameObject().IsActiveSelf());
    }
    Click("Grass:Disabled");
    Click("Solid:Enabled");
    // Grass is back while Solid is hidden: the two switches do not affect each other.
    EXPECT_TRUE(renderers.GetTransform().GetChild(0).GetChild(1).GetGameObject().IsActiveSelf());
    EXPECT_FALSE(renderers.GetTransform().GetChild(0).GetChild(0).GetGameObject().IsActiveSelf());
}

}  // namespace
