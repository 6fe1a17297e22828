// Buttons over the world: given within the radius, kept up to the squared radius plus two, one freed
// per pass, taps handed over at the next camera update, all freed on lost focus; the structure
// drawer's filter, labels and window requests.
#include <cmath>
#include <map>
#include <set>

#include <gmock/gmock.h>

#include "HudWorldFixture.hpp"
#include "app/input/InputComponents.hpp"
#include "app/input/InputExtensions.hpp"
#include "foundation/statistics/IStatistics.hpp"
#include "foundation/statistics/StatisticsDictionary.hpp"
#include "ui/hud/QuestButtons.hpp"
#include "ui/hud/StructureButtons.hpp"

namespace HudWorldTest {
namespace {

using Ui::HudWindow::ButtonState;
using Ui::HudWindow::EButtonState;
using Ui::HudWindow::IStructureButtonDrawer;
using Ui::HudWindow::StructureButtonBehaviour;
using Ui::HudWindow::StructureButtonDrawer;
using Ui::HudWindow::StructureButtonModel;

// Serves every entity with a world button; records what the model asks.
class RecordingDrawer final : public IStructureButtonDrawer {
public:
    // Filter and Accepts both agree to everything, so tests with this drawer see the model's own
    // rules of distance, time and taps.
    bool Filter(Ecs::Entity) override { return true; }
    bool Accepts(Ecs::Entity) override { return true; }
    // The entity is recorded whether or not the state has a view, so Redrawn counts the model's
    // requests rather than the labels shown.
    void Redraw(Ecs::Entity e, ButtonState& state) override {
        Redrawn.push_back(e);
        if (auto* view = Ui::HudWindow::ViewOf(state)) view->ShowButton("Go", state);
    }
    void Execute(Ecs::Entity, ButtonState&) override { ++Executed; }
    void Pressed(Ecs::Entity e, ButtonState&) override { PressedOn.push_back(e); }
    std::vector<Ecs::Entity> Redrawn, PressedOn;
    int Executed = 0;
};

// Sums increments under the text of their id, so a test can read Counts["Hut.Forge.Open"]. Get,
// TryGet and GetGroup give empty answers whatever was counted.
class CountingStatistics final : public Tolvar::Statistics::IStatistics {
public:
    void Print() override {}
    void Increment(const Tolvar::Statistics::StatisticsId& id, double value) override {
        // A new id starts at 0.0, so the first increment of 1 leaves 1.
        Counts[id.ToString()] += value;
    }
    bool Has(const Tolvar::Statistics::StatisticsId& id) const override { return Counts.contains(id.ToString()); }
    Tolvar::Statistics::StatisticsEntry Get(const Tolvar::Statistics::StatisticsId&) const override { return {}; }
    bool TryGet(const Tolvar::Statistics::StatisticsId&, Tolvar::Statistics::StatisticsEntry&) const override {
        return false;
    }
    Tolvar::Statistics::StatisticsDictionary GetGroup(const Tolvar::Statistics::StatisticsId&) const override {
        return {};
    }
    std::map<std::string, double> Counts;
};

// Both sets hold ids as text and start empty: by default no structure is blocked and no queue has
// a quest to give.
class Quests final : public Ui::HudWindow::IStructureButtonQuests {
public:
    bool IsBlocked(const StructureId& id) const override { return Blocked.contains(id.ToString()); }
    bool HasQuestFor(const QuestQueueId& queue) const override { return Giving.contains(queue.ToString()); }
    std::set<std::string> Blocked, Giving;
};

class StructureButtonsTest : public HudWorldFixture {
protected:
    // With linear curves from 0 to 1 over one second, a button's alpha while showing equals the
    // seconds since its fade began, which the timing tests rely on: 0.25 s gives 0.25.
    StructureButtonsTest() {
        constants->StructureButton.Alpha = Platform::Tweening::AnimationCurve::Linear(0, 0, 1, 1);
        constants->StructureButton.Scale = Platform::Tweening::AnimationCurve::Linear(0, 0, 1, 1);
        constants->StructureButton.Duration = 1.0f;
        constants->StructureButton.OffsetUp = 2.0f;
        Platform::GameObject& prefab = Object("Button");
        prefab.AddComponent<Platform::Ui::CanvasGroup>();
        auto& view = prefab.AddComponent<StructureButtonBehaviour>();
        // The view's references are wired by hand here. They are weak, so the view does not keep
        // the button, label or layout group alive.
        view._button = Platform::Weak<Platform::Ui::Button>::From(&prefab.AddComponent<Platform::Ui::Button>());
        Platform::GameObject& label = Object("Label", &prefab.GetTransform());
        view._buttonLabel = Platform::Weak<Platform::Ui::Label>::From(&label.AddComponent<Platform::Ui::Label>());
        view._layoutGroup = Platform::Weak<Platform::Ui::LayoutGroup>::From(
            &prefab.AddComponent<Platform::Ui::HorizontalLayoutGroup>());
        // The template is switched off once complete and before the factory gets it, so it does
        // not act as a button itself.
        prefab.SetActive(false);
        factory = Factory("Hud.StructureButton.Factory", prefab);
        // The model gives no buttons without a player, so each test starts with one.
        player = AddPlayer();
        texts.texts = {{"Button.Open", "Open"}, {"Button.Build", "Build"}, {"Button.Talk", "Talk"}};
    }

