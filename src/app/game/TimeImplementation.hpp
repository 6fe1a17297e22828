#pragma once
// ITime over the frame loop: frame values come from the loop's FrameTime (read at the frame's
// start), the wall clock from the loop's clock. Without a loop (none given and none current) the
// frame values read 0 and the wall clock is the system's.

#include <cstdint>
#include <memory>

#include "app/game/GameConstants.hpp"
#include "app/game/GameContracts.hpp"
#include "app/game/ITime.hpp"

namespace Platform {
class PlayerLoop;
}

namespace Tolvar {

class TimeImplementation : public ITime, public Ecs::Game::IOnGameSceneInitialized {
public:
    explicit TimeImplementation(std::shared_ptr<const GameConstants> constants, Platform::PlayerLoop* loop = nullptr);

    float Delta() const override;
    float RealtimeSinceStartup() const override;
    float RealtimeSinceLoad() const override;
    double Timestamp() const override;
    Platform::DateTime DateTime() const override;
    Platform::DateTime GetDayStart(int offset = 0) const override;

    void OnGameSceneInitialized() override;

private:
    Platform::PlayerLoop* Loop() const;
    std::int64_t UtcNowMilliseconds() const;

    std::shared_ptr<const GameConstants> _constants;
    Platform::PlayerLoop* _loop;
    float _gameInitializedAt = -1.0f;
};

}  // namespace Tolvar
