// Window requests in the running game on the shipped village: a tap on the world button of a structure
// opens its window and the back key closes it again; a window that fails to open is logged, its request
// dropped, and the next request still opens. The run's report names the window stack, top first.
#include <fstream>
#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GameWindowsPlay.hpp"
#include "app/input/InputExtensions.hpp"
#include "game/world/GameDatabase.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/InventoryContainer.hpp"
#include "inventory/IStackManipulator.hpp"
#include "main/Application.hpp"
#include "main/RunReport.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/di/Scope.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/RectTransform.hpp"
#include "support/TempFolder.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"

namespace {

using namespace Tolvar::Composition;
namespace fs = std::filesystem;
using Names = std::vector<std::string>;

class WindowRun : public ::testing::Test {
protected:
    // `roots`: where the running game reads its assets, when not where the start checked them.
    void Start(const std::string& script, std::vector<fs::path> roots = {}) {
        StartData data = StartData::Load(Platform::Files::ResourceStore::Default());
        if (!roots.empty()) data.Roots = std::move(roots);
        app = std::make_unique<Application>(std::move(data), dataDir.Path, false);
        app->Start(InputScript::Parse(script, "script"));
        while (!app->GameInitialized() && frames < 120) Frame();
        ASSERT_TRUE(app->GameInitialized());
    }
    void Frame() {
        app->RunFrame();
        ++frames;
    }
    void RunTo(int frame) {
        while (frames < frame) Frame();
    }
    nlohmann::json Report() const { return nlohmann::json::parse(BuildRunReport(*app, app->Recorder(), frames)); }
    Names Windows() const { return Report()["windows"].get<Names>(); }
    Ecs::World& Input() const { return app->ProjectScope().Resolve<Ecs::Input::InputContext>()->World; }

    // The centre of the first clickable structure button on screen, if one shows.
    static std::optional<Platform::Vector2> StructureButton() {
        Platform::SceneManager& scenes = Platform::SceneManager::Current();
        for (int s = 0; s < scenes.GetSceneCount(); ++s)
            for (Platform::GameObject* root : scenes.GetSceneAt(s)->GetRootGameObjects())
                if (Platform::Transform* buttons = root->GetTransform().Find("Hud/HudStructureButton/Buttons"))
                    for (int i = 0; i < buttons->GetChildCount(); ++i) {
                        Platform::GameObject& button = buttons->GetChild(i).GetGameObject();
                        auto* click = button.GetComponent<Platform::Ui::Button>();
                        if (!click || !click->CanClick()) continue;
                        const auto corners = button.GetComponent<Platform::Ui::RectTransform>()->GetWorldCorners();
                        return Platform::Vector2{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
                    }
        return std::nullopt;
    }

    Platform::TestLogSink log;
    Platform::ScopedLogSink scopedLog{log};
    TempFolder dataDir;
    std::unique_ptr<Application> app;
    int frames = 0;
};

TEST_F(WindowRun, TheStoragesWorldButtonOpensItsWindowAndBackClosesIt) {
    Start("");
    EXPECT_EQ(Windows(), Names{"Hud"});
    // The structure points become structures in the frames after the start.
    RunTo(frames + 30);
    // The player stands by the storage, outside its ring, and takes a step in, where its world button
    // shows.
    Ecs::World& game = app->GameScope()->Resolve<Ecs::Game::GameContext>()->World;
    const Platform::Vector2 stick = GameWindowsPlay::StandBy(game, "Manufacture.Storage");
    RunTo(frames + 10);
    EXPECT_FALSE(StructureButton()) << "a button showed outside the ring";
    const int stepEnd = frames + GameWindowsPlay::StepFrames;
    app->Input()->SetLiveStick([&, stick] { return frames < stepEnd ? stick : Platform::Vector2{0, 0}; });
    std::optional<Platform::Vector2> button;
    while (!button && frames < stepEnd + 60) {
        Frame();
        button = GameWindowsPlay::StructureButton(*app);
    }
    ASSERT_TRUE(button) << "no structure button showed near the storage; under its centre: "
                        << GameWindowsPlay::CoveredBy();
    Platform::Ui::EventSystem().Tap(*button);
    RunTo(frames + 60);
    EXPECT_EQ(Windows(), (Names{"Storage", "Hud"}));
    // The back key, as Escape or the script's "back" raises it.
    app->Loop().Raise(Platform::ApplicationEvent::Back);
    RunTo(frames + 60);
    EXPECT_EQ(Windows(), Names{"Hud"});
    // Back over the HUD alone has nowhere to go.
    app->Loop().Raise(Platform::ApplicationEvent::Back);
    RunTo(frames + 10);
    EXPECT_EQ(Windows(), Names{"Hud"});
}

TEST_F(WindowRun, AWindowThatFailsToOpenIsLoggedAndTheNextRequestStillOpens) {
    // The storage window's view is broken in a data folder in front of the shipped one, which the start
    // checked: the break shows only when the window opens (as a file changed on disk after the start).
    TempFolder overlay;
    fs::create_directories(overlay.Path / "views");
    std::ofstream(overlay.Path / "views" / "Window.Storage.json") << "{ \"format\": ";
    const Platform::Files::ResourceStore shipped = Platform::Files::ResourceStore::Default();
    std::vector<fs::path> roots{overlay.Path};
    for (const fs::path& root : shipped.Roots()) roots.push_back(root);
    Start("", roots);
    RunTo(frames + 40);
    // The more recent deferred request is served first: the storage fails, the profile opens.
    Ecs::Input::InputExtensions::OpenDefferedWindow(Input(), "Profile");
    Ecs::Input::InputExtensions::OpenDefferedWindow(Input(), "Storage");
    RunTo(frames + 60);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "Window \"Storage\" could not be opened"));
    EXPECT_EQ(Windows(), (Names{"Profile", "Hud"}));
    // The queue goes on: the profile closes by the back key and the next request opens.
    app->Loop().Raise(Platform::ApplicationEvent::Back);
    RunTo(frames + 40);
    Ecs::Input::InputExtensions::OpenDefferedWindow(Input(), "Characteristics");
    RunTo(frames + 60);
    EXPECT_EQ(Windows(), (Names{"Characteristics", "Hud"}));
}

