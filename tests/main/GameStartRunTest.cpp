// The game scene's start in the running game on the shipped village: four scene-load handlers fill the
// splash bar in four slices (prewarming the third), the scene's scripts get their brains (the gate
// lever's opens the gate when its trigger is entered), and the HUD announces an important item.
#include <cmath>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/game/GameContext.hpp"
#include "fsm/FsmComponents.hpp"
#include "fsm/FsmContext.hpp"
#include "fsm/FsmResources.hpp"
#include "game/world/ArchBehaviour.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/WorldComponents.hpp"
#include "main/Application.hpp"
#include "main/RunReport.hpp"
#include "platform/di/Scope.hpp"
#include "platform/render/EngineComponents.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/ui/Graphics.hpp"
#include "support/TempFolder.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"

namespace {

using namespace Tolvar::Composition;
using namespace Ecs::Game;

// Each test boots its own Application and steps it until the game scope is ready, so no test
// depends on frames another one ran. All stepping goes through Frame(), which keeps the count
// handed to the run report equal to the frames really run, those of the start included.
class GameStart : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<Application>(StartData::Load(Platform::Files::ResourceStore::Default()), dataDir.Path,
                                            false);
        app->Start({});
        while (!app->GameInitialized() && frames < 120) Frame();
        // The loop above gives up after 120 frames. A fatal failure in SetUp makes gtest skip the
        // test body, so the bodies may use the game scope without checking it again.
        ASSERT_TRUE(app->GameInitialized());
    }
    void Frame() {
        app->RunFrame();
        ++frames;
    }
    // Built anew on each call, so a later call sees what happened since. The result is a
    // temporary: read it within one expression or copy the value out.
    nlohmann::json Report() const { return nlohmann::json::parse(BuildRunReport(*app, app->Recorder(), frames)); }
    Ecs::World& Game() const { return app->GameScope()->Resolve<GameContext>()->World; }
    // Scans all tagged entities without stopping early, so with duplicate tags the last one
    // visited wins. An unknown tag gives Entity::Null, which callers must rule out before using
    // the result.
    Ecs::Entity Tagged(const std::string& tag) const {
        Ecs::QueryDescription query;
        query.WithAll<Tag>();
        Ecs::Entity found = Ecs::Entity::Null;
        Game().ForEach<Tag>(query, [&](Ecs::Entity e, Tag& t) {
            if (t.Value == tag) found = e;
        });
        return found;
    }

    // Declared before the application, so it is destroyed after it and the folder outlives its
    // user.
    TempFolder dataDir;
    std::unique_ptr<Application> app;
    int frames = 0;
};

TEST_F(GameStart, FourSceneLoadHandlersFillTheBarInFourSlicesAndPrewarmingMakesItsContainer) {
    const std::vector<float>& bar = app->Progress();
    const auto half = std::find_if(bar.begin(), bar.end(), [](float v) { return std::abs(v - 0.5f) < 1e-4f; });
    ASSERT_NE(half, bar.end());
    // Each handler ends its slice with a report of 1: the bar passes 0.6, 0.7, 0.8 and 0.9 in turn.
    auto at = half;
    // The upper half of the bar is split in tenths: a report of 1 in the third slice gives 0.7 +
    // 0.1 = 0.8. Each search resumes where the last one matched, so the ends must come in this
    // order, and one missing end makes the later ones fail too.
    for (float end : {0.6f, 0.7f, 0.8f, 0.9f}) {
        at = std::find_if(at, bar.end(), [end](float v) { return std::abs(v - end) < 1e-4f; });
        EXPECT_NE(at, bar.end()) << "no slice ends at " << end;
    }
    // Only root objects of the loaded scenes are looked at, so a container parented under
    // something else would stay null here.
    Platform::GameObject* container = nullptr;
    Platform::SceneManager& scenes = Platform::SceneManager::Current();
    for (int s = 0; s < scenes.GetSceneCount(); ++s)
        for (Platform::GameObject* root : scenes.GetSceneAt(s)->GetRootGameObjects())
            if (root->GetName() == "PrewarmContainer") container = root;
    ASSERT_NE(container, nullptr);
    EXPECT_GT(container->GetTransform().GetChildCount(), 0) << "the prewarmed instances wait there";
}

