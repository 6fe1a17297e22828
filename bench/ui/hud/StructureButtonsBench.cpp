// One camera update of the structure buttons over a village of 60 structures of which 8 stand within
// their radius and show a faded-in button (the structure drawer's filter, execute and view refresh,
// the button placed above its structure, scaled and faded by the curves), beside a plain loop over
// arrays of the same structures that makes the same distance tests and writes the same canvas points,
// scales and opacities. Both are checked to agree before timing.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/game/GameState.hpp"
#include "app/input/InputComponents.hpp"
#include "foundation/localization/LocalizationProvider.hpp"
#include "game/world/GameDatabase.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameIds.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphics.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiComponents.hpp"
#include "ui/framework/FrameworkComponents.hpp"
#include "ui/framework/widgets/WidgetParts.hpp"
#include "ui/hud/HudComponents.hpp"
#include "ui/hud/HudWorldComponents.hpp"
#include "ui/hud/StructureButtons.hpp"

namespace {

using namespace Ecs::Game;
using Platform::Vector2;
using Platform::Vector3;
using Ui::HudWindow::StructureButtonModel;

constexpr int Structures = 60;
constexpr int InRange = 8;
constexpr float Radius = 3.0f;
constexpr float OffsetUp = 2.0f;

class Words final : public Tolvar::Identifier::IIdDatabase {
public:
    const std::vector<std::string>& IdParts() const override { return _words; }

private:
    std::vector<std::string> _words{"None", "Hut", "Open", "Button", "Build", "Talk"};
};

class Texts final : public Tolvar::Localization::ILocalization {
public:
    bool Has(const Tolvar::Localization::LocalizationId&) const override { return true; }
    std::string Get(const Tolvar::Localization::LocalizationId&) const override { return "Open"; }
    bool TryGet(const Tolvar::Localization::LocalizationId&, std::string& text) const override {
        text = "Open";
        return true;
    }
};

// World points land on the canvas at (x, y), as a camera looking along z would put them.
class FlatConverter final : public Tolvar::Cameras::ICameraConverter {
public:
    Vector2 ToCanvasPosition(Vector3 world, Vector2 offset, bool) override {
        return {world.x + offset.x, world.y + offset.y};
    }
    bool IsVisible(Vector3) override { return true; }
};

// The first InRange around the player at the origin, the rest along the village's far street.
Vector3 PlaceOf(int i) {
    if (i < InRange) return {static_cast<float>(i % 4) * 0.5f, 0.0f, static_cast<float>(i / 4) * 0.5f};
    return {10.0f + static_cast<float>(i % 10) * 4.0f, 0.0f, 10.0f + static_cast<float>(i / 10) * 4.0f};
}

// The HUD's button widget as the village's view has it: the button with its layout group under a
// canvas, a label, a condition line, a price container with two price cells and a progress bar.
Platform::GameObject& ButtonTemplate(Platform::SceneManager& scenes) {
    using Platform::Ui::CreateUiObject;
    Platform::GameObject& prefab = CreateUiObject("StructureButton", nullptr, scenes);
    prefab.AddComponent<Platform::Ui::CanvasGroup>();
    auto& view = prefab.AddComponent<Ui::HudWindow::StructureButtonBehaviour>();
    view._button = Platform::Weak<Platform::Ui::Button>::From(&prefab.AddComponent<Platform::Ui::Button>());
    view._layoutGroup =
        Platform::Weak<Platform::Ui::LayoutGroup>::From(&prefab.AddComponent<Platform::Ui::HorizontalLayoutGroup>());
    Platform::GameObject& label = CreateUiObject("Label", &prefab.GetTransform(), scenes);
    view._buttonLabel = Platform::Weak<Platform::Ui::Label>::From(&label.AddComponent<Platform::Ui::Label>());
    Platform::GameObject& condition = CreateUiObject("Condition", &prefab.GetTransform(), scenes);
    view._condition = Platform::Weak<Platform::Ui::Label>::From(&condition.AddComponent<Platform::Ui::Label>());
    Platform::GameObject& prices = CreateUiObject("Price", &prefab.GetTransform(), scenes);
    for (const char* cell : {"First", "Second"})
        CreateUiObject(cell, &prices.GetTransform(), scenes).AddComponent<Platform::Ui::Label>();
    view._priceContainer = Platform::Weak<Platform::GameObject>::From(&prices);
    Platform::GameObject& bar = CreateUiObject("Progress", &prefab.GetTransform(), scenes);
    view._progressBar = Platform::Weak<Platform::Ui::Image>::From(&bar.AddComponent<Platform::Ui::Image>());
    prefab.SetActive(false);
    return prefab;
}

struct Village {
    Ecs::Game::GameStateScope gameState;

