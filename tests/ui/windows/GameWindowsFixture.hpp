#pragma once
// A game scope's user interface over the shipped game data and the shipped window views: a root window
// beneath, the window stack, the game world with the player (a bag of 16 cells), the house, the forge
// and the workshop, the base storage of 16 cells, the characteristic sheet with the starting tools, a
// clock the test sets, a sound context that records, and the game windows' groups. Tests may change
// the database or the world before Compose.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WindowsTestSupport.hpp"
#include "app/game/GameContext.hpp"
#include "app/game/ITime.hpp"
#include "app/input/InputExtensions.hpp"
#include "audio/SoundContext.hpp"
#include "audio/SoundPlayback.hpp"
#include "foundation/analytics/UserIdProvider.hpp"
#include "foundation/localization/LanguageGroups.hpp"
#include "foundation/statistics/StatisticsIdConstants.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/world/GameData.hpp"
#include "persistence/SettingsPresenter.hpp"
#include "platform/assets/AssetCatalog.hpp"
#include "platform/assets/AssetSystem.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/di/EntryPointLoop.hpp"
#include "platform/files/ResourceStore.hpp"
#include "platform/services/Language.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "ui/framework/UiInstaller.hpp"
#include "ui/hud/PriceDrawers.hpp"
#include "ui/windows/WindowsInstaller.hpp"

namespace WindowsTest {

using Ecs::Entity;

class Clock final : public Tolvar::ITime {
public:
    float Delta() const override { return 0.0f; }
    float RealtimeSinceStartup() const override { return 0.0f; }
    float RealtimeSinceLoad() const override { return 0.0f; }
    double Timestamp() const override { return Now; }
    Platform::DateTime DateTime() const override { return {}; }
    Platform::DateTime GetDayStart(int = 0) const override { return {}; }
    double Now = 1000.0;
};

class Languages final : public Tolvar::Localization::ILocalizationLanguageSettings {
public:
    const std::vector<Platform::Language>& AvailableLanguages() const override { return _languages; }
    Platform::Language CurrentLanguage() const override { return _languages[static_cast<std::size_t>(_index)]; }
    void SetCurrentLanguage(Platform::Language) override {}
    int CurrentLanguageIndex() const override { return _index; }
    void SetLanguage(int index) override { _index = index; }
    void NextLanguage() override { _index = (_index + 1) % 2; }
    void PreviousLanguage() override { _index = (_index + 1) % 2; }

private:
    std::vector<Platform::Language> _languages{Platform::Language::English, Platform::Language::Russian};
    int _index = 0;
};

// Answers every request when the test says so.
class UserIds final : public Tolvar::Analytics::IUserIdProvider {
public:
    void RequestId(std::function<void(const std::string&)> callback) override {
        Waiting.push_back(std::move(callback));
    }
    void Answer(const std::string& id) {
        for (auto& callback : std::exchange(Waiting, {})) callback(id);
    }
    std::vector<std::function<void(const std::string&)>> Waiting;
};

// Counts what would be played.
class Speakers final : public Ecs::Sounds::ISoundController, public Ecs::Sounds::IMusicController {
public:
    void Play(Ecs::World&, Ecs::Entity) override { ++Sounds; }
    void StopAll() override {}
    void PlayMusic(const Ecs::Game::SoundEventId&) override { ++MusicStarts; }
    void Fade(float, float) override {}
    void StopMusic() override { ++MusicStops; }
    int Sounds = 0;
    int MusicStarts = 0;
    int MusicStops = 0;
};

class RootPanel final : public Ecs::Quendle::AArchPanel {
public:
    explicit RootPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader) : AArchPanel("Root", std::move(loader)) {}
    void Subscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) override {}
    void Unsubscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) override {}
};
class RootWindow final : public Ecs::Quendle::ArchWindow {
public:
    RootWindow() : ArchWindow(Bag::Create<RootPanel>("Root")) {}
};

class OneCanvas final : public Tolvar::Quendle::ICanvasProvider {
public:
    explicit OneCanvas(Platform::Ui::Canvas& canvas) : _canvas(&canvas) {}
    Platform::Ui::Canvas& GetCanvas(Tolvar::Quendle::ECanvas) override { return *_canvas; }

private:
    Platform::Ui::Canvas* _canvas;
};

class GameWindows : public ::testing::Test {
protected:
    GameWindows();
    ~GameWindows() override;

