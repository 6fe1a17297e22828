#pragma once
// While the game scene loads: makes the listed templates their counted number of times and returns
// the instances to the pool, loads the listed state-machine graphs, starts the preloads of the sounds
// marked for it and preloads five windows (one the registry lacks is logged and skipped), reporting its
// slice of the loading bar. It also creates "PrewarmContainer", the object under which every returned
// instance waits.
//
// The sound cache, the window framework and the graph type belong to other subsystems; each is
// reached through the small interface below, which those subsystems (or the game scope) implement.

#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "app/game/GameContracts.hpp"
#include "audio/SoundRecords.hpp"
#include "game/world/GameDatabase.hpp"
#include "game/world/PrefabPools.hpp"

namespace Ecs::Sounds {
class SoundClipProvider;
}

namespace Ecs::Game {

// The sound cache's prewarm side.
class ISoundClipPrewarmHelper {
public:
    virtual ~ISoundClipPrewarmHelper() = default;
    // The clips marked for preloading, in authored order.
    virtual const std::vector<Ecs::Sounds::AudioClipReference>& PreloadList() const = 0;
    // Starts the clip's load into the cache (a clip already there is the map's duplicate-key error, at
    // once) and gives a task that ends when the load has.
    virtual Platform::Task<> PreloadSound(const Ecs::Sounds::AudioClipReference& clip) = 0;
};

// Over the audio subsystem's clip provider.
class SoundClipPrewarmHelper final : public ISoundClipPrewarmHelper {
public:
    explicit SoundClipPrewarmHelper(Ecs::Sounds::SoundClipProvider& clips) : _clips(clips) {}
    const std::vector<Ecs::Sounds::AudioClipReference>& PreloadList() const override;
    Platform::Task<> PreloadSound(const Ecs::Sounds::AudioClipReference& clip) override;

private:
    Ecs::Sounds::SoundClipProvider& _clips;
};

// The window framework's name table and preload.
class IWindowPreloader {
public:
    virtual ~IWindowPreloader() = default;
    virtual std::optional<std::type_index> FindWindowType(const std::string& name) const = 0;
    // Loads the window's views without opening it.
    virtual Platform::Task<> Preload(std::type_index windowType) = 0;
};

// Loads one state-machine graph into the scriptable cache (the state machines own the graph type).
class IGraphPreloader {
public:
    virtual ~IGraphPreloader() = default;
    virtual Platform::Task<> Load(IScriptableObjectProvider& scriptables, const std::string& name) = 0;
};

class PrewarmPrefabPool final : public IOnGameSceneLoaded {
public:
    static constexpr const char* ContainerName = "PrewarmContainer";

    PrewarmPrefabPool(IInstancePool& pool, IScriptableObjectProvider& scriptables,
                      std::vector<PrewarmPrefab> prewarmList, ISoundClipPrewarmHelper& sounds,
                      IWindowPreloader& windows, std::shared_ptr<IGraphPreloader> graphs,
                      Platform::SceneManager& scenes = Platform::SceneManager::Current());

    Platform::Task<> OnGameSceneLoaded(LoadSceneProgress& progress,
                                       std::span<Platform::GameObject* const> roots) override;

    static const std::vector<std::string>& WindowsPrewarm();

private:
    Platform::Task<> SpawnPrefab(const PrewarmPrefab& entry);
    Platform::Task<> LoadFsm(const PrewarmPrefab& entry);
    Platform::Task<> PreloadWindow(const std::string& name);

    IInstancePool& _pool;
    IScriptableObjectProvider& _scriptables;
    std::vector<PrewarmPrefab> _prewarmList;
    ISoundClipPrewarmHelper& _sounds;
    IWindowPreloader& _windows;
    std::shared_ptr<IGraphPreloader> _graphs;
    Platform::SceneManager& _scenes;
    Platform::Weak<Platform::Transform> _container;
};

}  // namespace Ecs::Game
