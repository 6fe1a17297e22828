#pragma once
// The tuning asset of the game: the shell's part (camera curvature, the day's start) and the groups
// of settings the game features read. The values here are the constructor defaults; the authored
// asset overrides them. Read-only for the whole run.

#include <cstdint>
#include <string>
#include <vector>

#include "app/game/EHudButtons.hpp"
#include "app/game/GameConstants.hpp"
#include "game/world/GameEnums.hpp"
#include "game/world/GameIds.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/tween/AnimationCurve.hpp"

namespace Ecs::Game {

using Platform::Tweening::AnimationCurve;
using Tolvar::EHudButtons;
using Tolvar::TimeSettings;

// Launch and bounce of pickups: x is the horizontal part, y the vertical one.
struct PickUpBlockPhysicsSettings {
    Platform::Vector2 Velocity{};
    Platform::Vector2 Friction{};
    bool OnlyUp = false;
};

struct StructureButtonSettings {
    AnimationCurve Alpha;
    AnimationCurve Scale;
    float Duration = 0.0f;
    float OffsetUp = 0.0f;
};

// Animation speed multipliers by instrument.
struct AnimationSpeedSettings {
    float Axe = 1.167f;
    float Sword = 1.167f;
    float Pickaxe = 1.167f;
    float Bow = 1.167f;

    // Axe, Pickaxe, Sword and Bow; any other value (Shovel too, which has no animation) throws
    // ArgumentOutOfRangeException for "type".
    float Get(EInstrumentType type) const;
};

struct SaveSettings {
    // Frames.
    std::int32_t PauseBeforeSave = 0;
};

struct HudButton {
    // The dotted interface path of the button.
    std::string ButtonId;
    EHudButtons Button = EHudButtons::None;
    // Visible when the HUD starts.
    bool Default = false;
};

struct OptionsLinks {
    std::string Terms;
    std::string Policy;
    std::string Discord;
    std::string AndroidSubscriptions;
};

struct PlayerMovementSettings {
    float AngleLerp = 0.33f;
    float StepThreshold = 0.5f;
    float SlowdownByAttackOrMiningMultiplier = 0.5f;
    // Speed factor by joystick deflection.
    AnimationCurve Joystick;
    // Euler angles of the follow camera.
    Platform::Vector3 CameraAngle{};
};

struct EnemyPositionsSettings {
    bool Enabled = true;
    bool CollisionsEnabled = false;
    float Pause = 0.5f;
    float PlayerRadius = 0.4f;
    float EnemyRadius = 0.5f;
    std::int32_t Count = 2;
    float EachLineAngleOffset = 0.5f;
    float DistanceToCenterCoef = 1.0f;
    float DotProductCoeficient = 0.5f;
    float PrefferedDistanceCoefficient = 0.0f;

    bool Debug() const { return false; }
};

struct HealthRegeneration {
    float PerEachSecond = 0.5f;
    bool MultiplyByTick = true;
};

// The quests that form the tutorial.
struct TutorialQuestsList {
    std::vector<QuestId> Quests;

    bool Has(const QuestId& quest) const {
        for (const QuestId& id : Quests)
            if (id == quest) return true;
        return false;
    }
};

// Extends the shell's constants (CameraOffset, Curvature, Time) with the game's groups.
struct GameConstants : Tolvar::GameConstants {
    PickUpBlockPhysicsSettings PickUpBlockPhysics;
    PickUpBlockPhysicsSettings PickUpExperiencePhysics;
    // Base duration in seconds of a pickup's flight to the player (not a speed).
    float PickUpSpeed = 5.0f;
    // Seconds before a pickup may fly to the player.
    float PickUpDelay = 0.5f;
    AnimationCurve PickUpVerticalCurve;
    StructureButtonSettings StructureButton;
    AnimationSpeedSettings AnimationSpeed;
    SaveSettings Save;
    std::vector<HudButton> HudButtonSettings;
    OptionsLinks Links;
    std::vector<ItemId> TopPanelItems;
    PlayerMovementSettings PlayerMovement;
    EnemyPositionsSettings EnemyPositions;
    HealthRegeneration PlayerHealthRegeneration;
    TutorialQuestsList TutorialQuests;
    // The id under which mining drops experience.
    ItemId ExperienceResourceId{};
};

}  // namespace Ecs::Game

namespace Tolvar::Extensions {

template <>
struct EnumNames<Tolvar::EHudButtons> {
    using E = Tolvar::EHudButtons;
    static constexpr std::string_view TypeName = "EHudButtons";
    static constexpr std::array<EnumName<E>, 14> Entries{{{"None", E::None},
                                                          {"Quests", E::Quests},
                                                          {"Experience", E::Experience},
                                                          {"Level", E::Level},
                                                          {"Weight", E::Weight},
                                                          {"Settings", E::Settings},
                                                          {"Warehouse", E::Warehouse},
                                                          {"Inventory", E::Inventory},
                                                          {"Profile", E::Profile},
                                                          {"Shop", E::Shop},
                                                          {"Advertise", E::Advertise},
                                                          {"BundleOffer", E::BundleOffer},
                                                          {"PremiumOffer", E::PremiumOffer},
                                                          {"All", E::All}}};
};

}  // namespace Tolvar::Extensions