    template <class W>
    void Open(Entity request) {
        stack->Open(std::type_index(typeid(W)), request).Forget();
        loop.RunFrames(30);
    }
    void Click(const Ecs::Quendle::AArchPanel& panel, const char* button);

    // Builds the scope with the windows and the services `more` adds.
    void ComposeWindows(const std::function<void(Platform::Di::ContainerBuilder&)>& more = {});

    // A deferred request for the window, naming `structure` when it is not null.
    Entity Request(const std::string& window, Entity structure = Entity::Null);
    template <class W, class P>
    P& OpenWindow(Entity request) {
        Open<W>(request);
        return *scope->Resolve<W>()->Panels().template Get<P>();
    }
    // A click on the panel's child button, then frames for what follows.
    void Press(const Ecs::Quendle::AArchPanel& panel, const char* child) { Click(panel, child); }
    static void Press(const Platform::Weak<Platform::Ui::Button>& button, Platform::PlayerLoop& loop) {
        button->onClick.Invoke();
        loop.RunFrames(30);
    }
    // The window names on the stack, top first.
    std::vector<std::string> Windows();
    std::string LabelOf(const Ecs::Quendle::AArchPanel& panel, const char* child);
    static std::string Text(const Platform::Weak<Platform::Ui::Label>& label) { return label->GetText(); }
    void PutInBase(const Ecs::Game::ItemId& id, int quantity) { shop->Add(id, quantity); }
    int InBase(const Ecs::Game::ItemId& id) { return shop->Count(id); }
    void PutInBag(const Ecs::Game::ItemId& id, int quantity);
    // The bag of the one pop-up request of that name (empty when there is none or more).
    std::vector<Ecs::Game::BagItem> PopUpBag(const std::string& name);
    static Ecs::Game::ItemId Item(const char* dotted) { return Ecs::Game::ItemId::Parse(dotted); }

    Platform::PlayerLoop loop;
    Platform::Di::EntryPointLoop entryPoints;
    Platform::SceneManager scenes;
    // Row templates are cloned through the global registry.
    Platform::ComponentRegistry& registry = Platform::ComponentRegistry::Global();
    Platform::Assets::AssetCatalog catalog;
    std::unique_ptr<Platform::Assets::AssetSystem> assets;
    Platform::Ui::Canvas* canvas = nullptr;
    std::unique_ptr<Tolvar::Identifier::LocalizationIdFactory> localization;
    Ecs::Quendle::PathFactory paths;
    std::shared_ptr<Ecs::Quendle::QuendleContext> context = std::make_shared<Ecs::Quendle::QuendleContext>();
    std::shared_ptr<Ecs::Input::InputContext> input = std::make_shared<Ecs::Input::InputContext>();
    Ui::UiInstaller installer;
    std::unique_ptr<Platform::Di::Scope> scope;
    std::shared_ptr<Ecs::Quendle::ArchWindowsController> stack;
    // The shipped game data; its id factories live as long as the fixture.
    Ecs::Game::GameData data;
    std::shared_ptr<Ecs::Game::GameContext> game;
    Entity player = Entity::Null;
    Entity house = Entity::Null;
    Entity forge = Entity::Null;
    Entity workshop = Entity::Null;
    Tolvar::Hoardwell::ItemInstanceDatabase itemRegistry;
    Tolvar::Hoardwell::ItemsFactory instances{itemRegistry};
    Tolvar::Hoardwell::CellsDatabase cellRegistry;
    Tolvar::Hoardwell::CellsFactory cells{cellRegistry, instances};
    std::shared_ptr<Tolvar::Hoardwell::StackManipulator> stacks;
    Popups popups;
    std::shared_ptr<Ecs::Game::InventoryShop> shop;
    std::shared_ptr<Ecs::Game::PlayerCharacteristics> sheet;
    std::shared_ptr<CountingStatistics> statistics = std::make_shared<CountingStatistics>();
    std::shared_ptr<Texts> texts = std::make_shared<Texts>();
    std::shared_ptr<Clock> clock = std::make_shared<Clock>();
    std::shared_ptr<Reports> reports = std::make_shared<Reports>();
    std::shared_ptr<Events> events = std::make_shared<Events>();
    std::shared_ptr<Tolvar::Trade::Analytics::CurrencyBalanceAnalytics> balance;
    std::shared_ptr<Languages> languages = std::make_shared<Languages>();
    std::shared_ptr<UserIds> userIds = std::make_shared<UserIds>();
    Speakers speakers;
    std::shared_ptr<Ecs::Sounds::SoundContext> sound;
};

}  // namespace WindowsTest
