#pragma once
// The chest of a disposal point: a lid turned by tweens from where it stands, open on a true signal and
// shut on a false one (so a lever can drive it too), its sounds heard only within 10 units of the player.

#include <string>

#include "game/world/SignalObjects.hpp"
#include "platform/tween/TweenRunner.hpp"

namespace Ecs::Game {

class ChestBehaviour final : public SignalObjectBehaviour {
public:
    // Sounds of a chest farther than this (horizontally) from the player are not played.
    static constexpr float HearingDistance = 10.0f;

    std::string TypeName() const override { return "ChestBehaviour"; }
    void OnChanged(const SignalData& signal) override;
    void OnDestroy() override;

    void Open();
    void Close();
    void PlaySound(const char* name);

    Platform::Weak<Platform::Transform> _lid;
    Platform::Weak<Platform::Transform> _root;
    Vector3TweenSettings _open{};
    Vector3TweenSettings _closed{};
    Platform::Tweening::TweenHandle _tween{};

private:
    void Turn(const Vector3TweenSettings& settings);
};

}  // namespace Ecs::Game
