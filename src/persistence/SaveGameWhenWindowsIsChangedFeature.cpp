/*
 * Links the window events to the save request. The subscription is made at scene start and
 * released by Dispose, with _subscribed recording which state holds.
 */
#include "persistence/SaveGameWhenWindowsIsChangedFeature.hpp"

namespace Ecs::Game {

namespace {
using Listener = Tolvar::Quendle::Callback<void(Tolvar::Quendle::AWindow<Ecs::Quendle::UiContext>* const&)>;
}

SaveGameWhenWindowsIsChangedFeature::SaveGameWhenWindowsIsChangedFeature(std::shared_ptr<Events> events,
                                                                         std::shared_ptr<Save::ISave> save)
    : _events(std::move(events)), _save(std::move(save)) {}

void SaveGameWhenWindowsIsChangedFeature::OnGameSceneInitialized() {
    // A repeated call would otherwise replace the running subscription; without an event source
    // the feature stays idle.
    if (_subscribed || !_events) return;
    _windowChanged =
        _events->OnWindowChanged.Subscribe(Listener::Bind<&SaveGameWhenWindowsIsChangedFeature::OnWindowChanged>(this));
    _subscribed = true;
}

// Which window is now current does not matter.
void SaveGameWhenWindowsIsChangedFeature::OnWindowChanged(Window* const&) { _save->Save(false); }

void SaveGameWhenWindowsIsChangedFeature::Dispose() {
    if (!_subscribed) return;
    _subscribed = false;
    _windowChanged.Reset();
}

}  // namespace Ecs::Game
