#pragma once
// The lines a run ends with on standard output: the splash's progress, the frames and what the
// subsystems did, the entities per archetype, the voxel chunks, and with --profile the time per
// feature, costliest first.

#include <iosfwd>

namespace Tolvar::Composition {

class Application;
struct FrameStats;

void WriteRunSummary(std::ostream& out, Application& app, const FrameStats& stats, bool profile);

}  // namespace Tolvar::Composition
