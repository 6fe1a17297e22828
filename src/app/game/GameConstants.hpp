#pragma once
// The tuning values of the authored game constants that the shell reads (camera conversion and
// the clock); the game world's constants asset (Ecs::Game::GameConstants) extends it.

namespace Tolvar {

struct TimeSettings {
    // Hour of the day at which a game day begins.
    int DayBeginsAt = 10;
    // Authored, read by nothing.
    int RewardDelayHours = 1;
};

struct GameConstants {
    float CameraOffset = 31.0f;
    float Curvature = -0.01f;
    TimeSettings Time;
};

}  // namespace Tolvar
