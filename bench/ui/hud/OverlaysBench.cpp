// One camera update of the health bars over 2,000 entities with health of which 20 stand within the
// attack range (their bars already given), beside a plain loop over an array of the same positions that
// tests the same squared ground distances and writes 20 canvas points.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/game/GameState.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/world/GameDatabase.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameIds.hpp"
#include "game/world/GameResources.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiComponents.hpp"
#include "ui/framework/FrameworkComponents.hpp"
#include "ui/framework/widgets/WidgetParts.hpp"
#include "ui/hud/HealthBars.hpp"
#include "ui/hud/HudComponents.hpp"
#include "ui/hud/HudWorldComponents.hpp"

namespace {

using namespace Ecs::Game;
using Platform::Vector2;
using Platform::Vector3;

constexpr int Entities = 2000;
constexpr int InRange = 20;

class Words final : public Tolvar::Identifier::IIdDatabase {
public:
    const std::vector<std::string>& IdParts() const override { return _words; }

private:
    std::vector<std::string> _words{"None"};
};

// Passes x and y straight through as the canvas point, ignoring the offset and the flag, and
// reports each point as visible. The timing therefore holds next to no projection work.
class FlatConverter final : public Tolvar::Cameras::ICameraConverter {
public:
    Vector2 ToCanvasPosition(Vector3 world, Vector2, bool) override { return {world.x, world.y}; }
    bool IsVisible(Vector3) override { return true; }
};

// Both benchmarks place their entities with this, so they test the same positions. The near group
// stays inside the range of 5: its farthest point, i = 19, is (3, 0, 2), a squared distance of 13
// against 25. Points may coincide, as i = 0 and i = 4 do at the origin.
Vector3 PlaceOf(int i) {
    // The first InRange within 5 units, the rest spread far away.
    if (i < InRange) return {static_cast<float>(i % 4), 0, static_cast<float>(i / 8)};
    // The closest of these is i = 50 at (20, 0, 21), squared distance 841, so none comes near the
    // range.
    return {20.0f + static_cast<float>(i % 50), 0, 20.0f + static_cast<float>(i / 50)};
}

void BM_HealthBarsCameraUpdate(benchmark::State& state) {
    Ecs::Game::GameStateScope gameState;
    Platform::Ui::RegisterUiComponents();
    Tolvar::Quendle::RegisterFrameworkComponents();
    Ui::HudWindow::RegisterHudComponents();
    Ui::HudWindow::RegisterHudWorldComponents();
    Words words;
    GameIdFactories factories{words};
    Tolvar::Identifier::PathFactory paths;
    Platform::SceneManager scenes;
    auto context = std::make_unique<Ecs::Quendle::QuendleContext>();
    Ecs::World& game = Ecs::World::Create();
    {
        auto database = std::make_shared<GameDatabase>();
        auto sheet = std::make_shared<PlayerCharacteristics>(game, *database);
        sheet->Characteristics.Tools[EInstrumentType::Bow].Set(ECharacteristic::Range, 0.0);
        // The plain pass compares with 25.0, the square of this 5.0, so the two values have to
        // change together.
        sheet->Characteristics.Array[CharacteristicIndex(ECharacteristic::Range)] = 5.0;
        Platform::GameObject& prefab = Platform::Ui::CreateUiObject("Bar", nullptr, scenes);
        prefab.AddComponent<Platform::Ui::CanvasGroup>();
        prefab.AddComponent<Ui::HudWindow::HealthBarBehaviour>();
        prefab.SetActive(false);
        Platform::GameObject& container = Platform::Ui::CreateUiObject("Container", nullptr, scenes);
        auto& widget =
            Platform::Ui::CreateUiObject("Factory", nullptr, scenes).AddComponent<Ecs::Quendle::ArchWidget>();
        widget.AddPart(std::make_unique<Ecs::Quendle::FactoryWidgetPart>(&prefab, &container.GetTransform(),
                                                                         &container.GetTransform()));
        const Ecs::Entity factory = Ecs::Quendle::QuendleArchetypes::CreateWidgetAt(
            context->World(), widget, Ecs::Quendle::Path::Parse("Hud.HealthBars.Factory"));
        Ui::HudWindow::HealthBarsModel model(game, database, sheet);
        model.Build(factory);
        // The player stands at the origin, as in the plain pass, and is created without Health, so
        // exactly Entities entities have it.
        game.Create(Position(Vector3{}), ControlledByPlayer{});
        for (int i = 0; i < Entities; ++i) game.Create(Position(PlaceOf(i)), Health{10.0, 10.0});
        FlatConverter converter;
        // This untimed update gives the bars, so the loop below measures updates that find them in
        // place.
        model.CameraUpdate(converter);
        // After SkipWithError the range loop runs no iterations, so a wrong bar count yields an
        // error instead of a timing.
        if (model.Count() != InRange) state.SkipWithError("unexpected bar count");
        for (auto _ : state) model.CameraUpdate(converter);
    }
    // The inner block has ended, so the model and the sheet built on this world go out of scope
    // before it is destroyed.
    Ecs::World::Destroy(game);
}
BENCHMARK(BM_HealthBarsCameraUpdate);

// The reference: the same distance tests over a flat array and one canvas point per bar.
void BM_PlainDistancePass(benchmark::State& state) {
    std::vector<Vector3> positions(Entities);
    for (int i = 0; i < Entities; ++i) positions[static_cast<std::size_t>(i)] = PlaceOf(i);
    std::vector<Vector2> points(InRange);
    const Vector3 player{};
    for (auto _ : state) {
        int bars = 0;
        for (const Vector3& p : positions) {
            const float dx = p.x - player.x, dz = p.z - player.z;
            // The count test keeps the index inside points if more than InRange positions ever
            // pass. The compare is inclusive: a point at exactly 5 units counts.
            if (dx * dx + dz * dz <= 25.0f && bars < InRange) points[static_cast<std::size_t>(bars++)] = {p.x, p.y + 3};
        }
        // Without this the compiler may drop the writes, as nothing reads the points afterwards.
        benchmark::DoNotOptimize(points.data());
        benchmark::DoNotOptimize(bars);
    }
}
BENCHMARK(BM_PlainDistancePass);

}  // namespace
