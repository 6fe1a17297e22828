// The background mesher: eight reusable meshing jobs, two workers, and the main thread's frame step.
//
// The frame step (`Update`, main thread) frees the renderers of released chunks, uploads finished
// meshes, lets the chunk renderers create requested renderers, and plans new jobs for a third of the
// redraw backlog (at least one, at most the free jobs). Planning copies the chunk, its palette and its
// neighbours' border cells into the job (see DrawChunkJob), so a worker never reads live chunks. A
// result is uploaded only when its coordinate still has a renderer and a chunk holding exactly the
// voxels the job meshed; otherwise it is dropped and the chunk queued again. A job that throws is
// logged at upload and goes back to the free jobs. The main thread never waits for a worker: workers
// take planned jobs from one concurrent queue and return them through another. Dispose stops the
// workers (a job already running finishes first) and drops planned and unread jobs.
//
// In lockstep (Platform::WorkerLockstep, headless runs) every job planned in a frame step is uploaded
// at the next one, in chunk order, whatever the workers' timing: that step waits for the jobs still
// out, running planned ones itself rather than idle.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ConcurrentQueue.hpp"
#include "platform/core/WorkerPool.hpp"
#include "voxels/ChunkRenderer.hpp"
#include "voxels/DrawChunkJob.hpp"
#include "voxels/VoxelWorld.hpp"

namespace Voxels {

class VoxelWorldRenderer {
public:
    static constexpr int32_t JobCount = 8;
    static constexpr int32_t DefaultWorkers = 2;

    // What the last frame step did, and what it cost the main thread.
    struct FrameReport {
        int32_t Released = 0;
        int32_t Uploaded = 0;
        int32_t Dropped = 0;  // results for released or since-edited chunks
        int32_t Failed = 0;   // jobs that threw
        int32_t Requested = 0;
        int32_t Planned = 0;
        double Milliseconds = 0.0;
    };

    // workers 0 runs no threads: jobs then execute only through RenderChunkJobNoThread. faces: what
    // every job meshes.
    VoxelWorldRenderer(VoxelWorld& world, ChunksRenderer& renderer, VoxelRenderingQueue& queue,
                       int32_t workers = DefaultWorkers, EMeshFaces faces = EMeshFaces::CameraFacing);
    ~VoxelWorldRenderer();
    VoxelWorldRenderer(const VoxelWorldRenderer&) = delete;
    VoxelWorldRenderer& operator=(const VoxelWorldRenderer&) = delete;

    void Update();
    void Dispose();
    // Executes up to 10 planned jobs on the calling thread; answers how many ran.
    int32_t RenderChunkJobNoThread();

    // max(ceil(backlog / 3), 1).
    static int32_t PlanningBudget(size_t backlog);

    const FrameReport& LastFrame() const { return _report; }
    int32_t FreeJobs() const { return static_cast<int32_t>(_freeJobs.size()); }
    bool IsDisposed() const { return _disposed; }

private:
    struct Slot {
        explicit Slot(const VoxelIndexCalculator& index) : Job(index) {}
        DrawChunkJob Job;
        std::vector<BlockJobCache> Blocks;
        bool Failed = false;
        std::string Error;
    };

    void Plan(int32_t budget);
    void AwaitPlanned();
    void Upload();
    void Execute(Slot& slot);
    void WorkOne();

    VoxelWorld& _world;
    ChunksRenderer& _renderer;
    VoxelRenderingQueue& _queue;
    std::array<std::unique_ptr<Slot>, JobCount> _slots;
    std::vector<Slot*> _freeJobs;
    Platform::ConcurrentQueue<Slot*> _jobs;
    Platform::ConcurrentQueue<Slot*> _jobsCompleted;
    std::vector<int3> _planning;
    std::vector<Slot*> _uploading;
    std::unique_ptr<Platform::WorkerPool> _workers;
    FrameReport _report;
    bool _disposed = false;
};

}  // namespace Voxels
