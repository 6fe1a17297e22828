// The subsystems the scopes register do their work in a headless run on the shipped data: the sound
// pools play the music and raised sounds, the absence reminders are queued and handed to the system at
// a focus loss, the physics world steps every frame and its colliders read from scene documents, and a
// SIGTERM ends the run after its frame with the summary.
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "audio/SoundContext.hpp"
#include "main/Application.hpp"
#include "main/Program.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/di/Scope.hpp"
#include "platform/notifications/LocalNotifications.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/services/AdService.hpp"
#include "platform/ui/Graphics.hpp"
#include "support/TempFolder.hpp"
#include "trade/Ads.hpp"
#include "trade/BundleOffers.hpp"
#include "trade/Products.hpp"
#include "trade/Store.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"

namespace {

using namespace Tolvar::Composition;
namespace fs = std::filesystem;

class HeadlessRun : public ::testing::Test {
protected:
    void Start(const std::string& script = "",
               const Platform::Files::ResourceStore& store = Platform::Files::ResourceStore::Default()) {
        app = std::make_unique<Application>(StartData::Load(store), dataDir.Path, false);
        app->Start(InputScript::Parse(script, "script"));
        while (!app->GameInitialized() && frames < 120) Frame();
        ASSERT_TRUE(app->GameInitialized());
    }
    void Frame() {
        app->RunFrame();
        ++frames;
    }
    TempFolder dataDir;
    std::unique_ptr<Application> app;
    int frames = 0;
};

TEST_F(HeadlessRun, TheMusicLoopsFromTheGameScenesStartAndRaisedSoundsPlayOnThePool) {
    Start();
    // The shipped pools: sixteen sound sources and one music source.
    EXPECT_EQ(app->Audio().SourceCount(), 17);
    for (int i = 0; i < 5; ++i) Frame();  // the music clip loads over a frame
    EXPECT_TRUE(app->Summary().MusicPlaying);
    std::vector<Platform::Audio::AudioSystem::Voice> voices;
    app->Audio().CollectVoices(voices);
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_TRUE(voices[0].loop);

    ASSERT_NE(Ecs::Sounds::SoundContext::Current(), nullptr);
    Ecs::Sounds::SoundContext::Current()->PlayUiClick();
    std::size_t most = 0;
    for (int i = 0; i < 3; ++i) {
        Frame();
        app->Audio().CollectVoices(voices);
        most = std::max(most, voices.size());
    }
    EXPECT_EQ(most, 2u) << "the click plays beside the music";
    EXPECT_EQ(app->Summary().SoundsRaised, 1u);
}

TEST_F(HeadlessRun, AbsenceAndOfferRemindersAreQueuedAndHandedToTheSystemWhenFocusIsLost) {
    Start("200 focus off\n");
    while (frames < 199) Frame();
    // The two absence reminders and the first bundle offer's, a day before its two days run out.
    EXPECT_EQ(app->Summary().NotificationsQueued, 3u);
    EXPECT_EQ(app->Summary().NotificationsScheduled, 0u);
    EXPECT_FALSE(fs::exists(dataDir.Path / "notifications.bin"));

    Frame();  // frame 200: focus lost
    auto scheduled = app->NotificationService().ScheduledNotifications();
    ASSERT_EQ(scheduled.size(), 3u);
    const auto bundles = app->GameScope()->Resolve<Tolvar::Trade::BundleOfferProcessor>();
    ASSERT_NE(bundles->Current, nullptr);
    EXPECT_EQ(bundles->Current->Id, Tolvar::Trade::OfferId("Offer.Starter"));
    const auto offer =
        std::find_if(scheduled.begin(), scheduled.end(), [](const auto& n) { return n.Record.Group == "Offers"; });
    ASSERT_NE(offer, scheduled.end());
    scheduled.erase(offer);
    std::sort(scheduled.begin(), scheduled.end(), [](const auto& a, const auto& b) { return a.When < b.When; });
    EXPECT_EQ(scheduled[0].Record.Title, "The village misses you");
    EXPECT_EQ(scheduled[1].Record.Title, "The elder asks for you");
    EXPECT_EQ(scheduled[0].Record.Group, "Absence");
    EXPECT_EQ(scheduled[1].When.Ticks() - scheduled[0].When.Ticks(), 24LL * 3600 * 10'000'000);
    EXPECT_TRUE(fs::exists(dataDir.Path / "notifications.bin"));
}

TEST_F(HeadlessRun, TheProjectScopeSellsTheCatalogueAndTheGameSceneStartsTheAdvertisements) {
    using Platform::Services::AdKind;
    Start();
    Platform::Di::Scope& project = app->ProjectScope();
    const auto products = project.Resolve<Tolvar::Trade::IProductDatabase>();
    EXPECT_EQ(products->All().size(), 14u);
    EXPECT_TRUE(products->Has(Tolvar::Trade::ProductIdConstants::Premium()));
    ASSERT_NE(project.Resolve<Tolvar::Trade::IStore>(), nullptr);

    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(app->Ads().Initializations(), 1);
    EXPECT_EQ(app->Ads().Loads(AdKind::Rewarded), 1);
    EXPECT_EQ(app->Ads().Loads(AdKind::Interstitial), 1);
    const auto ads = project.Resolve<Tolvar::Advertising::IAds>();
    EXPECT_FALSE(ads->IsReadyRewarded());
    for (int i = 0; i < 5 * 60 + 2; ++i) Frame();
    EXPECT_TRUE(ads->IsReadyRewarded()) << "the timed service has one loaded 5 s after it was asked";
}

TEST(StartData, ABrokenTradeCatalogueStopsTheStartNamingThePlace) {
    TempFolder copy;
    const fs::path data = copy.Path / "data";
    fs::copy(Platform::Files::ResourceStore::Default().Roots().front(), data, fs::copy_options::recursive);
    nlohmann::json trade = nlohmann::json::parse(std::ifstream(data / "trade" / "TradeDatabase.json"));
    trade["ShopShelves"][0]["Entries"][1]["Product"] = "Product.Gold";
    std::ofstream(data / "trade" / "TradeDatabase.json") << trade.dump();
    std::vector<fs::path> roots = Platform::Files::ResourceStore::Default().Roots();
    roots.front() = data;
    try {
        StartData::Load(Platform::Files::ResourceStore(roots));
        ADD_FAILURE() << "started on a broken catalogue";
    } catch (const StartError& error) {
        // Named by its file, then the place in it.
        EXPECT_EQ(std::string(error.what()),
                  (data / "trade" / "TradeDatabase.json").string() +
                      ": ShopShelves \"Shelf.Resources\": Entries[1].Product: no product 'Product.Gold' in "
                      "the catalogue");
    }
}

class TriggerCount : public Platform::Behaviour, public Platform::Physics::ITriggerReceiver {
public:
    std::string TypeName() const override { return "TriggerCount"; }
    void OnTriggerEnter(Platform::Physics::Collider&) override { ++Entered; }
    int Entered = 0;
};

// The game scope opens the window "Hud" over the shipped views: its labels exist, the top panel shows
// the player's level, and a message shown from anywhere reaches the message label.
TEST_F(HeadlessRun, TheHudOpensWithItsLabelsAndShowsMessages) {
    Start();
    for (int i = 0; i < 10; ++i) Frame();
    Ecs::World& ui = *Ecs::Quendle::QuendleContext::Static();
    using Ecs::Quendle::Path;
    using Ecs::Quendle::QuendleExtensions;
    auto labelOf = [&](Ecs::Entity widget) -> Platform::Ui::Label& {
        // A message's text lies on its backing, inside the widget.
        return *Ecs::Quendle::QuendleResources::GetWidget(widget).GetGameObject().GetComponentInChildren<Platform::Ui::Label>(
            true);
    };
    const Ecs::Entity level = QuendleExtensions::FindSingleEntityWithPath(ui, Path::Parse("Hud.Top.LevelLabel"));
    ASSERT_NE(level, Ecs::Entity::Null);
    EXPECT_EQ(labelOf(level).GetText(), "1");
    // A new game shows the level only once the tutorial turns its bit on; the currencies always show.
    EXPECT_FALSE(labelOf(level).GetGameObject().IsActiveInHierarchy());
    const Ecs::Entity crystals =
        QuendleExtensions::FindSingleEntityWithPath(ui, Path::Create(Path::Parse("Hud.Top"), "Price.01"));
    ASSERT_NE(crystals, Ecs::Entity::Null);
    Platform::GameObject& count = Ecs::Quendle::QuendleResources::GetWidget(crystals)
                                      .GetGameObject()
                                      .GetTransform()
                                      .Find("Count")
                                      ->GetGameObject();
    EXPECT_TRUE(count.IsActiveInHierarchy());
    EXPECT_FALSE(count.GetComponent<Platform::Ui::Label>()->GetText().empty());
    QuendleExtensions::ShowMessage(ui, std::string("Welcome"));
    const Ecs::Entity message = QuendleExtensions::GetSingleEntityWithPath(ui, Path::Parse("Hud.Message.Label"));
    EXPECT_EQ(labelOf(message).GetText(), "Welcome");
    EXPECT_TRUE(labelOf(message).GetGameObject().IsActiveInHierarchy());
}

TEST_F(HeadlessRun, ThePhysicsWorldStepsEveryFrameOverTheCollidersOfTheGameScene) {
    // A copy of the shipped data whose game scene holds a trigger box and, inside it, a ball.
    TempFolder copy;
    const fs::path data = copy.Path / "data";
    fs::copy(Platform::Files::ResourceStore::Default().Roots().front(), data, fs::copy_options::recursive);
    nlohmann::json game = nlohmann::json::parse(std::ifstream(data / "scenes" / "Game.json"));
    game["objects"].push_back(
        {{"name", "Gate"}, {"components", {{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}}}}}}});
    game["objects"].push_back(
        {{"name", "Ball"}, {"components", {{{"type", "SphereCollider"}, {"fields", {{"radius", 0.25}}}}}}});
    std::ofstream(data / "scenes" / "Game.json") << game.dump();
    std::vector<fs::path> roots = Platform::Files::ResourceStore::Default().Roots();
    roots.front() = data;
    Start("", Platform::Files::ResourceStore(roots));

    EXPECT_EQ(app->Physics().ColliderCount(), 5) << "the village's two trigger boxes, the player's body and these two";
    const auto scene = Platform::SceneManager::Current().GetSceneByName("Game");
    Platform::GameObject* gate = scene->FindRoot("Gate");
    Platform::GameObject* ball = scene->FindRoot("Ball");
    ASSERT_TRUE(gate && ball);
    auto& count = gate->AddComponent<TriggerCount>();
    ball->GetTransform().SetPosition({5, 0, 0});
    Frame();
    EXPECT_EQ(count.Entered, 0);
    const int before = app->Summary().PhysicsSteps;
    ball->GetTransform().SetPosition({0, 0, 0});
    Frame();
    EXPECT_EQ(app->Summary().PhysicsSteps, before + 1);
    EXPECT_EQ(count.Entered, 1);
}

TEST(ProgramSignals, SigtermEndsTheRunAfterItsFrameWithTheSummary) {
    TempFolder home;
    std::ostringstream out, err;
    const fs::path dataDir = home.Path / "voxel-village";
    // The run makes its data directory just before it takes over the signals: a signal sent before
    // would end the test process itself.
    std::thread stopper([&] {
        while (!fs::exists(dataDir)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Long enough for the game scene to start on a loaded machine or under the sanitizers.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        std::raise(SIGTERM);
    });
    const int code = RunProgram({"--headless", "--frames", "100000000", "--data-dir", dataDir.string()}, out, err);
    stopper.join();
    EXPECT_EQ(code, 0) << err.str();
    EXPECT_NE(out.str().find("scene Game initialized"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find(" physics steps, 0 sounds raised, music playing, 3 notifications queued"),
              std::string::npos)
        << out.str();
}

}  // namespace
