/*
 * Times a scene's update passes over many small behaviours, and the making of an object tree from
 * a JSON template. Spinner serves both: the first benchmark adds it directly, the second has it
 * made by the name under which the registry knows it, so that name and the template's "type" must
 * agree.
 */
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "platform/scene/TemplateLibrary.hpp"

namespace {

class Spinner : public Platform::Behaviour {
public:
    void Update() override { ++ticks; }
    int ticks = 0;
};

// One frame's behaviour pass over 1,000 live behaviours on 100 objects.
void BM_UpdatePass(benchmark::State& state) {
    Platform::SceneManager scenes;
    for (int i = 0; i < 100; ++i) {
        auto& object = scenes.CreateGameObject("O");
        for (int j = 0; j < 10; ++j) object.AddComponent<Spinner>();
    }
    // An untimed first pass, so that work done only on a behaviour's first update stays out of the
    // loop.
    scenes.Update();
    for (auto _ : state) {
        scenes.Update();
        scenes.LateUpdate();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_UpdatePass);

// Instantiating a 20-object template (a HUD row, a pooled prop).
void BM_InstantiateTemplate(benchmark::State& state) {
    Platform::SceneManager scenes;
    Platform::ComponentRegistry registry;
    registry.Register<Spinner>("Spinner");
    Platform::Json children = Platform::Json::array();
    // Nineteen parts and the root make 20 objects.
    for (int i = 0; i < 19; ++i)
        children.push_back(
            {{"name", "Part"}, {"transform", {{"position", {i, 0, 0}}}}, {"components", {{{"type", "Spinner"}}}}});
    Platform::TemplateLibrary templates(registry);
    templates.Add("Row",
                  {{"format", "vv-template"}, {"version", 1}, {"root", {{"name", "Row"}, {"children", children}}}});
    for (auto _ : state) {
        auto& row = templates.Instantiate("Row", nullptr, scenes);
        row.Destroy();
    }
}
BENCHMARK(BM_InstantiateTemplate);

}  // namespace
