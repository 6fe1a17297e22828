#pragma once
// When the game is saved.
//
// SaveCallback (ISave): a request is two process-wide flags, not a queue: any number of requests before
// the save feature's next tick give one save; the last request's force wins.
//
// SaveFeature, once per frame in the game feature loop: takes the request; a forced one saves at once,
// an unforced one when no more than `Save.PauseBeforeSave` frames have passed since it was taken (so a
// negative pause serves none). It also saves on every pause and resume of the application and on quit
// (heard through the frame loop's application events while the feature lives). At most one save per
// frame; while saving is switched off (Toggle) requests are taken and dropped and pause and quit do
// not save. A failing save is logged and the game goes on; the next request saves again.

#include <memory>

#include "app/game/GameContracts.hpp"
#include "game/world/GameConstants.hpp"
#include "persistence/SaveContracts.hpp"
#include "persistence/SaveHandler.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/di/EntryPoints.hpp"

namespace Ecs::Game::Save {

// The request is the game scope's: a new scope starts without one.
class SaveCallback final : public ISave {
public:
    void Save(bool force) override;
    // Both flags, cleared.
    static void GetRequest(bool& hasRequested, bool& force);
};

class SaveFeature final : public IGameExecuteFeature, public ISaveInternal, public Platform::Di::IDisposable {
public:
    // `loop`: the frame loop whose frame counter and application events the feature follows (the
    // current loop when null).
    SaveFeature(std::shared_ptr<SaveHandler> saveHandler, std::shared_ptr<const Ecs::Game::GameConstants> constants,
                Platform::PlayerLoop* loop = nullptr);

    void Execute(World& game) override;
    // Stamps the request frame; a forced save happens at once.
    void Save(bool force);
    void Delete() override;
    bool Toggle() override;
    void Dispose() override;

    bool Enabled() const { return _enabled; }
    int SavesWritten() const { return _savesWritten; }

private:
    void OnApplicationEvent(Platform::ApplicationEvent e);
    void SaveInternal();
    int Frame() const;

    bool _enabled = true;
    std::shared_ptr<SaveHandler> _saveHandler;
    std::shared_ptr<const Ecs::Game::GameConstants> _constants;
    Platform::PlayerLoop* _loop;
    Platform::Subscription _events;
    int _previousSaveFrame = 0;
    int _saveRequestedAtFrame = -1;
    int _savesWritten = 0;
};

}  // namespace Ecs::Game::Save
