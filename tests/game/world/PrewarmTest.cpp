/*
 * Runs the prewarm handler against fakes for sounds, windows and graphs, and checks its progress
 * values, the loads it asks for and the instances it leaves in the pools. Run builds the handler
 * for a list, starts it, pumps frames until it finishes and returns the reported values. The fakes
 * note each call and then take two frames, so the handler meets work that is not done at once.
 * Pools belong to the fixture and keep their contents when one test calls Run twice.
 */
#include <memory>

#include "PoolFixture.hpp"
#include "game/world/Prewarm.hpp"
#include "platform/core/Log.hpp"

namespace WorldTest {
namespace {

using namespace Ecs::Game;
using Ecs::Sounds::AudioClipReference;

class Sounds final : public ISoundClipPrewarmHelper {
public:
    const std::vector<AudioClipReference>& PreloadList() const override { return clips; }
    // Not a coroutine itself: the clip is noted at the call, even if the returned task is awaited
    // later, so `started` shows call order.
    Platform::Task<> PreloadSound(const AudioClipReference& clip) override {
        started.push_back(clip.Reference);
        return Wait();
    }
    // Shared by the three fakes, so each kind of load takes the same two frames.
    static Platform::Task<> Wait() { co_await Platform::Frames(2); }
    std::vector<AudioClipReference> clips;
    std::vector<std::string> started;
};

class Windows final : public IWindowPreloader {
public:
    struct A {};
    // One empty type answers for every known name, because the tests count preloads and do not ask
    // which window was meant.
    std::optional<std::type_index> FindWindowType(const std::string& name) const override {
        if (name == missing) return std::nullopt;
        return std::type_index(typeid(A));
    }
    Platform::Task<> Preload(std::type_index) override {
        ++preloaded;
        return Sounds::Wait();
    }
    std::string missing;
    int preloaded = 0;
};

class Graphs final : public IGraphPreloader {
public:
    Platform::Task<> Load(IScriptableObjectProvider&, const std::string& name) override {
        loaded.push_back(name);
        return Sounds::Wait();
    }
    std::vector<std::string> loaded;
};

class PrewarmTest : public PoolFixture {
protected:
    std::vector<float> Run(std::vector<PrewarmPrefab> list) {
        scriptables = std::make_unique<ScriptableObjectProvider>(*names, *assets);
        prewarm = std::make_unique<PrewarmPrefabPool>(*instances, *scriptables, std::move(list), sounds, windows,
                                                      graphs, scenes);
        std::vector<float> progress;
        LoadSceneProgress slice([&](float value) { progress.push_back(value); });
        // The slice covers the full range, so the captured values are the handler's own fractions.
        slice.SetPart(0.0f, 1.0f);
        auto task = prewarm->OnGameSceneLoaded(slice, {});
        task.Start();
        RunUntil([&] { return task.IsCompleted(); }, 200);
        EXPECT_TRUE(task.IsCompleted());
        // Called for its throw: a handler that failed ends the test here instead of returning a
        // cut-off list.
        task.Result();
        return progress;
    }
    static void ExpectSteps(const std::vector<float>& actual, const std::vector<float>& expected) {
        // ASSERT leaves only this helper, which is enough to keep the loop from indexing past the
        // shorter list.
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << i;
    }