    Village() : game(Ecs::World::Create()) {
        Platform::Ui::RegisterUiComponents();
        Tolvar::Quendle::RegisterFrameworkComponents();
        Ui::HudWindow::RegisterHudComponents();
        Ui::HudWindow::RegisterHudWorldComponents();
        constants->StructureButton.Alpha = Platform::Tweening::AnimationCurve::Linear(0, 0, 1, 1);
        constants->StructureButton.Scale = Platform::Tweening::AnimationCurve::Linear(0, 0.5f, 1, 1);
        constants->StructureButton.Duration = 0.25f;
        constants->StructureButton.OffsetUp = OffsetUp;
        // The canvas the buttons move on, a few levels deep as the HUD's is.
        Platform::GameObject& canvas = Platform::Ui::CreateUiObject("Canvas", nullptr, scenes);
        Platform::GameObject& hud = Platform::Ui::CreateUiObject("Hud", &canvas.GetTransform(), scenes);
        Platform::GameObject& container = Platform::Ui::CreateUiObject("Buttons", &hud.GetTransform(), scenes);
        Platform::GameObject& parking = Platform::Ui::CreateUiObject("Parking", nullptr, scenes);
        auto& widget =
            Platform::Ui::CreateUiObject("Factory", nullptr, scenes).AddComponent<Ecs::Quendle::ArchWidget>();
        widget.AddPart(std::make_unique<Ecs::Quendle::FactoryWidgetPart>(
            &ButtonTemplate(scenes), &container.GetTransform(), &parking.GetTransform()));
        factory = Ecs::Quendle::QuendleArchetypes::CreateWidgetAt(
            context->World(), widget, Ecs::Quendle::Path::Parse("Hud.StructureButton.Factory"));
        game.Create(Position(Vector3{}), ControlledByPlayer{});
        for (int i = 0; i < Structures; ++i) {
            Structure record;
            record.Id = StructureId::Create("Hut", "Open");
            record.Type = EStructureType::Manufacture;
            record.Window = "Forge";
            if (i == 0) database->Structures.push_back(record);
            const Ecs::Entity e = game.Create(Position(PlaceOf(i)), WorldButton{Radius});
            points.push_back(e);
            game.Add(e, StructurePoint{record.Id});
            game.Add(e, record.Id);
            game.Add(e, EStructureState::Built);
        }
    }
    ~Village() { Ecs::World::Destroy(game); }

    Platform::PlayerLoop loop;
    Words words;
    GameIdFactories factories{words};
    Tolvar::Identifier::PathFactory paths;
    Tolvar::Identifier::LocalizationIdFactory keys;
    Platform::SceneManager scenes;
    std::unique_ptr<Ecs::Quendle::QuendleContext> context = std::make_unique<Ecs::Quendle::QuendleContext>();
    Ecs::World& game;
    Ecs::Input::InputContext input;
    std::shared_ptr<GameDatabase> database = std::make_shared<GameDatabase>();
    std::shared_ptr<GameConstants> constants = std::make_shared<GameConstants>();
    std::shared_ptr<Texts> texts = std::make_shared<Texts>();
    Ecs::Entity factory;
    std::vector<Ecs::Entity> points;  // the structures, by PlaceOf index
    FlatConverter converter;
};

// The plain loop: per structure a squared ground distance against its radius, and per shown button
// its canvas point, its show or hide state and the curves at its fade position.
struct PlainButtons {
    struct Button {
        int Structure = -1;
        Vector2 Canvas;
        float Scale = 0.0f;
        float Alpha = 0.0f;
        float Timestamp = 0.0f;
        bool Hiding = false;
    };
    std::vector<Vector3> Positions;
    std::vector<float> Radii;
    std::vector<int> ButtonOf;  // index into shown, or -1
    std::vector<Button> Shown;
    Platform::Tweening::AnimationCurve Scale, Alpha;
    float Duration = 0.0f;