// What the process holds: its threads, its resident memory and its address space in kB.
struct Held {
    int Threads = 0;
    long Resident = 0, Mapped = 0;
};
Held ProcessHolds() {
    std::ifstream status("/proc/self/status");
    Held held;
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Threads:", 0) == 0) held.Threads = std::stoi(line.substr(8));
        if (line.rfind("VmRSS:", 0) == 0) held.Resident = std::stol(line.substr(6));
        if (line.rfind("VmSize:", 0) == 0) held.Mapped = std::stol(line.substr(7));
    }
    return held;
}

// The settings window shows the player's analytics id at every opening: asked for once, it costs no
// thread and no memory however often the window opens.
TEST_F(WindowRun, TheSettingsOpenedAThousandTimesKeepTheThreadsAndTheMemoryFlat) {
    Start("");
    RunTo(frames + 40);
    auto stack = app->GameScope()->Resolve<Ecs::Quendle::ArchWindowsController>();
    // Opened, then closed by the back key, each as soon as the window can.
    auto cycle = [&] {
        Ecs::Input::InputExtensions::OpenDefferedWindow(Input(), "Settings");
        for (int i = 0; i < 60 && stack->Stack().size() < 2; ++i) Frame();
        ASSERT_EQ(stack->Stack().size(), 2u) << "the settings did not open";
        // The back key reaches the window once its Close button takes clicks.
        for (int i = 0; i < 120 && stack->Stack().size() > 1; ++i) {
            if (i % 4 == 0) app->Loop().Raise(Platform::ApplicationEvent::Back);
            Frame();
        }
        ASSERT_EQ(stack->Stack().size(), 1u) << "the settings did not close";
    };
    for (int i = 0; i < 100 && !HasFatalFailure(); ++i) cycle();
    ASSERT_EQ(Windows(), Names{"Hud"});
    const Held before = ProcessHolds();
    for (int i = 0; i < 900 && !HasFatalFailure(); ++i) cycle();
    const Held after = ProcessHolds();
    EXPECT_EQ(Windows(), Names{"Hud"});
    EXPECT_LE(after.Threads, before.Threads);
    // A thread kept (unjoined) per opening held 7.5 kB resident and 8 MiB of stack each: 6.6 MB and
    // 7 GB over these openings.
#if !defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer keeps freed memory in its quarantine, so resident memory grows there regardless.
    EXPECT_LT(after.Resident - before.Resident, 1500) << before.Resident << " kB before, " << after.Resident;
#endif
    EXPECT_LT(after.Mapped - before.Mapped, 65536) << before.Mapped << " kB before, " << after.Mapped;
}

// Cells of one item hold more than 2^31 between them: the report sums them without wrapping.
TEST_F(WindowRun, TheReportSumsTheStoragesCellsBeyondTwoToTheThirtyOne) {
    Start("");
    auto storage = Ecs::Game::GameResources::BaseContainer();
    ASSERT_NE(storage, nullptr);
    auto database = app->GameScope()->Resolve<Ecs::Game::GameDatabase>();
    auto stacks = app->GameScope()->Resolve<Tolvar::Hoardwell::IStackManipulator>();
    ASSERT_GE(database->Items.size(), 2u);
    ASSERT_TRUE(stacks->Put(storage->View(), database->Items[0].Id, 1));
    ASSERT_TRUE(stacks->Put(storage->View(), database->Items[1].Id, 1));
    // Two cells made to hold the most of one item each.
    int made = 0;
    for (const auto& cell : storage->Cells)
        if (cell && !cell->IsEmpty() && made < 2) {
            cell->Item()->ItemId = database->Items[0].Id;
            cell->Item()->Quantity = std::numeric_limits<std::int32_t>::max();
            ++made;
        }
    ASSERT_EQ(made, 2);
    EXPECT_EQ(Report()["storage"][database->Items[0].Id.ToString()].get<std::int64_t>(),
              2 * static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()));
}

}  // namespace
