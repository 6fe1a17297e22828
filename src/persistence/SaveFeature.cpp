/*
 * Turns save requests and application events into calls of SaveHandler::Save. SaveCallback leaves
 * its flags in game-scoped state, Execute takes them on its next tick and stamps the frame, and
 * every route to a save ends in SaveInternal, which checks the switch and the frame.
 * _saveRequestedAtFrame marks the pending request and is -1 when there is none.
 */
#include "persistence/SaveFeature.hpp"

#include "app/game/GameState.hpp"
#include "platform/core/Log.hpp"

namespace Ecs::Game::Save {

namespace {
struct SaveRequest {
    bool HasRequested = false;
    bool Force = false;
};
SaveRequest& Request() { return GameState::Of<SaveRequest>(); }
}  // namespace

void SaveCallback::Save(bool force) {
    SaveRequest& request = Request();
    request.Force = force;
    request.HasRequested = true;
}

void SaveCallback::GetRequest(bool& hasRequested, bool& force) {
    SaveRequest& request = Request();
    hasRequested = request.HasRequested;
    force = request.Force;
    request = {};
}

SaveFeature::SaveFeature(std::shared_ptr<SaveHandler> saveHandler,
                         std::shared_ptr<const Ecs::Game::GameConstants> constants, Platform::PlayerLoop* loop)
    : _saveHandler(std::move(saveHandler)),
      _constants(std::move(constants)),
      _loop(loop ? loop : Platform::PlayerLoop::Current()) {
    // The handler captures this, so the subscription must not outlive the feature.
    if (_loop) _events = _loop->Subscribe([this](Platform::ApplicationEvent e) { OnApplicationEvent(e); });
}

int SaveFeature::Frame() const { return _loop ? _loop->Time().FrameCount : 0; }

void SaveFeature::OnApplicationEvent(Platform::ApplicationEvent e) {
    switch (e) {
        case Platform::ApplicationEvent::Paused:
        case Platform::ApplicationEvent::Resumed:
            SaveInternal();
            break;
        case Platform::ApplicationEvent::Quit:
            SaveInternal();
            // The watchers end with the quit.
            _events.Reset();
            break;
        default:
            break;
    }
}

void SaveFeature::Execute(World&) {
    bool hasRequested = false;
    bool force = false;
    SaveCallback::GetRequest(hasRequested, force);
    if (hasRequested) {
        _saveRequestedAtFrame = Frame();
        if (force) SaveInternal();
    }
    const int pause = _constants ? _constants->Save.PauseBeforeSave : 0;
    // With a pause of 5, a request stamped in frame 100 is served up to frame 105. One taken in
    // this tick has a difference of 0.
    if (_saveRequestedAtFrame >= 0 && Frame() - _saveRequestedAtFrame <= pause) {
        SaveInternal();
        // SaveInternal returns before its own reset when saving is off or this frame was used, so
        // the request is dropped here.
        _saveRequestedAtFrame = -1;
    }
}

void SaveFeature::Save(bool force) {
    _saveRequestedAtFrame = Frame();
    if (force) SaveInternal();
}

void SaveFeature::SaveInternal() {
    if (!_enabled) return;
    const int frame = Frame();
    if (frame == _previousSaveFrame) return;
    // Set before the write, so a failed save is not tried again within the same frame.
    _previousSaveFrame = frame;
    _saveRequestedAtFrame = -1;
    try {
        if (_saveHandler->Save()) ++_savesWritten;
    } catch (...) {
        Platform::Log::Error("The game could not be saved (the previous save is kept): " +
                             Platform::Log::Describe(std::current_exception()));
    }
}

void SaveFeature::Delete() { _saveHandler->Delete(); }

bool SaveFeature::Toggle() {
    _enabled = !_enabled;
    return _enabled;
}

void SaveFeature::Dispose() { _events.Reset(); }

}  // namespace Ecs::Game::Save
