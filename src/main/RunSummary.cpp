/*
 * Prints the closing lines of a run from the application's state and the frame statistics.
 * WriteRunSummary calls the helpers in a fixed order: progress, the main line, entities, voxels
 * and, when asked for, the timings. Entity counts come from the world in the game scope, so those
 * lines appear only while that scope is there and not disposed.
 */
#include "main/RunSummary.hpp"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/game/GameContext.hpp"
#include "game/world/EntityCounts.hpp"
#include "main/Application.hpp"
#include "main/FrameLoop.hpp"
#include "platform/di/Scope.hpp"

namespace Tolvar::Composition {

namespace {

// Values {0.1, 0.95} give "splash progress: 0.100 0.950"; an empty list leaves the label alone.
std::string ProgressLine(const std::vector<float>& values) {
    std::string line = "splash progress:";
    for (float v : values) line += fmt::format(" {:.3f}", v);
    return line;
}

// An InitializedAt of zero means no scene was initialized, and then the scene's name alone decides
// between "no scene loaded" and "not initialized".
std::string Reached(const Application& app, const FrameStats& stats) {
    const std::string scene = app.CurrentScene();
    if (stats.InitializedAt > 0)
        return fmt::format("scene {} {} at frame {} ({:.1f} ms after start)", scene,
                           app.GameScope() ? "initialized" : "loaded", stats.InitializedAt, stats.InitializedMs);
    return scene.empty() ? std::string("no scene loaded") : "scene " + scene + " not initialized";
}

void WriteEntityCounts(std::ostream& out, const Application& app) {
    Platform::Di::Scope* game = app.GameScope();
    // The context can be resolved only from a live scope, so a run without one prints no entity
    // lines.
    if (!game || game->Disposed()) return;
    for (auto& line : Ecs::Game::FormatEntityCounts(
             Ecs::Game::CountEntitiesPerArchetype(game->Resolve<Ecs::Game::GameContext>()->World)))
        out << "entities: " << line << "\n";
}

// Costliest first, each with its share of the run's frame time (the steps of one frame can nest, so
// the shares need not add up to 100).
void WriteProfile(std::ostream& out, Application& app, double totalMs, const Application::Counts& counts) {
    if (app.Timings().Entries.empty()) out << "profile: nothing registered to time\n";
    // Sorted on a copy, so the application's own list keeps its order; the stable sort leaves
    // features of equal cost in that order.
    std::vector<Ecs::Game::FeatureTiming> byCost = app.Timings().Entries;
    std::stable_sort(byCost.begin(), byCost.end(), [](const auto& a, const auto& b) { return a.Seconds > b.Seconds; });
    // With 0.25 s over 500 calls in a run of 2000 ms, this prints 250.000 ms in all, 0.5000 ms per
    // call and 12.5%. Zero calls or a zero total print 0 instead of dividing by zero.
    for (const auto& t : byCost)
        out << fmt::format("profile: {} {:.3f} ms in all, {:.4f} ms per call over {} calls, {:.1f}% of the frame\n",
                           t.Name, t.Seconds * 1000.0,
                           t.Calls > 0 ? t.Seconds * 1000.0 / static_cast<double>(t.Calls) : 0.0, t.Calls,
                           totalMs > 0 ? t.Seconds * 1000.0 * 100.0 / totalMs : 0.0);
    out << fmt::format("profile: voxel world {:.4f} ms on the main thread in the last frame\n",
                       counts.VoxelMainThreadMs);
}

}  // namespace

void WriteRunSummary(std::ostream& out, Application& app, const FrameStats& stats, bool profile) {
    out << ProgressLine(app.Progress()) << "\n";
    const std::string reached = Reached(app, stats);
    // One snapshot serves the main line, the voxel line and the profile, so their figures agree.
    const Application::Counts counts = app.Summary();
    out << fmt::format(
        "village: {} frames, {}, frame time avg {:.3f} ms, worst {:.3f} ms; {} physics steps, {} sounds raised, "
        "music {}, {} notifications queued, {} handed to the system\n",
        stats.Frames, reached, stats.Frames > 0 ? stats.TotalMs / stats.Frames : 0.0, stats.WorstMs,
        counts.PhysicsSteps, counts.SoundsRaised, counts.MusicPlaying ? "playing" : "silent",
        counts.NotificationsQueued, counts.NotificationsScheduled);
    WriteEntityCounts(out, app);
    out << fmt::format("voxels: {} chunks alive, {} meshed\n", counts.VoxelChunksAlive, counts.VoxelChunksMeshed);
    if (profile) WriteProfile(out, app, stats.TotalMs, counts);
}

}  // namespace Tolvar::Composition