    // Brings the model to the state in which it gives buttons. OnGameSceneInitialized has to
    // follow Build: a model that was only built ignores camera updates.
    std::unique_ptr<StructureButtonModel> Model(std::vector<std::shared_ptr<IStructureButtonDrawer>> drawers) {
        auto model = std::make_unique<StructureButtonModel>(game, constants, std::move(drawers));
        model->Build(factory);
        model->OnGameSceneInitialized();
        return model;
    }
    // With the default radius of 3, a button is given up to distance 3 and kept while the squared
    // distance stays below 3 * 3 + 2 = 11.
    Ecs::Entity Point(Vector3 at, float radius = 3.0f) { return game.Create(Position(at), WorldButton{radius}); }
    // Changes the position alone. The model reacts at the next CameraUpdate.
    void MovePlayer(Vector3 at) { game.Get<Position>(player).Vector = at; }
    // Makes both halves of a structure: the record in the database and the entity that refers to
    // it by id. The word becomes the second part of the id, so "Elder" gives "Hut.Elder", while
    // the window is "Forge" for every structure.
    Ecs::Entity AddStructure(const char* word, EStructureType type, EStructureState state) {
        Structure record;
        record.Id = StructureId::Create("Hut", word);
        record.Type = type;
        record.Window = "Forge";
        // Tests add records after creating the drawer, so the drawer must find them at the time of
        // use and not from a copy taken in its constructor.
        database->Structures.push_back(record);
        const Ecs::Entity e = Point({1, 0, 0});
        game.Add(e, StructurePoint{record.Id});
        game.Add(e, record.Id);
        game.Add(e, state);
        return e;
    }
    // The drawer gets two worlds: input.World receives the window requests, game holds the
    // structures. Quests and statistics are shared with the fixture, so tests can change or read
    // them afterwards.
    std::shared_ptr<StructureButtonDrawer> Drawer() {
        return std::make_shared<StructureButtonDrawer>(database, localization, statistics, nullptr, input.World, game,
                                                       quests);
    }