TEST_F(GameStart, TheGateLeversScriptGetsItsBrainAndOpensAndClosesTheGate) {
    const Ecs::Entity lever = Tagged("Gate.Lever");
    ASSERT_NE(lever, Ecs::Entity::Null);
    // The graph loads over a few frames.
    for (int i = 0; i < 60 && !Game().Has<FsmReference>(lever); ++i) Frame();
    ASSERT_TRUE(Game().Has<FsmReference>(lever));
    EXPECT_EQ(Report()["brains"].value("Fsm.Script.Gate", 0), 1) << Report()["brains"];
    // The brain is an entity of the state machines' own world, not of the game world, so it is
    // looked up in Brains(). Its Parent leads back to the lever.
    const Ecs::Entity brain = Game().Get<FsmReference>(lever).Value.Entity;
    Ecs::World& brains = Ecs::Fsm::FsmContext::Static()->Brains();
    EXPECT_EQ(brains.Get<ScriptId>(brain).value, "Fsm.Script.Gate");
    EXPECT_EQ(brains.Get<Ecs::Parent>(brain).Reference, Game().Reference(lever));
    // The sign reads its localized text.
    const Ecs::Entity sign = Tagged("Gate.Sign");
    ASSERT_NE(sign, Ecs::Entity::Null);
    AArchBehaviour* behaviour = nullptr;
    ASSERT_TRUE(GameResources::TryGetArchBehaviour(Game(), sign, behaviour));
    EXPECT_EQ(behaviour->GetGameObject().GetComponent<Platform::Render::TextMesh>()->text, "Meadow gate.");
    // The starting value matters: without it, the true seen after the trigger would not prove that
    // the trigger caused it.
    EXPECT_FALSE(Game().Get<SignalData>(lever).BoolValue);

    // Something stays in the gate's trigger (what the trigger part records when the player walks in): the
    // lever swings open, and closes again five seconds later.
    const Ecs::Entity trigger = Tagged("Trigger.Gate");
    ASSERT_NE(trigger, Ecs::Entity::Null);
    Game().Add(trigger, TriggerId{"Gate", 0});
    for (int i = 0; i < 10 && !Game().Get<SignalData>(lever).BoolValue; ++i) Frame();
    EXPECT_TRUE(Game().Get<SignalData>(lever).BoolValue) << "the gate opened";
    EXPECT_FALSE(Game().Has<TriggerId>(trigger)) << "the script took the trigger";
    // At 60 frames a second the five seconds take 300 frames; the cap of 360 leaves 60 to spare,
    // and the loop ends as soon as the lever is back.
    for (int i = 0; i < 6 * 60 && Game().Get<SignalData>(lever).BoolValue; ++i) Frame();
    EXPECT_FALSE(Game().Get<SignalData>(lever).BoolValue) << "the gate closed again";
    // A name absent from the report counts as 0, so a missing sound fails just as a repeated one
    // does.
    EXPECT_EQ(Report()["sounds"].value("Door.Open", 0), 1) << Report()["sounds"];
    EXPECT_EQ(Report()["sounds"].value("Door.Decline", 0), 1) << Report()["sounds"];
}

TEST_F(GameStart, AnImportantItemIsAnnouncedWithItsNameAndIcon) {
    ASSERT_NE(Ecs::Quendle::QuendleContext::Static(), nullptr);
    Ecs::World& ui = *Ecs::Quendle::QuendleContext::Static();
    const ItemId diamond = ItemId::Create("Resource", "Diamond");
    GameExtensions::ShowItem(ui, GameExtensions::Localization(diamond), Convert<IconId>(diamond));
    for (int i = 0; i < 3; ++i) Frame();
    const auto messages = Report()["hudMessages"].get<std::vector<std::string>>();
    ASSERT_FALSE(messages.empty());
    // The newest message is compared, since the start of the game may have announced others. The
    // text is the localized name, not the id's "Diamond".
    EXPECT_EQ(messages.back(), "Diamonds");
    const Ecs::Entity widget = Ecs::Quendle::QuendleExtensions::FindSingleEntityWithPath(
        ui, Ecs::Quendle::Path::Parse("Hud.Message.SpecialItem"));
    ASSERT_NE(widget, Ecs::Entity::Null);
    Platform::GameObject& object = ui.Get<Ecs::Quendle::ArchWidgetComponent>(widget).Value->GetGameObject();
    Platform::Transform* holder = object.GetTransform().Find("Icon");
    ASSERT_NE(holder, nullptr);
    auto* icon = holder->GetGameObject().GetComponent<Platform::Ui::Image>();
    ASSERT_NE(icon, nullptr);
    // Checks the parents as well, so an icon under a hidden widget would fail.
    EXPECT_TRUE(icon->GetGameObject().IsActiveInHierarchy());
    EXPECT_FALSE(icon->GetSprite().empty());
    // Without an icon the text still shows and the image goes.
    GameExtensions::ShowItem(ui, GameExtensions::Localization(diamond, "Description"), IconId::None());
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(Report()["hudMessages"].back(), "A rare gem for the best tools.");
    // Reads the same Image as before, so the widget must have been reused. Only the icon's own
    // flag counts here: hiding a parent would not satisfy it.
    EXPECT_FALSE(icon->GetGameObject().IsActiveSelf());
}

}  // namespace