    void Update(Vector3 player, float now, Tolvar::Cameras::ICameraConverter& converter) {
        for (std::size_t i = 0; i < Positions.size(); ++i) {
            if (ButtonOf[i] >= 0) continue;
            const float dx = Positions[i].x - player.x, dz = Positions[i].z - player.z;
            if (dx * dx + dz * dz > Radii[i] * Radii[i]) continue;
            ButtonOf[i] = static_cast<int>(Shown.size());
            Shown.push_back({static_cast<int>(i), {}, 0.0f, 0.0f, now, false});
        }
        for (Button& button : Shown) {
            const Vector3 at = Positions[static_cast<std::size_t>(button.Structure)];
            button.Canvas = converter.ToCanvasPosition(at + Vector3{0.0f, OffsetUp, 0.0f}, {}, false);
            const float dx = at.x - player.x, dz = at.z - player.z;
            const float r = Radii[static_cast<std::size_t>(button.Structure)];
            const bool hiding = dx * dx + dz * dz >= r * r + 2.0f;
            if (hiding != button.Hiding) {
                button.Hiding = hiding;
                button.Timestamp = now;
            }
            const float t = std::clamp((now - button.Timestamp) / Duration, 0.0f, 1.0f);
            const float progress = button.Hiding ? 1.0f - t : t;
            button.Scale = Scale.Evaluate(progress);
            button.Alpha = Alpha.Evaluate(progress);
        }
    }
};

PlainButtons PlainOf(const Village& village) {
    PlainButtons plain;
    for (int i = 0; i < Structures; ++i) {
        plain.Positions.push_back(PlaceOf(i));
        plain.Radii.push_back(Radius);
        plain.ButtonOf.push_back(-1);
    }
    plain.Shown.reserve(Structures);
    plain.Scale = village.constants->StructureButton.Scale;
    plain.Alpha = village.constants->StructureButton.Alpha;
    plain.Duration = village.constants->StructureButton.Duration;
    return plain;
}

std::unique_ptr<StructureButtonModel> ModelOf(Village& village) {
    auto drawer = std::make_shared<Ui::HudWindow::StructureButtonDrawer>(
        village.database, village.texts, nullptr, nullptr, village.input.World, village.game, nullptr);
    auto model = std::make_unique<StructureButtonModel>(
        village.game, village.constants, std::vector<std::shared_ptr<Ui::HudWindow::IStructureButtonDrawer>>{drawer});
    model->Build(village.factory);
    model->OnGameSceneInitialized();
    return model;
}

// After the buttons of both have faded in, each shown button is where the plain loop put it.
bool SameButtons(Village& village, StructureButtonModel& model, PlainButtons& plain) {
    if (model.Count() != plain.Shown.size() || model.Count() != static_cast<std::size_t>(InRange)) return false;
    for (const PlainButtons::Button& expected : plain.Shown) {
        const StructureButtonModel::ButtonState* state =
            model.Find(village.points[static_cast<std::size_t>(expected.Structure)]);
        if (state == nullptr || state->Button.Get() == nullptr || state->Group.Get() == nullptr) return false;
        if (state->Button.Get()->GetAnchoredPosition() != expected.Canvas ||
            state->Button.Get()->GetTransform().GetLocalScale().x != expected.Scale ||
            state->Group.Get()->alpha != expected.Alpha)
            return false;
    }
    return true;
}

void BM_StructureButtonsCameraUpdate(benchmark::State& state) {
    Village village;
    auto model = ModelOf(village);
    PlainButtons plain = PlainOf(village);
    // Both give their buttons at time 0 and have faded them in by time 1.
    village.loop.Time().RealtimeSinceStartup = 0.0;
    model->CameraUpdate(village.converter);
    plain.Update({}, 0.0f, village.converter);
    village.loop.Time().RealtimeSinceStartup = 1.0;
    model->CameraUpdate(village.converter);
    plain.Update({}, 1.0f, village.converter);
    if (!SameButtons(village, *model, plain)) {
        state.SkipWithError("the model and the plain loop show different buttons");
        return;
    }
    for (auto _ : state) model->CameraUpdate(village.converter);
}
BENCHMARK(BM_StructureButtonsCameraUpdate)->Unit(benchmark::kMicrosecond);

void BM_PlainButtonsPass(benchmark::State& state) {
    Village village;
    PlainButtons plain = PlainOf(village);
    plain.Update({}, 0.0f, village.converter);
    for (auto _ : state) {
        plain.Update({}, 1.0f, village.converter);
        benchmark::DoNotOptimize(plain.Shown.data());
    }
}
BENCHMARK(BM_PlainButtonsPass)->Unit(benchmark::kMicrosecond);

}  // namespace
