/*
 * Builds a whole user interface over the game data so that tests can drive windows as the game
 * does. The constructor loads the data, registers components and fills the world; ComposeWindows
 * then registers those same objects as services and builds the scope. `scope` and `stack` are
 * empty until then, so opening, clicking and reading windows must come after it. Everything moves
 * on one `loop`, and the helpers run frames on it, since a request or a click shows its effect
 * only as frames pass. At the end the scope goes before the assets it uses.
 */
#include "GameWindowsFixture.hpp"

#include "game/player/Structures.hpp"
#include "platform/ui/UiComponents.hpp"
#include "ui/framework/FrameworkComponents.hpp"
#include "ui/hud/HudComponents.hpp"
#include "ui/windows/WindowPanels.hpp"

namespace WindowsTest {

namespace {
// Runs in the constructor's initializer list, before the member `catalog` is loaded, so it opens a
// store and a catalog of its own.
Ecs::Game::GameData LoadShipped() {
    const auto store = Platform::Files::ResourceStore::Default();
    const auto catalog = Platform::Assets::AssetCatalog::Load(store);
    std::vector<std::string> problems;
    Ecs::Game::GameData data = Ecs::Game::ReadGameData(Ecs::Game::LoadGameDataDocuments(store, catalog, problems));
    // EXPECT marks the test as failed but lets the loading finish; the ASSERT form would not
    // compile here, as it returns nothing from a function that must return data.
    EXPECT_TRUE(problems.empty());
    return data;
}
}  // namespace

GameWindows::GameWindows() : data(LoadShipped()) {
    // Made only when no factory is present yet, and then owned by this fixture. With one already
    // there, `localization` stays null.
    if (!Tolvar::Identifier::LocalizationIdFactory::Instance())
        localization = std::make_unique<Tolvar::Identifier::LocalizationIdFactory>();
    Tolvar::Statistics::StatisticsIdConstants::Rebuild();
    // `registry` is the process-wide one, so these registrations are repeated for each test. They
    // come before the asset system is made over the same registry.
    Platform::Ui::RegisterUiComponents(registry);
    Tolvar::Quendle::RegisterFrameworkComponents(registry);
    Ui::HudWindow::RegisterHudComponents(registry);
    Ui::RegisterGameWindowComponents(registry);
    canvas = &Platform::Ui::CreateUiObject("Canvas", nullptr, scenes).AddComponent<Platform::Ui::Canvas>();
    const auto store = Platform::Files::ResourceStore::Default();
    catalog = Platform::Assets::AssetCatalog::Load(store);
    assets = std::make_unique<Platform::Assets::AssetSystem>(catalog, store, scenes, registry);
    assets->BindToLoop(loop);
    scenes.BindToLoop(loop);
    entryPoints.Attach(loop);
    // Hands over a plain pointer; the icons themselves stay owned by `data`.
    Ui::Common::AuthoredIcons::Set("IconsDatabase", data.Icons.get());

    game = std::make_shared<Ecs::Game::GameContext>(std::vector<std::shared_ptr<Ecs::Game::GameContext::Listener>>{});
    Ecs::World& world = game->World;
    stacks = std::make_shared<Tolvar::Hoardwell::StackManipulator>(*data.Database, instances);
    shop = std::make_shared<Ecs::Game::InventoryShop>(*stacks, popups);
    // The base storage is reached through a shared slot, not a member, so each test puts a new
    // container with 16 new cells there and nothing carries over from the test before.
    Ecs::Game::GameResources::BaseContainer() = std::make_shared<Ecs::Game::InventoryContainer>();
    for (int i = 0; i < 16; ++i) Ecs::Game::GameResources::BaseContainer()->Cells.push_back(cells.Create());
    player = world.Create(Ecs::Game::ControlledByPlayer{}, Ecs::Game::Health{100.0, 100.0},
                          Ecs::Game::Position(Platform::Vector3(0, 0, 0)),
                          Ecs::Game::InventoryContainer::Create(16, 1000, cells));
    // One text gives both ids: "Manufacture.House" is parsed as a structure id and then converted
    // to the manufacture id. The structure starts built, with no recipe timestamps.
    auto structure = [&world](const char* words, int level, int manufactureLevel) {
        const auto id = Ecs::Game::StructureId::Parse(words);
        return world.Create(id, Ecs::Game::Convert<Ecs::Game::ManufactureId>(id), Ecs::Game::Level{level},
                            Ecs::Game::ManufactureLevel{manufactureLevel}, Ecs::Game::EStructureState::Built,
                            Ecs::Game::RecipeTimestamps(std::map<Ecs::Game::ItemId, double>{}));
    };
    house = structure("Manufacture.House", 1, 0);
    forge = structure("Manufacture.Forge", 1, 0);
    workshop = structure("Manufacture.Workshop", 1, 0);
    sheet = std::make_shared<Ecs::Game::PlayerCharacteristics>(world, *data.Database);
    Ecs::Game::PlayerCharacteristicsInitializer(*sheet, *data.Database).Initialize();
    // The balance counts into a CountingStatistics of its own, so its totals do not show up in
    // `statistics`; what it sends lands in the shared `events`.
    balance = std::make_shared<Tolvar::Trade::Analytics::CurrencyBalanceAnalytics>(
        std::make_shared<Tolvar::Analytics::AnalyticsController>(events), std::make_shared<CountingStatistics>());
    sound = std::make_shared<Ecs::Sounds::SoundContext>(speakers, speakers);
    // The same clock is registered in ComposeWindows, so setting `Now` moves the time for code
    // that reads it either way.
    Ecs::Game::GameDependencies::Time() = clock;

    installer.SetAddress(Ui::EUiGroup::Hud, "Window.Profile");
    // Only stores the recipe for the group; it is carried out when ComposeWindows installs the
    // groups. It gives the stack its bottom window, "Root", shown through the view at the address
    // set above.
    installer.Set(Ui::EUiGroup::Hud, [](Platform::Di::ContainerBuilder& b, const Ui::UiInstaller& ui) {
        Ecs::Quendle::ContainerUiExtensions::RegisterPanel<RootPanel>(
            b, ui.Address(Ui::EUiGroup::Hud),
            [](std::shared_ptr<Tolvar::Quendle::ViewLoader<RootPanel>> loader, Platform::Di::Resolver&) {
                return std::make_shared<RootPanel>(loader);
            });
        Ecs::Quendle::ContainerUiExtensions::RegisterStartWindow<RootWindow>(b, "Root");
    });
    Ui::InstallGameWindows(installer);
}

// The scope holds the asset system without owning it, so it has to be gone before the assets are.
// Both go here, while the other members still live. The scope is null when a test never composed.
GameWindows::~GameWindows() {
    if (scope) scope->Dispose();
    scope.reset();
    assets.reset();
}

void GameWindows::ComposeWindows(const std::function<void(Platform::Di::ContainerBuilder&)>& more) {
    using namespace Ecs::Game;
    Platform::Di::ContainerBuilder builder;
    builder.RegisterInstance(context);
    builder.RegisterInstance(input);
    builder.RegisterInstance(game);
    // The container wants a shared pointer, but `assets` is owned by a unique one. The empty
    // deleter lends it out, as a second delete would follow otherwise.
    builder.RegisterInstance<Platform::Assets::AssetSystem>(
        std::shared_ptr<Platform::Assets::AssetSystem>(assets.get(), [](Platform::Assets::AssetSystem*) {}));
    builder.RegisterInstance<Tolvar::Quendle::ICanvasProvider>(std::make_shared<OneCanvas>(*canvas));
    builder.RegisterInstance(data.Database).AsSelfAnd<IGameDatabase>();
    builder.RegisterInstance(std::shared_ptr<IIconsDatabase>(data.Icons));
    builder.RegisterInstance(data.Constants);
    builder.RegisterInstance(stacks).As<Tolvar::Hoardwell::IStackManipulator>();
    builder.RegisterInstance(shop);
    builder.RegisterInstance(sheet);
    builder.RegisterInstance(statistics).As<Tolvar::Statistics::IStatistics>();
    builder.RegisterInstance(texts).As<Tolvar::Localization::ILocalization>();
    builder.RegisterInstance(clock).As<Tolvar::ITime>();
    builder.RegisterInstance(sound);
    // One recorder serves three interfaces, so their reports end up in a single list in the order
    // they were made.
    builder.RegisterInstance(reports)
        .As<Analytics::IProgressAnalytics, Analytics::IFunnelAnalytics, Analytics::IUiAnalytics>();
    builder.RegisterInstance(balance);
    builder.RegisterInstance(languages).As<Tolvar::Localization::ILocalizationLanguageSettings>();
    builder.RegisterInstance(userIds).As<Tolvar::Analytics::IUserIdProvider>();
    // The test's own services are added before the window groups and before Build, after which
    // nothing more can be registered through this builder.
    if (more) more(builder);
    installer.Install(builder);
    scope = builder.Build(nullptr, &entryPoints);
    stack = scope->Resolve<Ecs::Quendle::ArchWindowsController>();
    // The entry points run on `loop`, so a few frames are needed for the start-up work before a
    // test looks at the stack.
    loop.RunFrames(5);
}

// Only writes a request into the input world; no frame runs here. The structure lives in the game
// world, so the request carries a reference made by that world and not the bare entity.
Entity GameWindows::Request(const std::string& window, Entity structure) {
    const Entity request = Ecs::Input::InputExtensions::OpenDefferedWindow(input->World, window);
    if (structure != Entity::Null) input->World.Add(request, game->World.Reference(structure));
    return request;
}

// Fires the button's event directly, without a pointer, so it does not test whether the button can
// be reached on screen. The child is found by its name within the panel.
void GameWindows::Click(const Ecs::Quendle::AArchPanel& panel, const char* button) {
    Ecs::Quendle::QuendleResources::GetWidget(Ui::WindowPanels::Child(panel, button))
        .GetGameObject()
        .GetComponent<Platform::Ui::Button>()
        ->onClick.Invoke();
    loop.RunFrames(30);
}

std::vector<std::string> GameWindows::Windows() {
    std::vector<std::string> names;
    const auto& open = stack->Stack();
    // The stack is stored bottom first and is walked backwards: with one window open over the
    // root, "Root" comes last.
    for (auto it = open.rbegin(); it != open.rend(); ++it) names.push_back((*it)->Panels().Name());
    return names;
}

std::string GameWindows::LabelOf(const Ecs::Quendle::AArchPanel& panel, const char* child) {
    // Reads the text held in the interface's own world, not the label object on the canvas, which
    // Text() reads.
    return context->World().Get<Ecs::Quendle::LabelText>(Ui::WindowPanels::Child(panel, child)).ToString();
}

std::vector<Ecs::Game::BagItem> GameWindows::PopUpBag(const std::string& name) {
    Ecs::QueryDescription query;
    query.WithAll<Ecs::Input::PopUpWindow, Ecs::Game::Bag>();
    std::vector<Entity> requests;
    input->World.GetEntities(query, requests);
    // Removes the other names from the local list only; the requests themselves stay in the input
    // world. A pop-up without a Bag never enters the list, because the query asks for both
    // components.
    std::erase_if(requests, [&](Entity e) { return input->World.Get<Ecs::Input::PopUpWindow>(e).Name != name; });
    if (requests.size() != 1) return {};
    const auto items = input->World.Get<Ecs::Game::Bag>(requests[0]).Items();
    return {items.begin(), items.end()};
}

void GameWindows::PutInBag(const Ecs::Game::ItemId& id, int quantity) {
    auto& bag = Ecs::Game::GameResources::GetContainer(game->World, player);
    // Goes straight to the player's container through the stack manipulator, while PutInBase goes
    // through the shop.
    stacks->Put(bag.View(), id, quantity);
}

}  // namespace WindowsTest
