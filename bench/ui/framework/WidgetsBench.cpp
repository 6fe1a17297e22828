// Hot paths of the user-interface world, each beside a plain reference in the same run:
// - a widget's lookup by path (served by the path cache) against scanning the world for the path;
// - a number label's refresh on the shared text builder against formatting a new std::string.
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "app/game/GameState.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/Graphics.hpp"
#include "platform/ui/RectTransform.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"
#include "ui/framework/widgets/WidgetParts.hpp"

namespace {

using namespace Ecs::Quendle;
using Ecs::Entity;

// 1,000 widget entities under "Hud.Rows" and the path of the last one.
struct RowsWorld {
    PathFactory paths;
    QuendleContext context;
    Path last;
    RowsWorld() {
        const Path parent = Path::Parse("Hud.Rows");
        for (int i = 0; i < 1000; ++i) {
            last = Path::Create(parent, "Row" + std::to_string(i));
            context.World().Create(last);
        }
    }
};

void BM_PathLookupCached(benchmark::State& state) {
    RowsWorld rows;
    for (auto _ : state)
        benchmark::DoNotOptimize(QuendleExtensions::FindSingleEntityWithPath(rows.context.World(), rows.last));
}
BENCHMARK(BM_PathLookupCached);

// Reference: a scan of every entity with a path, as a lookup without the cache does.
void BM_PathLookupScan(benchmark::State& state) {
    RowsWorld rows;
    Ecs::QueryDescription query;
    query.WithAll<Path>();
    for (auto _ : state) {
        Entity found = Entity::Null;
        rows.context.World().ForEach<Path>(query, [&](Entity e, Path& path) {
            if (path == rows.last) found = e;
        });
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_PathLookupScan);

struct CounterWidget {
    // The widget tables are a game scope's.
    Ecs::Game::GameStateScope gameState;
    PathFactory paths;
    QuendleContext context;
    Platform::SceneManager scenes;
    Platform::Ui::Label* label = nullptr;
    Entity entity = Entity::Null;
    CounterWidget() {
        Platform::GameObject& object = Platform::Ui::CreateUiObject("Counter", nullptr, scenes);
        label = &object.AddComponent<Platform::Ui::Label>();
        ArchWidget& widget = object.AddComponent<ArchWidget>();
        widget.AddPart(std::make_unique<NumberLabelArchWidgetPart>(label, "x", " wood", false));
        entity = QuendleArchetypes::CreateWidgetAt(context.World(), widget, Path::Parse("Hud.Counter"));
    }
};

void BM_NumberLabelRefresh(benchmark::State& state) {
    CounterWidget w;
    double value = 0.0;
    for (auto _ : state) {
        w.context.World().Set(w.entity, DoubleValue(value += 0.25));
        QuendleResources::Refresh(w.entity);
    }
    benchmark::DoNotOptimize(w.label->GetText().size());
}
BENCHMARK(BM_NumberLabelRefresh);

// Reference: the same text made as a new string and set on the label.
void BM_NumberLabelPlainString(benchmark::State& state) {
    CounterWidget w;
    double value = 0.0;
    for (auto _ : state) {
        value += 0.25;
        w.label->SetText("x" + fmt::format("{:.2f}", static_cast<float>(value)) + " wood");
    }
    benchmark::DoNotOptimize(w.label->GetText().size());
}
BENCHMARK(BM_NumberLabelPlainString);

}  // namespace