    std::shared_ptr<GameConstants> constants = std::make_shared<GameConstants>();
    Ecs::Entity factory, player;
    std::shared_ptr<RecordingDrawer> recorder = std::make_shared<RecordingDrawer>();
    Ecs::Quendle::Testing::KeyTexts texts;
    // The deleter does nothing because texts is a member of the fixture and not a heap object.
    // Declared after texts, the pointer is also destroyed before it.
    std::shared_ptr<const Tolvar::Localization::ILocalization> localization{&texts, [](auto*) {}};
    std::shared_ptr<CountingStatistics> statistics = std::make_shared<CountingStatistics>();
    std::shared_ptr<Quests> quests = std::make_shared<Quests>();
    Ecs::Input::InputContext input;
};

TEST_F(StructureButtonsTest, AButtonIsGivenAtTheRadiusAndFollowsItsPointAboveIt) {
    auto model = Model({recorder});
    // Height does not count: in space this point is about 5.8 away, but on the ground exactly 3,
    // and a distance equal to the radius is still enough.
    const Ecs::Entity edge = Point({0, 5, 3});
    const Ecs::Entity beyond = Point({3.01f, 0, 0});
    model->CameraUpdate(converter);
    ASSERT_NE(model->Find(edge), nullptr);
    EXPECT_EQ(model->Find(beyond), nullptr);
    EXPECT_EQ(recorder->Redrawn, std::vector<Ecs::Entity>{edge});
    // The point's height of 5 plus OffsetUp of 2 gives 7.
    EXPECT_EQ(model->Find(edge)->Button.Get()->GetAnchoredPosition(), (Vector2{0, 7}));
    EXPECT_FALSE(converter.LastFlat) << "buttons follow the world's curvature";
}

// The camera's view of the world shifted by a pan on the canvas.
class PanningConverter final : public Tolvar::Cameras::ICameraConverter {
public:
    // A plain sum without perspective, so expected positions can be worked out by hand: world (1,
    // 0, 0), offset (0, 2) and pan (10, 0) give (11, 2).
    Vector2 ToCanvasPosition(Vector3 world, Vector2 offset, bool) override {
        return {world.x + offset.x + Pan.x, world.y + offset.y + Pan.y};
    }
    bool IsVisible(Vector3) override { return true; }
    Vector2 Pan;
};

TEST_F(StructureButtonsTest, AButtonFollowsThePanningCameraStaysPutAtRestAndIsPutBackWhenMoved) {
    auto model = Model({recorder});
    const Ecs::Entity point = Point({1, 0, 0});
    PanningConverter camera;
    model->CameraUpdate(camera);
    Platform::Ui::RectTransform* button = model->Find(point)->Button.Get();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetAnchoredPosition(), (Vector2{1, 2}));
    camera.Pan = {10, 0};
    model->CameraUpdate(camera);
    EXPECT_EQ(button->GetAnchoredPosition(), (Vector2{11, 2}));
    // Neither camera nor point has moved since the last update, so the position must stay as it
    // is.
    model->CameraUpdate(camera);
    EXPECT_EQ(button->GetAnchoredPosition(), (Vector2{11, 2}));
    // The camera's answer is still (11, 2). A model that compared just that answer with its
    // previous one would see no change and leave the button at (50, 50), so the button's actual
    // position has to be part of the check.
    button->SetAnchoredPosition({50, 50});
    model->CameraUpdate(camera);
    EXPECT_EQ(button->GetAnchoredPosition(), (Vector2{11, 2})) << "moved by something else, placed again";
}

TEST_F(StructureButtonsTest, NothingHappensBeforeTheSceneIsInitializedOrWithoutAPlayer) {
    // Built by hand because the Model helper would also initialize the scene, which is the step
    // left out here.
    StructureButtonModel early(game, constants, {recorder});
    early.Build(factory);
    Point({1, 0, 0});
    early.CameraUpdate(converter);
    EXPECT_EQ(early.Count(), 0u);
    // The next model is initialized and the point still exists, so the absent player is the one
    // reason left for giving no button.
    game.Destroy(player);
    auto model = Model({recorder});
    model->CameraUpdate(converter);
    EXPECT_EQ(model->Count(), 0u);
}

TEST_F(StructureButtonsTest, AButtonFadesOutFromTheSquaredRadiusPlusTwoAndComesBackInside) {
    auto model = Model({recorder});
    const Ecs::Entity point = Point({0, 0, 0});
    // The clock is set before the first update because the fade is timed from the moment the
    // button is given.
    SetNow(10);
    model->CameraUpdate(converter);
    ButtonState& state = *model->Find(point);
    MovePlayer({std::sqrt(10.9f), 0, 0});  // 10.9 < 9 + 2: still shown
    SetNow(10.5);
    model->CameraUpdate(converter);
    EXPECT_EQ(state.State, EButtonState::Show);
    EXPECT_FLOAT_EQ(state.AnimationProgress, 0.5f);
    // The squared distance now reaches 9 + 2 and is no longer below it, so the button starts to
    // hide. The clock still reads 10.5: progress jumps from 0.5 to 1 through the change of state,
    // not through time.
    MovePlayer({std::sqrt(11.0f), 0, 0});
    model->CameraUpdate(converter);
    EXPECT_EQ(state.State, EButtonState::Hide);
    EXPECT_FLOAT_EQ(state.AnimationProgress, 1.0f) << "the fade-out starts from full";
    MovePlayer({1, 0, 0});
    SetNow(10.75);
    model->CameraUpdate(converter);
    EXPECT_EQ(state.State, EButtonState::Show);
    EXPECT_FLOAT_EQ(state.Group.Get()->alpha, 0.0f) << "the change restarts the fade";
    // A quarter second after the return at 10.75. Timed from the first showing at 10, the fade
    // would be finished and alpha would be 1.
    SetNow(11.0);
    model->CameraUpdate(converter);
    EXPECT_FLOAT_EQ(state.Group.Get()->alpha, 0.25f);
}

TEST_F(StructureButtonsTest, ButtonsFadedOutAreFreedOnePerCameraUpdate) {
    auto model = Model({recorder});
    Point({1, 0, 0});
    Point({-1, 0, 0});
    SetNow(0);
    model->CameraUpdate(converter);
    // The squared distances become 361 and 441, far past 11, so both buttons begin to hide in the
    // same update at time 0.
    MovePlayer({20, 0, 0});
    model->CameraUpdate(converter);
    // Both one-second fades are over by now, yet one update frees a single button. The second goes
    // at the next update although the clock stands still.
    SetNow(1.5);
    model->CameraUpdate(converter);
    EXPECT_EQ(model->Count(), 1u);
    model->CameraUpdate(converter);
    EXPECT_EQ(model->Count(), 0u);
}

TEST_F(StructureButtonsTest, ATapIsHandedToTheDrawerOnceAtTheNextCameraUpdate) {
    auto model = Model({recorder});
    const Ecs::Entity point = Point({1, 0, 0});
    model->CameraUpdate(converter);
    ButtonState& state = *model->Find(point);
    // The click is raised directly on the button. It is just remembered in the state until the
    // model's next pass, so the drawer has heard nothing yet.
    Ui::HudWindow::ViewOf(state)->_button.Require().onClick.Invoke();
    EXPECT_TRUE(recorder->PressedOn.empty());
    model->CameraUpdate(converter);
    // The second update shows that the press is cleared once handed over, or the point would be
    // recorded twice.
    model->CameraUpdate(converter);
    EXPECT_EQ(recorder->PressedOn, std::vector<Ecs::Entity>{point});
}

TEST_F(StructureButtonsTest, LosingFocusFreesEveryButtonAndTheyComeBackWithAFreshFade) {
    auto model = Model({recorder});
    const Ecs::Entity point = Point({1, 0, 0});
    SetNow(0);
    model->CameraUpdate(converter);
    // Five seconds is well past the fade, so the old button is fully shown. A progress of 0 at the
    // same time later can come only from a fade that started again.
    SetNow(5);
    model->CameraUpdate(converter);
    model->OnLostFocus();
    EXPECT_EQ(model->Count(), 0u);
    model->CameraUpdate(converter);
    EXPECT_FLOAT_EQ(model->Find(point)->AnimationProgress, 0.0f);
    // One redraw for each time the button was given. The update in between, with the button
    // already there, asked for none.
    EXPECT_EQ(recorder->Redrawn.size(), 2u);
}

TEST_F(StructureButtonsTest, AButtonWhoseEntityWentIsFreed) {
    auto model = Model({recorder});
    const Ecs::Entity point = Point({1, 0, 0});
    model->CameraUpdate(converter);
    game.Destroy(point);
    // The clock has not moved, so the button goes at once, without the fade-out that a distant
    // point gets.
    model->CameraUpdate(converter);
    EXPECT_EQ(model->Count(), 0u);
}

TEST_F(StructureButtonsTest, TheFirstDrawerThatAcceptsServesTheEntity) {
    // The services are null because Accepts has to decide from the entity's components alone. A
    // drawer that used a service there would break this test.
    Ui::HudWindow::CustomButtonDrawer custom(nullptr, nullptr, nullptr, nullptr, game);
    Ui::HudWindow::QuestButtonDrawer quest(nullptr, nullptr, nullptr, nullptr, game);
    StructureButtonDrawer structure(database, localization, statistics, nullptr, input.World, game, quests);
    const QuestId id = QuestId::Create("Quest", "Intro");
    // Carries both components: the custom drawer accepts it for its CustomButton, while the quest
    // id alone, as on questOnly, is not enough for that drawer.
    const Ecs::Entity both = game.Create(CustomButton{}, id);
    const Ecs::Entity questOnly = game.Create(id);
    const Ecs::Entity point = game.Create(StructurePoint{});
    EXPECT_TRUE(custom.Accepts(both));
    EXPECT_FALSE(custom.Accepts(questOnly));
    EXPECT_TRUE(quest.Accepts(questOnly));
    EXPECT_FALSE(quest.Accepts(point));
    EXPECT_TRUE(structure.Accepts(point));
    EXPECT_FALSE(structure.Accepts(questOnly));
}

TEST_F(StructureButtonsTest, TheStructureFilterFollowsTypeTutorialAndQuests) {
    auto drawer = Drawer();
    // The three types differ in what they need: a landmark gets no button, a manufacture gets one
    // without a quest, and an agent has to have a quest to give.
    const Ecs::Entity landmark = AddStructure("Statue", EStructureType::Landmark, EStructureState::Built);
    const Ecs::Entity forge = AddStructure("Forge", EStructureType::Manufacture, EStructureState::Built);
    const Ecs::Entity elder = AddStructure("Elder", EStructureType::Agent, EStructureState::Built);
    EXPECT_FALSE(drawer->Filter(landmark));
    EXPECT_TRUE(drawer->Filter(forge));
    EXPECT_FALSE(drawer->Filter(elder)) << "no quest to give";
    quests->Giving.insert("Hut.Elder");
    EXPECT_TRUE(drawer->Filter(elder));
    // Hut.Elder is still in Giving, so this also shows that a block outweighs a waiting quest.
    quests->Blocked = {"Hut.Elder", "Hut.Forge"};
    EXPECT_FALSE(drawer->Filter(elder));
    EXPECT_FALSE(drawer->Filter(forge));
    // Cleared so that the last refusal can come from the hidden view and not from the block.
    quests->Blocked.clear();
    const Ecs::Entity view = game.Create(StructureCoordinate{false, "A"});
    game.Add(forge, ViewReference{game.Reference(view), Ecs::EntityReference::Null});
    EXPECT_FALSE(drawer->Filter(forge)) << "its view is hidden";
}

TEST_F(StructureButtonsTest, ABuildingShowsNoLabelAndReportsNoTaps) {
    auto model = Model({Drawer()});
    const Ecs::Entity hut = AddStructure("Forge", EStructureType::Manufacture, EStructureState::Building);
    model->CameraUpdate(converter);
    StructureButtonBehaviour& view = *Ui::HudWindow::ViewOf(*model->Find(hut));
    // The button exists, since Find returned it, but it has no target. The click below therefore
    // leaves ButtonIsPressed unset, and the next camera update has nothing to hand over.
    EXPECT_EQ(view.Target(), nullptr);
    EXPECT_EQ(view._buttonLabel.Require().GetText(), "");
    view._button.Require().onClick.Invoke();
    EXPECT_FALSE(model->Find(hut)->ButtonIsPressed);
}

TEST_F(StructureButtonsTest, PressingABuiltStructureOpensItsWindowAndCountsTheOpening) {
    auto drawer = Drawer();
    auto model = Model({drawer});
    const Ecs::Entity forge = AddStructure("Forge", EStructureType::Manufacture, EStructureState::Built);
    model->CameraUpdate(converter);
    ButtonState& state = *model->Find(forge);
    EXPECT_EQ(Ui::HudWindow::ViewOf(state)->_buttonLabel.Require().GetText(), "Open");
    // Called directly instead of through a click and a camera update, so the request must exist as
    // soon as the call returns.
    drawer->Pressed(forge, state);
    const Ecs::Entity request = Ecs::Input::InputExtensions::FindSingleEntityWithDefferedWindow(input.World, "Forge");
    // Asserted before the reads below, which need a real entity.
    ASSERT_NE(request, Ecs::Entity::Null);
    EXPECT_EQ(input.World.Get<StructureId>(request), StructureId::Create("Hut", "Forge"));
    // The request lives in the input world, so it carries a reference to the structure's entity in
    // the game world besides the structure's id.
    EXPECT_EQ(input.World.Get<Ecs::EntityReference>(request), game.Reference(forge));
    EXPECT_EQ(statistics->Counts["Hut.Forge.Open"], 1.0);
}

TEST_F(StructureButtonsTest, PressingAnUnbuiltStructureAsksToBuildItAndRedrawsAtOnce) {
    auto drawer = Drawer();
    auto model = Model({drawer});
    const Ecs::Entity forge = AddStructure("Forge", EStructureType::Manufacture, EStructureState::NotBuilt);
    model->CameraUpdate(converter);
    ButtonState& state = *model->Find(forge);
    StructureButtonBehaviour& view = *Ui::HudWindow::ViewOf(state);
    EXPECT_EQ(view._buttonLabel.Require().GetText(), "Build");
    // A marker: no camera update follows, so "Build" can return only if Pressed itself redraws the
    // button.
    view._buttonLabel.Require().SetText("stale");
    drawer->Pressed(forge, state);
    EXPECT_EQ(view._buttonLabel.Require().GetText(), "Build");
    int requests = 0;
    input.World.ForEach<Ecs::Input::PopUpWindow>(
        Ecs::QueryDescription().WithAll<Ecs::Input::PopUpWindow>(), [&](Ecs::Entity e, Ecs::Input::PopUpWindow& w) {
            ++requests;
            EXPECT_EQ(w.Name, "UpgradeStructure");
            EXPECT_EQ(input.World.Get<StructureId>(e), StructureId::Create("Hut", "Forge"));
        });
    // The checks inside the loop would pass unseen if there were no request at all, so the count
    // proves that exactly one was made.
    EXPECT_EQ(requests, 1);
    // Asking to build is not counted as an opening. The map is tested whole because reading it
    // with [] would insert an entry.
    EXPECT_TRUE(statistics->Counts.empty());
}

TEST_F(StructureButtonsTest, AStateOutsideTheFiveFails) {
    auto drawer = Drawer();
    // The cast stores a value that stands for none of the states, and the entity is otherwise a
    // complete structure, so the state is what makes Pressed throw.
    const Ecs::Entity odd = AddStructure("Forge", EStructureType::Manufacture, static_cast<EStructureState>(7));
    ButtonState state;
    EXPECT_THROW(drawer->Pressed(odd, state), Platform::ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace HudWorldTest
