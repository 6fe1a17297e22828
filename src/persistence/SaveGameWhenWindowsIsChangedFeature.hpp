#pragma once
// Asks for an unforced save whenever the current window changes, from the game scene's start until the
// scope ends.

#include <memory>

#include "app/game/GameContracts.hpp"
#include "persistence/SaveContracts.hpp"
#include "platform/di/EntryPoints.hpp"
#include "ui/framework/WindowFactory.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"

namespace Ecs::Game {

class SaveGameWhenWindowsIsChangedFeature final : public IOnGameSceneInitialized, public Platform::Di::IDisposable {
public:
    using Events = Tolvar::Quendle::WindowsEvents<Ecs::Quendle::UiContext>;
    using Window = Tolvar::Quendle::AWindow<Ecs::Quendle::UiContext>;

    SaveGameWhenWindowsIsChangedFeature(std::shared_ptr<Events> events, std::shared_ptr<Save::ISave> save);

    void OnGameSceneInitialized() override;
    void Dispose() override;

private:
    void OnWindowChanged(Window* const& window);

    std::shared_ptr<Events> _events;
    std::shared_ptr<Save::ISave> _save;
    bool _subscribed = false;
    Platform::Subscription _windowChanged;
};

}  // namespace Ecs::Game