    Sounds sounds;
    Windows windows;
    std::shared_ptr<Graphs> graphs = std::make_shared<Graphs>();
    // Declared after the fakes, so on teardown the handler goes first, then this provider, then
    // the fakes they were given.
    std::unique_ptr<ScriptableObjectProvider> scriptables;
    std::unique_ptr<PrewarmPrefabPool> prewarm;
};

TEST_F(PrewarmTest, ProgressStepsThroughEntriesClipsAndWindowsInOrder) {
    sounds.clips = {{{}, "Clip.A", true}, {{}, "Clip.B", true}};
    // The windows add 0.1 each, from 0.3 to 0.8. The two clips count among the ten steps but add
    // nothing themselves, so the closing report jumps from 0.8 to 1.0.
    const auto progress = Run({{"Tree", false, 3}, {"Rock", false, 2}, {"Graph", true, 7}});
    // Ten steps of 0.1: three entries, the two clips (the value holds while they queue), five windows.
    ExpectSteps(progress, {0.3f, 0.3f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 1.0f});
    EXPECT_EQ(sounds.started, (std::vector<std::string>{"Clip.A", "Clip.B"}));
    EXPECT_EQ(windows.preloaded, 5);
    EXPECT_EQ(graphs->loaded, (std::vector<std::string>{"Graph"})) << "a graph loads once, whatever its count";
    // Each entry returned exactly its own instances, under the container.
    EXPECT_EQ(instances->FreeCount("Tree"), 3u);
    EXPECT_EQ(instances->FreeCount("Rock"), 2u);
    // The fixture has no handle on the container, so it is looked up by name among the scene's
    // root objects.
    Platform::GameObject* container = nullptr;
    for (auto* root : scenes.GetActiveScene()->GetRootGameObjects())
        if (root->GetName() == "PrewarmContainer") container = root;
    ASSERT_NE(container, nullptr);
    // Three trees and two rocks; the graph entry adds no child.
    EXPECT_EQ(container->GetTransform().GetChildCount(), 5);
}

TEST_F(PrewarmTest, AnEmptyListGoesThroughTheWindowsAndACountOfZeroMakesNothing) {
    // Five windows alone make steps of 0.2. The list opens with 0.0 for the empty entries, and the
    // second 1.0 is the closing report after the fifth window.
    ExpectSteps(Run({}), {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f});
    // An entry with count zero is still a step: one entry and five windows make sixths, and the
    // first value is already 1/6.
    ExpectSteps(Run({{"Tree", false, 0}}), {1.0f / 6, 2.0f / 6, 3.0f / 6, 4.0f / 6, 5.0f / 6, 1.0f, 1.0f});
    EXPECT_EQ(instances->FreeCount("Tree"), 0u);
}

TEST_F(PrewarmTest, TheFirstSpawnAfterPrewarmReusesTheLastReturnedInstance) {
    Run({{"Tree", false, 2}});
    // Two were prewarmed and one is taken, so one stays free; the request must be ready without
    // running a frame.
    auto request = prefabs->Spawn("Tree", {}, Platform::Quaternion::Identity(), true);
    ASSERT_TRUE(request.IsReady());
    EXPECT_EQ(instances->FreeCount("Tree"), 1u);
}

// A window the registry does not hold (yet) is no reason to stop the game's start: it is logged and the
// bar goes on as if it had loaded.
TEST_F(PrewarmTest, AWindowMissingFromTheRegistryIsLoggedAndSkipped) {
    // The sink comes before its scope guard, so it outlives the redirection of the log.
    Platform::TestLogSink log;
    Platform::ScopedLogSink scoped(log);
    windows.missing = "Camera";
    // The same seven values as with every window present: the missing one still moves the bar by
    // 0.2, and only the preload count drops to four.
    ExpectSteps(Run({}), {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f});
    EXPECT_EQ(windows.preloaded, 4);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "Can't open window with 'Camera'!"));
}

TEST_F(PrewarmTest, FailuresFailTheHandler) {
    scriptables = std::make_unique<ScriptableObjectProvider>(*names, *assets);
    for (auto [list, message] : std::vector<std::pair<std::vector<PrewarmPrefab>, std::string>>{
             {{{"Nobody", false, 1}}, "Prefab \"Nobody\" not found!"}}) {
        prewarm = std::make_unique<PrewarmPrefabPool>(*instances, *scriptables, list, sounds, windows, graphs, scenes);
        LoadSceneProgress slice([](float) {});
        auto task = prewarm->OnGameSceneLoaded(slice, {});
        task.Start();
        RunUntil([&] { return task.IsCompleted(); }, 200);
        ASSERT_TRUE(task.IsCompleted());
        try {
            // The handler's failure has to arrive here. The call and Start stand outside the try
            // block, so an exception from either would fail the test.
            task.Result();
            FAIL() << message;
        } catch (const std::exception& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
}

}  // namespace
}  // namespace WorldTest
